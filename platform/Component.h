// TComponent, the base of everything that a window description can hold, and
// TComponentClass, the class reference through which a loader creates a
// component of a class it knows only at run time.
//
// Ownership: a component owns the components created with it as their owner
// and deletes them when it is deleted itself (the last created first). A
// component deleted before its owner leaves its owner's list.
#pragma once

#include "Set.h"

#include <string>
#include <vector>

class TComponent;

enum TComponentStateFlag {
    csLoading,    // the owning window is reading its stored properties
    csDesigning,  // the component is being edited in a visual form designer
    csDestroying, // the destructor is running
};
using TComponentState = TSet<TComponentStateFlag>;

// A class reference: its name, its parent class and its virtual constructor,
// which runs the constructor taking the owner of the class itself.
class TComponentClass {
public:
    using Constructor = TComponent* (*)(TComponent* owner);

    TComponentClass(std::string className, const TComponentClass* parent, Constructor create)
        : className_(std::move(className)), parent_(parent), create_(create) {}

    const std::string& ClassName() const { return className_; }
    const TComponentClass* ClassParent() const { return parent_; }
    bool InheritsFrom(const TComponentClass& other) const;

    // A new component of this class owned by `owner` (which deletes it), or
    // owned by the caller when `owner` is null.
    TComponent* Create(TComponent* owner) const { return create_(owner); }

private:
    std::string className_;
    const TComponentClass* parent_;
    Constructor create_;
};

// The virtual constructor of a component class T.
template <typename T>
TComponent* ConstructComponent(TComponent* owner) {
    return new T(owner);
}

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static const TComponentClass& StaticClass();
    virtual const TComponentClass& ClassType() const { return StaticClass(); }
    const std::string& ClassName() const { return ClassType().ClassName(); }

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const {
        return components_.at(static_cast<std::size_t>(index));
    }
    // The owned component of that name (ASCII case ignored), or null.
    TComponent* FindComponent(const std::string& name) const;

    const std::string& Name() const { return name_; }
    // Throws Exception when another component of the same owner has the name.
    void SetName(const std::string& name);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    TComponentState ComponentState() const { return state_; }
    // Puts this component and those it owns in or out of design mode.
    void SetDesigning(bool designing);
    // Sets the loading flag; the window loader does so before it assigns the
    // stored properties, then calls Loaded on every component it read.
    void BeginLoading() { state_.Include(csLoading); }
    // The end of loading: clears the loading flag. Overrides call this first.
    virtual void Loaded() { state_.Exclude(csLoading); }

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
    std::string name_;
    int tag_ = 0;
    TComponentState state_;
};
