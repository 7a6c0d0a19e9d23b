/*
 * Checks a set of enum values through membership, union, removal and equality, using the lowest
 * and highest values it can hold.
 */
#include "Set.h"

#include <gtest/gtest.h>

namespace {

// Values at both ends of the 64 bits a set holds.
enum class TColour { Red, Green, Blue, Last = 63 };
using TColours = TSet<TColour>;

TEST(Set, IncludeExcludeAndUnionKeepEachValueApart) {
    TColours set{TColour::Red, TColour::Last};
    EXPECT_TRUE(set.Contains(TColour::Red));
    EXPECT_FALSE(set.Contains(TColour::Green));
    EXPECT_TRUE(set.Contains(TColour::Last));

    // Red is in both operands and must merge into one member.
    const TColours both = set + TColours{TColour::Green, TColour::Red};
    EXPECT_EQ(both, (TColours{TColour::Red, TColour::Green, TColour::Last}));
    EXPECT_EQ(set, (TColours{TColour::Last, TColour::Red})) << "a union leaves its operands";
    EXPECT_EQ(TColours{} + set, set);

    // Exclude can be chained, and taking out Blue, which is absent, changes nothing.
    set.Exclude(TColour::Red).Exclude(TColour::Blue);
    EXPECT_EQ(set, TColours{TColour::Last});
    EXPECT_FALSE(set.Empty());
    set.Exclude(TColour::Last);
    EXPECT_TRUE(set.Empty());
    EXPECT_EQ(set, TColours{});
    EXPECT_NE(set.Include(TColour::Blue), TColours{TColour::Green});
}

} // namespace
