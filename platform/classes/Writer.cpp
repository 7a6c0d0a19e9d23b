/*
 * Writes a component tree depth first. WriteComponent writes the names and hands over to the
 * component's WriteState, which comes back through WriteData for the properties and children.
 * Strings and blocks carry their byte count in front, while property lists, child lists and sets
 * end with an empty string, so an empty name can't stand for an entry in them. The dotted prefix
 * is shared by WriteProperties and the two Define methods.
 */
#include "Writer.h"

#include "Bytes.h"
#include "Class.h"
#include "Component.h"
#include "MemoryStream.h"

#include <limits>

void TWriter::WriteRootComponent(TComponent& root) {
    // WriteData passes root_ to GetChildren, so it has to be set before the first component is
    // written.
    root_ = &root;
    WriteSignature();
    WriteComponent(root);
}

void TWriter::WriteComponent(TComponent& component) {
    WriteCountedString(component.ClassName());
    WriteCountedString(component.Name());
    component.WriteState(*this);
}

void TWriter::WriteData(TComponent& component) {
    WriteProperties(component);
    WriteCountedString("");
    component.GetChildren([this](TComponent& child) { WriteComponent(child); }, root_);
    WriteCountedString("");
}

void TWriter::WriteProperties(TPersistent& instance) {
    for (const TPropertyInfo* property : instance.ClassType().Properties()) {
        // A property that holds an object writes no value of its own and isn't asked IsStored; the
        // object's properties follow under the longer prefix. From an empty prefix_, Lines gives
        // "Lines.", and outer puts the empty one back for the next property.
        if (TPersistent* object = property->Object(instance)) {
            const std::string outer = prefix_;
            prefix_ += property->Name() + ".";
            WriteProperties(*object);
            prefix_ = outer;
        } else if (property->IsStored(instance)) {
            WriteCountedString(prefix_ + property->Name());
            property->WriteValue(*this, instance);
        }
    }
    // Runs while the caller's prefix still stands, so what the object under Lines defines as
    // Strings is stored as "Lines.Strings".
    instance.DefineProperties(*this);
}

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& write,
                             bool hasData) {
    if (!hasData || !write)
        return;
    WriteCountedString(prefix_ + name);
    write(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&,
                                   const TStreamProc& write, bool hasData) {
    if (!hasData || !write)
        return;
    // The count comes before the bytes, so the block is collected in memory to learn its size.
    TMemoryStream block;
    write(block);
    WriteCountedString(prefix_ + name);
    WriteBinary(block.Bytes());
}

void TWriter::WriteInteger(std::int32_t value) {
    std::uint8_t bytes[4];
    // The lowest byte comes first, so the first one or two bytes are already the shortened value:
    // 200 is past 127 and is written as vaInt16 with C8 00, -1 as vaInt8 with FF.
    storeLE32(static_cast<std::uint32_t>(value), bytes);
    if (value >= std::numeric_limits<std::int8_t>::min() &&
        value <= std::numeric_limits<std::int8_t>::max()) {
        writeValueType(TValueType::vaInt8);
        stream_.WriteBuffer(bytes, 1);
    } else if (value >= std::numeric_limits<std::int16_t>::min() &&
               value <= std::numeric_limits<std::int16_t>::max()) {
        writeValueType(TValueType::vaInt16);
        stream_.WriteBuffer(bytes, 2);
    } else {
        writeValueType(TValueType::vaInt32);
        stream_.WriteBuffer(bytes, 4);
    }
}

void TWriter::WriteBoolean(bool value) {
    writeValueType(value ? TValueType::vaTrue : TValueType::vaFalse);
}

void TWriter::WriteString(std::string_view value) {
    writeValueType(TValueType::vaString);
    WriteCountedString(value);
}

void TWriter::WriteIdent(std::string_view value) {
    writeValueType(TValueType::vaIdent);
    WriteCountedString(value);
}

void TWriter::WriteSet(const std::vector<std::string>& names) {
    writeValueType(TValueType::vaSet);
    for (const std::string& name : names)
        WriteCountedString(name);
    WriteCountedString("");
}

void TWriter::WriteBinary(std::string_view bytes) {
    writeValueType(TValueType::vaBinary);
    WriteCountedString(bytes);
}

void TWriter::WriteListBegin() {
    writeValueType(TValueType::vaList);
}

void TWriter::WriteListEnd() {
    writeValueType(TValueType::vaNull);
}

void TWriter::writeValueType(TValueType type) {
    const auto byte = static_cast<std::uint8_t>(type);
    stream_.WriteBuffer(&byte, 1);
}

void TWriter::writeCount(std::size_t count) {
    // Checked before the cast, which would drop the high bits and store a count too small for the
    // bytes that follow.
    if (count > std::numeric_limits<std::uint32_t>::max())
        throw EWriteError("Stream write error: a value of more than 4 GiB");
    std::uint8_t bytes[4];
    storeLE32(static_cast<std::uint32_t>(count), bytes);
    stream_.WriteBuffer(bytes, 4);
}

void TWriter::WriteSignature() {
    stream_.WriteBuffer(ComponentStreamSignature, sizeof ComponentStreamSignature - 1);
}

void TWriter::WriteCountedString(std::string_view bytes) {
    writeCount(bytes.size());
    stream_.WriteBuffer(bytes.data(), bytes.size());
}
