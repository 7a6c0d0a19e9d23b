// TClass: what the platform knows about a class at run time. Its name, its
// parent, its virtual constructor, its published properties (in declaration
// order), and for windows the published methods that events bind to and the
// fields that receive the window's components. Each class builds its TClass
// once, in plain C++, with TClassBuilder (ClassBuilder.h).
//
// The class registry maps class names to TClass objects for loading window
// descriptions. Classes are registered explicitly (RegisterClass), by
// RegisterPlatformClasses and RegisterComponentClasses, which main and the
// tests call.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

class TClass;
class TComponent;
class TPersistent;
class TReader;
class TWriter;

// A published property: how its value is read from a component stream and
// assigned, whether the object stores a value, and how it is written.
class TPropertyInfo {
public:
    explicit TPropertyInfo(std::string name) : name_(std::move(name)) {}
    virtual ~TPropertyInfo() = default;
    TPropertyInfo(const TPropertyInfo&) = delete;
    TPropertyInfo& operator=(const TPropertyInfo&) = delete;

    const std::string& Name() const { return name_; }

    // Reads the value at the reader's position and assigns it to `instance`.
    // A value of the wrong kind or an unknown name is a read error.
    virtual void ReadValue(TReader& reader, TPersistent& instance) const = 0;
    // Whether `instance` stores a value: it differs from the declared default,
    // or no default is declared (a string is stored when not empty).
    virtual bool IsStored(const TPersistent& instance) const = 0;
    virtual void WriteValue(TWriter& writer, const TPersistent& instance) const = 0;
    // For a property that is a persistent object of its own (Font, Picture),
    // that object; its properties are stored under dotted names
    // ("Font.Height"). Null for a property with a value.
    virtual TPersistent* Object(TPersistent&) const { return nullptr; }

private:
    std::string name_;
};

// A published method: an event of the matching type binds to it by name.
struct TMethodInfo {
    std::string Name;
    std::type_index EventType;                    // the TEvent type it can serve
    std::function<std::any(TPersistent&)> BindTo; // that TEvent, bound to an instance
};

// A field of a window that receives the component of its name after loading.
struct TFieldInfo {
    std::string Name;
    const TClass* FieldClass; // the field's declared class
    std::function<void(TPersistent& window, TComponent* component)> Assign;
    std::function<bool(const TPersistent& window)> IsAssigned;
};

class TClass {
public:
    // Creates an instance owned by `owner` (components) or by the caller.
    using Factory = std::function<TPersistent*(TComponent* owner)>;

    TClass(std::string className, const TClass* parent, Factory factory)
        : className_(std::move(className)), parent_(parent), factory_(std::move(factory)) {}

    const std::string& ClassName() const { return className_; }
    bool InheritsFrom(const TClass& other) const;

    // A new instance through the class's own constructor. Throws
    // EConvertError for an abstract class.
    TPersistent* Create(TComponent* owner) const;
    bool IsAbstract() const { return !factory_; }

    // The published property of that name (ASCII case ignored), searching the
    // parents too; null when there is none.
    const TPropertyInfo* FindProperty(std::string_view name) const;
    // Every published property, the parents' first, each in declaration order.
    std::vector<const TPropertyInfo*> Properties() const;
    const TMethodInfo* FindMethod(std::string_view name) const;
    const TFieldInfo* FindField(std::string_view name) const;
    std::vector<const TFieldInfo*> Fields() const;

    void AddProperty(std::unique_ptr<TPropertyInfo> property);
    void AddMethod(TMethodInfo method) { methods_.push_back(std::move(method)); }
    void AddField(TFieldInfo field) { fields_.push_back(std::move(field)); }

private:
    std::string className_;
    const TClass* parent_;
    Factory factory_;
    std::vector<std::unique_ptr<TPropertyInfo>> properties_;
    std::vector<TMethodInfo> methods_;
    std::vector<TFieldInfo> fields_;
};

// Makes the class known to the loader by its name. Registering a class twice
// is harmless; two different classes of one name are an error.
void RegisterClass(const TClass& cls);
// The registered class of that name (exact case), or null.
const TClass* FindClass(std::string_view className);
