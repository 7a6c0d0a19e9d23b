/*
 * Answers questions about a class at run time by walking from it through its parents, and keeps
 * the registry of classes by name. Name searches start at the class itself, so a redeclared member
 * hides the parent's, while the listings put the parents' members first and keep both. The
 * registry holds plain pointers, so a registered TClass must stay alive at the same address for as
 * long as it can be looked up.
 */
#include "Class.h"

#include "Exception.h"
#include "SysUtils.h"

#include <map>

namespace {

std::map<std::string, const TClass*, std::less<>>& registry() {
    // Built on first use, so registering also works while other static objects are being
    // initialised. std::less<> lets find take a string_view without building a string.
    static std::map<std::string, const TClass*, std::less<>> classes;
    return classes;
}

} // namespace

bool TClass::InheritsFrom(const TClass& other) const {
    // The class itself counts as its own ancestor, and classes are compared by address, not by
    // name.
    for (const TClass* cls = this; cls; cls = cls->parent_)
        if (cls == &other)
            return true;
    return false;
}

TPersistent* TClass::Create(TComponent* owner) const {
    if (!factory_)
        throw EConvertError("Cannot create an instance of the abstract class " + className_);
    return factory_(owner);
}

const TPropertyInfo* TClass::FindProperty(std::string_view name) const {
    for (const TClass* cls = this; cls; cls = cls->parent_)
        for (const auto& property : cls->properties_)
            if (SameText(property->Name(), name))
                return property.get();
    return nullptr;
}

std::vector<const TPropertyInfo*> TClass::Properties() const {
    std::vector<const TPropertyInfo*> all =
        parent_ ? parent_->Properties() : std::vector<const TPropertyInfo*>{};
    for (const auto& property : properties_)
        all.push_back(property.get());
    return all;
}

const TMethodInfo* TClass::FindMethod(std::string_view name) const {
    for (const TClass* cls = this; cls; cls = cls->parent_)
        for (const TMethodInfo& method : cls->methods_)
            if (SameText(method.Name, name))
                return &method;
    return nullptr;
}

const TFieldInfo* TClass::FindField(std::string_view name) const {
    for (const TClass* cls = this; cls; cls = cls->parent_)
        for (const TFieldInfo& field : cls->fields_)
            if (SameText(field.Name, name))
                return &field;
    return nullptr;
}

std::vector<const TFieldInfo*> TClass::Fields() const {
    std::vector<const TFieldInfo*> all =
        parent_ ? parent_->Fields() : std::vector<const TFieldInfo*>{};
    for (const TFieldInfo& field : fields_)
        all.push_back(&field);
    return all;
}

void TClass::AddProperty(std::unique_ptr<TPropertyInfo> property) {
    properties_.push_back(std::move(property));
}

void RegisterClass(const TClass& cls) {
    // emplace leaves an existing entry alone, and place then shows which class holds the name: the
    // same address passes, another one throws.
    const auto [place, added] = registry().emplace(cls.ClassName(), &cls);
    if (!added && place->second != &cls)
        throw EConvertError("A class named " + cls.ClassName() + " is already registered");
}

const TClass* FindClass(std::string_view className) {
    const auto found = registry().find(className);
    return found == registry().end() ? nullptr : found->second;
}
