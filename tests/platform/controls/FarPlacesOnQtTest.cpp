// A graphic control placed at the ends of the range of int, as a settings
// file may place a thumbnail, on Qt: where it was is repainted and nothing of
// it shows, its focus mark shows exactly where its ring meets the window,
// and a screen reader finds it off the window on its own side, not wrapped
// round to the other.
#include "CaseName.h"
#include "FocusMarkPixels.h"
#include "Form.h"
#include "GuiApplication.h"
#include "ProbeForm.h"
#include "QtWidgets.h"
#include "ScopedApplication.h"
#include "WindowDescription.h"

#include <QAccessible>
#include <QTest>
#include <QWindow>
#include <climits>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct FarPlace {
    const char* name;
    int left, top, width, height;
    bool right; // off the window's right side, else its left
};

void PrintTo(const FarPlace& c, std::ostream* os) {
    *os << c.name;
}

QRgb toQRgb(TColor color) {
    return qRgb(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                static_cast<int>(color >> 16 & 0xFF));
}

class FarPlacesOnQt : public testing::TestWithParam<FarPlace> {
protected:
    void SetUp() override {
        RegisterClass(TProbeImage::StaticClass());
        RegisterWindowDescription("TTestForm", testDescription, "Test.form");
        application->CreateForm(form);
        form->Show();
        guiApplication().ProcessMessages();
    }
    void TearDown() override {
        delete form;
        guiApplication().ProcessMessages();
    }
    QImage screen() const {
        guiApplication().ProcessMessages();
        return shownOnScreen(*form);
    }

    ScopedApplication application;
    TTestForm* form = nullptr;
};

TEST_P(FarPlacesOnQt, RepaintsMarksAndTellsTheScreenReader) {
    const FarPlace& c = GetParam();
    TControl& control = *form->IProbe;
    screen();
    control.SetBounds(c.left, c.top, c.width, c.height);
    control.SetTabStop(true);
    control.SetAccessibleRole(arButton);
    const QImage moved = screen();
    control.Hide();
    const QImage without = screen();
    control.Show();
    EXPECT_EQ(moved, without) << "its old place repainted, and nothing of it shows";

    QTest::keyClick(widgetOf(*form).windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(form->KeyFocus(), &control);
    const QImage marked = screen();
    const TRect bounds = control.BoundsRect();
    int wrong = 0;
    for (int y = 0; y < form->PBack->Height(); ++y)
        for (int x = 0; x < form->PBack->Width(); ++x) {
            const std::optional<TColor> mark = focusMarkAt(bounds, x, y);
            if (marked.pixel(x, y) != (mark ? toQRgb(*mark) : without.pixel(x, y)))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "the mark shows where it meets the window";

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&widgetOf(*form));
    ASSERT_NE(window, nullptr);
    QAccessibleInterface* found = nullptr;
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::Button)
            found = window->child(i);
    ASSERT_NE(found, nullptr);
    const QRect shown = window->rect();
    const QRect rect = found->rect();
    if (c.right)
        EXPECT_GT(rect.left(), shown.right()) << "off the right side";
    else
        EXPECT_LT(rect.right(), shown.left()) << "off the left side";
    EXPECT_LE(rect.left(), rect.right() + 1) << "no edge wrapped round";
}

INSTANTIATE_TEST_SUITE_P(
    Places, FarPlacesOnQt,
    testing::Values(FarPlace{"EmptyAtTheSmallestInteger", INT_MIN, INT_MIN, 0, 0, false},
                    // Its ring is wider and taller than int; only its corner shows.
                    FarPlace{"TheWholeRangeBothWays", INT_MIN, INT_MIN, INT_MAX, INT_MAX, false},
                    FarPlace{"NearTheLargestInteger", INT_MAX - 100, 30, 96, 20, true},
                    FarPlace{"EmptyAtTheLargestInteger", INT_MAX, INT_MAX, 0, 0, true}),
    CaseName());

} // namespace
