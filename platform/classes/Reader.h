// TReader: reads a binary component stream into components.
//
// Reading a window: the root's class name must be the window's own; each
// child component is created by its class name from the class registry, with
// the window as owner and the enclosing component as parent, its loading flag
// set. Properties are assigned in stream order as they are read; event
// properties bind to the window's published methods; a component whose name
// matches a field of the window is assigned to it. When the whole stream is
// read, every field must have its component and every component read gets
// Loaded, in the order read.
//
// Every failure is an EReadError whose message names the component and the
// property: a stream that ends early, a count beyond the bytes left (checked
// before anything is allocated for them), an unknown class, property, value
// name or method, a value of the wrong type.
#pragma once

#include "Filer.h"
#include "Stream.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TPersistent;

class TReader : public TFiler {
public:
    explicit TReader(TStream& stream) : TFiler(stream) {}

    // Where a failure is, for its message: given the stream position of the
    // component or property being read, a text such as "Main.form line 12".
    void SetLocator(std::function<std::string(std::int64_t position)> locator) {
        locator_ = std::move(locator);
    }

    // Reads the whole stream into `root`, which already exists.
    void ReadRootComponent(TComponent& root);
    // A component's properties and then its child components; what
    // TComponent::ReadState does.
    void ReadData(TComponent& component);

    // Values, for property readers and DefineProperty.
    TValueType NextValue();
    std::int32_t ReadInteger();
    bool ReadBoolean();
    std::string ReadString();
    std::string ReadIdent();
    std::vector<std::string> ReadSet();
    void ReadListBegin();
    bool EndOfList();
    void ReadListEnd();
    std::string ReadBinary();
    // The pieces of the stream's structure, for converters of its text form:
    // the signature, and a counted string (a byte count and that many bytes,
    // as class, component and property names are stored).
    void ReadSignature();
    std::string ReadCountedString();

    // Raises EReadError for the property being read, naming it and where it is.
    [[noreturn]] void PropertyError(const std::string& what) const;

    void DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc& write,
                        bool hasData) override;
    void DefineBinaryProperty(const std::string& name, const TStreamProc& read,
                              const TStreamProc& write, bool hasData) override;

private:
    std::uint8_t readByte();
    std::uint32_t readCount();
    TValueType readValueType();
    void expectValue(TValueType expected);
    [[noreturn]] void fail(const std::string& what) const;

    void readProperty(TPersistent& instance);
    void readComponent(TComponent& parent);
    void bindField(TComponent& component);

    std::function<std::string(std::int64_t)> locator_;
    std::vector<TComponent*> loaded_;
    std::string componentName_; // of the component being read, for messages
    std::string propertyName_;  // of the property being read, empty between
    std::int64_t itemPosition_ = 0;
    int componentDepth_ = 0;
    int listDepth_ = 0;
    std::string definedName_;      // the property that DefineProperties is asked for
    bool propertyDefined_ = false; // a definition of it took the value
};
