// TComponent: the base of everything that a window description holds.
//
// Ownership: a component owns the components created with it as their owner
// and deletes them when it is deleted itself (the last created first). A
// component deleted before its owner leaves its owner's list. Whoever deletes
// a component calls BeforeDestruction first (DestroyComponent does both), so
// that notifications of its end run while the whole object still exists,
// never in a base class's destructor.
//
// Storing: a component reads and writes itself through ReadState and
// WriteState (its published properties, the values it defines itself, its
// child components). A window's children are the components it owns that
// have no parent of their own; controls add the controls they contain.
#pragma once

#include "Persistent.h"
#include "Set.h"

#include <functional>
#include <string>
#include <vector>

class TReader;
class TWriter;

enum TComponentStateFlag {
    csLoading,   // the owning window is reading its stored properties
    csDesigning, // the component is being edited in a visual form designer
};
using TComponentState = TSet<TComponentStateFlag>;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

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

    // The component is about to be deleted and is still whole; called once,
    // by DestroyComponent, before the destructor runs. Overrides call this.
    virtual void BeforeDestruction() {}

    // Reads this component's stored data: its properties, then its children.
    virtual void ReadState(TReader& reader);
    // Writes this component's stored data: its properties, then its children.
    virtual void WriteState(TWriter& writer);
    // Calls `proc` for each child component that is stored inside this one
    // when `root` is stored.
    virtual void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root);
    // True for components that have a parent of their own (controls), which
    // stores them instead of their owner.
    virtual bool HasParent() const { return false; }
    // Gives a component that was read inside `parent` that parent; components
    // without parents ignore it.
    virtual void SetParentComponent(TComponent* /*parent*/) {}

private:
    TComponent* owner_;
    std::vector<TComponent*> components_;
    std::string name_;
    int tag_ = 0;
    TComponentState state_;
};

// Deletes `component` (null is allowed): BeforeDestruction, then the
// destructor.
void DestroyComponent(TComponent* component);

// Sets `reference` to null, then deletes what it held with DestroyComponent.
template <typename T>
void FreeAndNil(T*& reference) {
    TComponent* component = reference;
    reference = nullptr;
    DestroyComponent(component);
}
