// TWriter: writes components as a binary component stream (Filer.h). A
// component writes its class name and name, then TComponent::WriteState: the
// published properties whose value is stored, the values it defines itself,
// and its child components.
#pragma once

#include "Filer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TPersistent;

class TWriter : public TFiler {
public:
    explicit TWriter(TStream& stream) : TFiler(stream) {}

    // The signature and `root` with everything below it.
    void WriteRootComponent(TComponent& root);
    void WriteComponent(TComponent& component);
    // A component's properties and then its child components; what
    // TComponent::WriteState does.
    void WriteData(TComponent& component);
    // The stored published properties of `instance`, those of the objects it
    // holds under dotted names, and the values it defines itself.
    void WriteProperties(TPersistent& instance);

    // Values, for property writers and DefineProperty. Integers take the
    // smallest of the three integer types that holds them.
    void WriteInteger(std::int32_t value);
    void WriteBoolean(bool value);
    void WriteString(std::string_view value);
    void WriteIdent(std::string_view value);
    void WriteSet(const std::vector<std::string>& names);
    void WriteBinary(std::string_view bytes);
    void WriteListBegin();
    void WriteListEnd();
    // The pieces of the stream's structure, for converters of its text form:
    // the signature, and a counted string (a byte count and that many bytes,
    // as class, component and property names are stored).
    void WriteSignature();
    void WriteCountedString(std::string_view bytes);

    void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                        bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const TStreamProc& read,
                              const TStreamProc& write, bool hasData) override;

private:
    void writeValueType(TValueType type);
    void writeCount(std::size_t count);

    std::string prefix_; // "Font." while the properties of Font are written
};
