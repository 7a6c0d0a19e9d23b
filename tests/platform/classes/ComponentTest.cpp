/*
 * Checks how components own, name, create and load one another, mostly through TProbe, a component
 * that records its destruction and its Loaded calls. Ownership runs from the constructor's owner
 * argument: the owner lists the new component and deletes it later, so the tests seldom delete
 * anything themselves. The class objects returned by StaticClass create instances without naming
 * the C++ type, and reading a window description sets a name that must be unique within the owner.
 */
#include "Component.h"

#include "ClassBuilder.h"
#include "Exception.h"
#include "Strings.h"
#include "WindowDescription.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Names in order of destruction. All tests share the list, so a test that reads it must clear it
// first.
std::vector<std::string> destroyed;

class TProbe : public TComponent {
public:
    explicit TProbe(TComponent* owner) : TComponent(owner) {}
    // Runs before the destructor of TComponent, while the name still exists and the owned
    // components are still alive. An owner therefore appears in the list before the components it
    // owns.
    ~TProbe() override { destroyed.push_back(Name()); }

    // The local static is built on the first call, which in turn builds the parent class first, so
    // initialization order across source files does not matter.
    static const TClass& StaticClass() {
        static const TClass probeClass =
            TClassBuilder<TProbe>("TProbe", TComponent::StaticClass()).Build();
        return probeClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }

    void Loaded() override {
        TComponent::Loaded();
        // Read after the inherited Loaded, which is expected to have removed csLoading by then.
        loadedWhileLoading = ComponentState().Contains(csLoading);
        ++loadedCalls;
    }
    // Starts as true so that a Loaded that never ran cannot pass for one that ended loading.
    bool loadedWhileLoading = true;
    int loadedCalls = 0;
};

// The owner deletes its newest component first. That is "second", whose own destructor deletes
// "grandchild" before the owner goes on to "first".
TEST(Component, OwnerDeletesWhatItOwnsLastCreatedFirst) {
    destroyed.clear();
    auto* owner = new TProbe(nullptr);
    owner->SetName("owner");
    (new TProbe(owner))->SetName("first");
    auto* second = new TProbe(owner);
    second->SetName("second");
    (new TProbe(second))->SetName("grandchild");
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(1), second);
    EXPECT_EQ(second->Owner(), owner);
    delete owner;
    EXPECT_EQ(destroyed, (std::vector<std::string>{"owner", "second", "grandchild", "first"}));
}

// The child must take itself off the owner's list, or the owner's destructor would delete it a
// second time at the end of the test.
TEST(Component, ComponentDeletedFirstLeavesItsOwner) {
    destroyed.clear();
    TComponent owner(nullptr);
    auto* child = new TProbe(&owner);
    child->SetName("child");
    delete child;
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(destroyed, std::vector<std::string>{"child"});
}

TEST(Component, ClassReferenceConstructsTheMostDerivedClassWithItsOwner) {
    TComponent owner(nullptr);
    const TClass& probeClass = TProbe::StaticClass();
    // The new object belongs to the owner passed in, so the test must not delete it.
    auto* made = static_cast<TComponent*>(probeClass.Create(&owner));
    EXPECT_EQ(made->ClassName(), "TProbe");
    EXPECT_NE(dynamic_cast<TProbe*>(made), nullptr);
    EXPECT_EQ(made->Owner(), &owner);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_TRUE(probeClass.InheritsFrom(TComponent::StaticClass()));
    EXPECT_FALSE(TComponent::StaticClass().InheritsFrom(probeClass));
}

TEST(Component, ClassWithoutOwnerIsCreatedAloneAndAnAbstractClassNever) {
    // TStringList has only a constructor without arguments.
    const std::unique_ptr<TPersistent> list(TStringList::StaticClass().Create(nullptr));
    EXPECT_NE(dynamic_cast<TStringList*>(list.get()), nullptr);
    EXPECT_FALSE(TStringList::StaticClass().IsAbstract());

    // TStrings is abstract: known by name, never created.
    EXPECT_TRUE(TStrings::StaticClass().IsAbstract());
    try {
        // The delete only keeps an object created by mistake from leaking; Create is expected to
        // throw first.
        delete TStrings::StaticClass().Create(nullptr);
        FAIL() << "an abstract class was created";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "Cannot create an instance of the abstract class TStrings");
    }
}

TEST(Component, NamesAreFoundIgnoringCaseAndMustBeUniqueInTheirOwner) {
    TComponent owner(nullptr);
    auto* ini = new TComponent(&owner);
    ini->SetName("Ini");
    ini->SetTag(3);
    EXPECT_EQ(owner.FindComponent("INI"), ini);
    EXPECT_EQ(owner.FindComponent("Tmr"), nullptr);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    EXPECT_EQ(ini->Tag(), 3);
    auto* other = new TComponent(&owner);
    EXPECT_THROW(other->SetName("ini"), Exception);
    // A refused name leaves the component as it was, here still unnamed.
    EXPECT_EQ(other->Name(), "");
    ini->SetName("Ini"); // renaming to its own name is no clash
}

TEST(Component, AWindowReadBesideAnotherOfItsNameIsNumbered) {
    TComponent owner(nullptr);
    const auto read = [](TProbe& window) {
        ReadWindowDescription(window, "object Window: TProbe\nend\n", "Window.form");
        return window.Name();
    };
    TProbe alone(nullptr);
    EXPECT_EQ(read(alone), "Window") << "no owner, no other window";
    auto* first = new TProbe(&owner);
    EXPECT_EQ(read(*first), "Window");
    EXPECT_EQ(read(*first), "Window") << "read again, it keeps its name";
    EXPECT_EQ(read(*new TProbe(&owner)), "Window_1");
    EXPECT_EQ(read(*new TProbe(&owner)), "Window_2");
    first->SetName("");
    EXPECT_EQ(read(*new TProbe(&owner)), "Window") << "the name is free again";
    (new TProbe(&owner))->SetName("WINDOW_3");
    // Window, Window_1 and Window_2 are taken, and WINDOW_3 blocks Window_3, so the next free
    // number is 4.
    EXPECT_EQ(read(*new TProbe(&owner)), "Window_4") << "names compare ignoring case";
}

// The probe is made after design mode is set and takes it over on construction. Clearing it later
// must reach a component that already exists.
TEST(Component, LoadedEndsLoadingAndDesignModeReachesOwnedComponents) {
    TComponent owner(nullptr);
    owner.SetDesigning(true);
    auto* probe = new TProbe(&owner);
    EXPECT_TRUE(probe->ComponentState().Contains(csDesigning)) << "inherited from the owner";
    probe->BeginLoading();
    EXPECT_TRUE(probe->ComponentState().Contains(csLoading));
    probe->Loaded();
    EXPECT_FALSE(probe->loadedWhileLoading);
    EXPECT_EQ(probe->loadedCalls, 1);
    owner.SetDesigning(false);
    EXPECT_TRUE(probe->ComponentState().Empty());
}

} // namespace
