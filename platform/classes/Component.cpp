/*
 * Keeps a tree of ownership: a component with an owner sits in that owner's list, and naming,
 * design mode and destruction all work along these lists. Destruction goes from owner to owned
 * through DestroyComponent, each link being cut before the delete. Stored data is not handled
 * here: ReadState and WriteState pass the component on to the reader or writer.
 */
#include "Component.h"

#include "ClassBuilder.h"
#include "Exception.h"
#include "SysUtils.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) {
        owner_->components_.push_back(this);
        if (owner_->state_.Contains(csDesigning))
            state_.Include(csDesigning);
    }
}

TComponent::~TComponent() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Both sides of the link are gone before the delete, so the destructor of `last` sees no
        // owner and does not search the list that this loop is emptying.
        last->owner_ = nullptr;
        DestroyComponent(last);
    }
    if (owner_)
        std::erase(owner_->components_, this);
}

void DestroyComponent(TComponent* component) {
    if (!component)
        return;
    component->BeforeDestruction();
    delete component;
}

const TClass& TComponent::StaticClass() {
    static const TClass componentClass =
        TClassBuilder<TComponent>("TComponent", TPersistent::StaticClass())
            .Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0)
            .Build();
    return componentClass;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty())
        return nullptr;
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [&](const TComponent* c) { return SameText(c->name_, name); });
    return found == components_.end() ? nullptr : *found;
}

void TComponent::SetName(const std::string& name) {
    if (name == name_)
        return;
    if (owner_) {
        // The search ignores case and may find this component itself, so Button1 can become
        // BUTTON1. An empty name is never found, so one owner can hold several unnamed components.
        const TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw Exception("A component named " + name + " already exists");
    }
    name_ = name;
}

void TComponent::SetDesigning(bool designing) {
    if (designing)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    for (TComponent* component : components_)
        component->SetDesigning(designing);
}

void TComponent::ReadState(TReader& reader) {
    reader.ReadData(*this);
}

void TComponent::WriteState(TWriter& writer) {
    writer.WriteData(*this);
}

void TComponent::GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) {
    if (root != this)
        return;
    for (TComponent* component : components_)
        if (!component->HasParent())
            proc(*component);
}
