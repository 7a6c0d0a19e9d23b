// TClassBuilder: how a class declares, in plain C++, what TClass knows of it.
//
//   const TClass& TIniGT::StaticClass() {
//       static const TClass iniGTClass =
//           TClassBuilder<TIniGT>("TIniGT", TComponent::StaticClass())
//               .Enum("DefaultDir", &TIniGT::DefaultDir, &TIniGT::SetDefaultDir,
//                     {"ddApplication", "ddWindows", "ddNone"})
//               .String("FileName", &TIniGT::FileName, &TIniGT::SetFileName)
//               .Build();
//       return iniGTClass;
//   }
//
// Getters and setters are member functions (or anything std::invoke takes with
// the object first). A property with a default is stored only when its value
// differs from it; one without is always stored, except an empty string.
// Properties keep their own copies of the value names they are given.
//
// A class that is not abstract is created by name through T(TComponent*
// owner), or T() when it has no such constructor; one with neither does not
// compile.
#pragma once

#include "Class.h"
#include "Component.h"
#include "Event.h"
#include "Reader.h"
#include "Set.h"
#include "Writer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace property_detail {

// Names of integer values, such as {"clBlack", 0}, in lookup order.
using NamedValues = std::vector<std::pair<std::string, std::int32_t>>;

// Index of `name` in `names` (exact case, as identifiers are written), or -1.
inline int indexOf(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

template <typename T, typename Getter, typename Setter>
class Accessors : public TPropertyInfo {
public:
    Accessors(std::string name, Getter getter, Setter setter)
        : TPropertyInfo(std::move(name)), get_(getter), set_(setter) {}

protected:
    decltype(auto) getValue(const TPersistent& instance) const {
        return std::invoke(get_, static_cast<const T&>(instance));
    }
    template <typename V>
    void setValue(TPersistent& instance, V&& value) const {
        std::invoke(set_, static_cast<T&>(instance), std::forward<V>(value));
    }

private:
    Getter get_;
    Setter set_;
};

// The rule of every property kind that may declare a default (V is the type
// it is compared as): the value is stored when no default is declared or
// when it differs from the default.
template <typename T, typename V, typename Getter, typename Setter>
class DefaultedProperty : public Accessors<T, Getter, Setter> {
public:
    DefaultedProperty(std::string name, Getter getter, Setter setter, std::optional<V> defaultValue)
        : Accessors<T, Getter, Setter>(std::move(name), getter, setter),
          default_(std::move(defaultValue)) {}
    bool IsStored(const TPersistent& instance) const final {
        return !default_ || this->getValue(instance) != *default_;
    }

private:
    std::optional<V> default_;
};

template <typename T, typename Getter, typename Setter>
class IntegerProperty : public DefaultedProperty<T, std::int32_t, Getter, Setter> {
public:
    using DefaultedProperty<T, std::int32_t, Getter, Setter>::DefaultedProperty;
    void ReadValue(TReader& reader, TPersistent& instance) const override {
        this->setValue(instance, reader.ReadInteger());
    }
    void WriteValue(TWriter& writer, const TPersistent& instance) const override {
        writer.WriteInteger(static_cast<std::int32_t>(this->getValue(instance)));
    }
};

template <typename T, typename Getter, typename Setter>
class NamedIntegerProperty : public DefaultedProperty<T, std::int32_t, Getter, Setter> {
public:
    NamedIntegerProperty(std::string name, Getter getter, Setter setter, NamedValues names,
                         std::optional<std::int32_t> defaultValue)
        : DefaultedProperty<T, std::int32_t, Getter, Setter>(std::move(name), getter, setter,
                                                             defaultValue),
          names_(std::move(names)) {}
    void ReadValue(TReader& reader, TPersistent& instance) const override {
        if (reader.NextValue() != TValueType::vaIdent) {
            this->setValue(instance, reader.ReadInteger());
            return;
        }
        const std::string name = reader.ReadIdent();
        for (const auto& [known, value] : names_)
            if (known == name) {
                this->setValue(instance, value);
                return;
            }
        reader.PropertyError("unknown value " + name);
    }
    void WriteValue(TWriter& writer, const TPersistent& instance) const override {
        const auto value = static_cast<std::int32_t>(this->getValue(instance));
        for (const auto& [name, known] : names_)
            if (known == value) {
                writer.WriteIdent(name);
                return;
            }
        writer.WriteInteger(value);
    }

private:
    NamedValues names_;
};

template <typename T, typename Getter, typename Setter>
class BooleanProperty : public DefaultedProperty<T, bool, Getter, Setter> {
public:
    using DefaultedProperty<T, bool, Getter, Setter>::DefaultedProperty;
    void ReadValue(TReader& reader, TPersistent& instance) const override {
        this->setValue(instance, reader.ReadBoolean());
    }
    void WriteValue(TWriter& writer, const TPersistent& instance) const override {
        writer.WriteBoolean(this->getValue(instance));
    }
};

template <typename T, typename Getter, typename Setter>
class StringProperty : public Accessors<T, Getter, Setter> {
public:
    using Accessors<T, Getter, Setter>::Accessors;
    void ReadValue(TReader& reader, TPersistent& instance) const override {
        this->setValue(instance, reader.ReadString());
    }
    bool IsStored(const TPersistent& instance) const override {
        return !std::string(this->getValue(instance)).empty();
    }
    void WriteValue(TWriter& writer, const TPersistent& instance) const override {
        writer.WriteString(this->getValue(instance));
    }
};

template <typename T, typename E, typename Getter, typename Setter>
class EnumProperty : public DefaultedProperty<T, E, Getter, Setter> {
public:
    EnumProperty(std::string name, Getter getter, Setter setter, std::vector<std::string> names,
                 std::optional<E> defaultValue)
        : DefaultedProperty<T, E, Getter, Setter>(std::move(name), getter, setter, defaultValue),
          names_(std::move(names)) {}
    void ReadValue(TReader& reader, TPersistent& instance) const override {
        const std::string name = reader.ReadIdent();
        const int index = indexOf(names_, name);
        if (index < 0)
            reader.PropertyError("unknown value " + name);
        this->setValue(instance, static_cast<E>(index));
    }
    void WriteValue(TWriter& writer, const TPersistent& instance) const override {
        writer.WriteIdent(names_.at(static_cast<std::size_t>(this->getValue(instance))));
    }

private:
    std::vector<std::string> names_;
};

template <typename T, typename S, typename Getter, typename Setter>
class SetProperty : public DefaultedProperty<T, S, Getter, Setter> {
    using E = typename S::Element;

public:
    SetProperty(std::string name, Getter getter, Setter setter, std::vector<std::string> names,
                std::optional<S> defaultValue)
        : DefaultedProperty<T, S, Getter, Setter>(std::move(name), getter, setter, defaultValue),
          names_(std::move(names)) {}
    void ReadValue(TReader& reader, TPersistent& instance) const override {
        S value;
        for (const std::string& name : reader.ReadSet()) {
            const int index = indexOf(names_, name);
            if (index < 0)
                reader.PropertyError("unknown value " + name);
            value.Include(static_cast<E>(index));
        }
        this->setValue(instance, value);
    }
    void WriteValue(TWriter& writer, const TPersistent& instance) const override {
        std::vector<std::string> names;
        const S value = this->getValue(instance);
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (value.Contains(static_cast<E>(i)))
                names.push_back(names_[i]);
        writer.WriteSet(names);
    }

private:
    std::vector<std::string> names_;
};

template <typename T, typename Getter>
class ObjectProperty : public TPropertyInfo {
public:
    ObjectProperty(std::string name, Getter getter)
        : TPropertyInfo(std::move(name)), get_(getter) {}
    void ReadValue(TReader& reader, TPersistent&) const override {
        reader.PropertyError("an object property takes no value of its own");
    }
    bool IsStored(const TPersistent&) const override { return false; }
    void WriteValue(TWriter&, const TPersistent&) const override {}
    TPersistent* Object(TPersistent& instance) const override {
        return &asObject(std::invoke(get_, static_cast<T&>(instance)));
    }

private:
    template <typename U>
    static TPersistent& asObject(U& object) {
        return object;
    }
    template <typename U>
    static TPersistent& asObject(U* object) {
        return *object;
    }

    Getter get_;
};

template <typename T, typename E, typename Getter, typename Setter>
class EventProperty : public Accessors<T, Getter, Setter> {
public:
    using Accessors<T, Getter, Setter>::Accessors;
    void ReadValue(TReader& reader, TPersistent& instance) const override {
        const std::string name = reader.ReadIdent();
        TComponent* root = reader.Root();
        const TMethodInfo* method = root ? root->ClassType().FindMethod(name) : nullptr;
        if (!method)
            reader.PropertyError("method " + name + " not found in " +
                                 (root ? root->ClassName() : std::string("the window")));
        if (method->EventType != std::type_index(typeid(E)))
            reader.PropertyError("method " + name + " does not fit the event");
        this->setValue(instance, std::any_cast<E>(method->BindTo(*root)));
    }
    bool IsStored(const TPersistent& instance) const override {
        const E& event = this->getValue(instance);
        return static_cast<bool>(event) && !event.MethodName().empty();
    }
    void WriteValue(TWriter& writer, const TPersistent& instance) const override {
        writer.WriteIdent(this->getValue(instance).MethodName());
    }
};

template <typename V>
using Value = std::remove_cvref_t<V>;

// False for every type, so that a static_assert on it fires only in the
// branch that is instantiated.
template <typename>
inline constexpr bool refused = false;

} // namespace property_detail

template <typename T>
class TClassBuilder {
public:
    TClassBuilder(std::string className, const TClass& parent)
        : class_(std::move(className), &parent, factory()) {}

    template <typename Getter, typename Setter>
    TClassBuilder& Integer(std::string name, Getter getter, Setter setter,
                           std::optional<std::int32_t> defaultValue = std::nullopt) {
        return add<property_detail::IntegerProperty<T, Getter, Setter>>(std::move(name), getter,
                                                                        setter, defaultValue);
    }
    // An integer stored by name when it has one in `names` (clBtnFace,
    // crHandPoint), as a number otherwise. The property keeps a copy of
    // `names`, so a braced list will do.
    template <typename Getter, typename Setter>
    TClassBuilder& NamedInteger(std::string name, Getter getter, Setter setter,
                                property_detail::NamedValues names,
                                std::optional<std::int32_t> defaultValue = std::nullopt) {
        return add<property_detail::NamedIntegerProperty<T, Getter, Setter>>(
            std::move(name), getter, setter, std::move(names), defaultValue);
    }
    template <typename Getter, typename Setter>
    TClassBuilder& Boolean(std::string name, Getter getter, Setter setter,
                           std::optional<bool> defaultValue = std::nullopt) {
        return add<property_detail::BooleanProperty<T, Getter, Setter>>(std::move(name), getter,
                                                                        setter, defaultValue);
    }
    template <typename Getter, typename Setter>
    TClassBuilder& String(std::string name, Getter getter, Setter setter) {
        return add<property_detail::StringProperty<T, Getter, Setter>>(std::move(name), getter,
                                                                       setter);
    }
    // An enumeration stored by the name of its value; `names` in value order.
    template <typename Getter, typename Setter,
              typename E = property_detail::Value<std::invoke_result_t<Getter, const T&>>>
    TClassBuilder& Enum(std::string name, Getter getter, Setter setter,
                        std::vector<std::string> names,
                        std::optional<std::type_identity_t<E>> defaultValue = std::nullopt) {
        return add<property_detail::EnumProperty<T, E, Getter, Setter>>(
            std::move(name), getter, setter, std::move(names), defaultValue);
    }
    // A TSet stored as the names of its values ([biSystemMenu, biMinimize]).
    template <typename Getter, typename Setter,
              typename S = property_detail::Value<std::invoke_result_t<Getter, const T&>>>
    TClassBuilder& Set(std::string name, Getter getter, Setter setter,
                       std::vector<std::string> names,
                       std::optional<std::type_identity_t<S>> defaultValue = std::nullopt) {
        return add<property_detail::SetProperty<T, S, Getter, Setter>>(
            std::move(name), getter, setter, std::move(names), defaultValue);
    }
    // A persistent object that the instance holds, stored under dotted names.
    template <typename Getter>
    TClassBuilder& Object(std::string name, Getter getter) {
        return add<property_detail::ObjectProperty<T, Getter>>(std::move(name), getter);
    }
    // An event, stored as the name of the window's published method.
    template <typename Getter, typename Setter,
              typename E = property_detail::Value<std::invoke_result_t<Getter, const T&>>>
    TClassBuilder& Event(std::string name, Getter getter, Setter setter) {
        return add<property_detail::EventProperty<T, E, Getter, Setter>>(std::move(name), getter,
                                                                         setter);
    }

    // An event held in a public field of the class.
    template <typename E>
    TClassBuilder& Event(std::string name, E T::*field) {
        return Event(
            std::move(name), [field](const T& object) -> const E& { return object.*field; },
            [field](T& object, const E& event) { object.*field = event; });
    }

    // A published method of a window, for events of the matching parameters.
    template <typename... Args>
    TClassBuilder& Method(std::string name, void (T::*method)(Args...)) {
        class_.AddMethod(
            {name, std::type_index(typeid(TEvent<Args...>)), [name, method](TPersistent& window) {
                 return std::any(TEvent<Args...>::Bind(name, &static_cast<T&>(window), method));
             }});
        return *this;
    }

    // A field of a window that receives the component of the same name.
    template <typename U>
    TClassBuilder& Field(std::string name, U* T::*field) {
        class_.AddField({std::move(name), &U::StaticClass(),
                         [field](TPersistent& window, TComponent* component) {
                             static_cast<T&>(window).*field = dynamic_cast<U*>(component);
                         },
                         [field](const TPersistent& window) {
                             return static_cast<const T&>(window).*field != nullptr;
                         }});
        return *this;
    }

    TClass Build() { return std::move(class_); }

private:
    template <typename Property, typename... Args>
    TClassBuilder& add(Args&&... args) {
        class_.AddProperty(std::make_unique<Property>(std::forward<Args>(args)...));
        return *this;
    }

    // An abstract class gets no factory (the reader refuses to create it by
    // name); any other class must be constructible, so that a missing
    // constructor shows at compile time rather than when a description names
    // the class.
    static TClass::Factory factory() {
        if constexpr (std::is_abstract_v<T>)
            return nullptr;
        else if constexpr (std::is_constructible_v<T, TComponent*>)
            return [](TComponent* owner) -> TPersistent* { return new T(owner); };
        else if constexpr (std::is_default_constructible_v<T>)
            return [](TComponent*) -> TPersistent* { return new T(); };
        else {
            static_assert(property_detail::refused<T>,
                          "TClassBuilder: a class that is not abstract is created by name, so it "
                          "needs a public constructor T(TComponent* owner) or T(); give it one, "
                          "or make the class abstract");
            return nullptr;
        }
    }

    TClass class_;
};
