// TPersistent: the root of every object that a window description can hold or
// name: components, and the objects they carry (pictures, graphics, fonts).
// It knows its class (TClass), copies itself from another object (Assign),
// and may store values of its own beside its published properties
// (DefineProperties).
#pragma once

#include <string>

class TClass;
class TFiler;

class TPersistent {
public:
    TPersistent() = default;
    virtual ~TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    static const TClass& StaticClass();
    virtual const TClass& ClassType() const { return StaticClass(); }
    const std::string& ClassName() const;
    bool InheritsFrom(const TClass& other) const;

    // Copies `source` into this object. The base knows no copy and throws
    // EConvertError ("Cannot assign a TIcon to a TBitmap"); classes that can
    // copy override it.
    virtual void Assign(const TPersistent& source);

    // Declares the values that this object stores itself, through
    // TFiler::DefineProperty and DefineBinaryProperty. Overrides call the
    // inherited definitions first.
    virtual void DefineProperties(TFiler& filer);
};

// What handlers receive as their Sender.
using TObject = TPersistent;
