/*
 * Rebuilds a window from the binary component stream. ReadRootComponent checks the header and
 * starts ReadState, which leads to ReadData; that reads properties and then creates each child,
 * whose ReadState leads back here. Published properties read their own values, and others are
 * offered to the object's DefineProperties. The position, component name and property name of the
 * current item are kept up to date along the way, because fail builds its message from them.
 * Loaded is called only after the whole tree has been read.
 */
#include "Reader.h"

#include "Bytes.h"
#include "Class.h"
#include "Component.h"
#include "MemoryStream.h"
#include "SysUtils.h"

#include <cstring>

// Fills a window that already exists; the class name in the stream must equal its own exactly.
void TReader::ReadRootComponent(TComponent& root) {
    root_ = &root;
    itemPosition_ = stream_.Position();
    ReadSignature();
    const std::string className = ReadCountedString();
    const std::string name = ReadCountedString();
    if (className != root.ClassName())
        fail("the stream holds a " + className + ", not a " + root.ClassName());
    // A second window of one class gets a name of its own: Name_1, Name_2, ...
    const auto takenByAnother = [&](const std::string& candidate) {
        const TComponent* found = root.Owner() ? root.Owner()->FindComponent(candidate) : nullptr;
        // The root may be found under its own name, which is no conflict. Without an owner nothing
        // can clash, and an empty name is never found, so it stays empty.
        return found && found != &root;
    };
    std::string unique = name;
    for (int n = 1; takenByAnother(unique); ++n)
        unique = name + "_" + IntToStr(n);
    root.SetName(unique);
    componentName_ = unique;
    // The flag must be set before ReadState, so that property setters can tell loading from later
    // changes.
    root.BeginLoading();
    loaded_.push_back(&root);
    root.ReadState(*this);

    itemPosition_ = stream_.Position();
    componentName_ = root.Name();
    // Each field that the window's class declares must have received its component; stopping here
    // keeps later code from meeting an unset one.
    for (const TFieldInfo* field : root.ClassType().Fields())
        if (!field->IsAssigned(root))
            fail("no component for the field " + field->Name);
    // Runs in the order of reading, the root first and each parent before its children, when all
    // components and their properties are in place.
    for (TComponent* component : loaded_)
        component->Loaded();
    loaded_.clear();
}

// Reads the two lists of a component, each ended by an empty string: first the properties, then
// the children.
void TReader::ReadData(TComponent& component) {
    // Children overwrite the current name, so it is restored for errors that come up later in the
    // outer component.
    const std::string outerComponent = componentName_;
    componentName_ = component.Name();
    for (;;) {
        itemPosition_ = stream_.Position();
        const std::string name = ReadCountedString();
        if (name.empty())
            break;
        propertyName_ = name;
        readProperty(component);
        // Cleared so that errors in the children are not reported under the last property.
        propertyName_.clear();
    }
    for (;;) {
        itemPosition_ = stream_.Position();
        if (ReadCountedString().empty())
            break;
        // The string just read was the child's class name, which readComponent reads itself, so
        // the stream goes back to the start of the child.
        stream_.Seek(itemPosition_, TSeekOrigin::Beginning);
        readComponent(component);
        componentName_ = component.Name();
    }
    componentName_ = outerComponent;
}

void TReader::readProperty(TPersistent& instance) {
    // "Font.Height" names Height of the object that the property Font holds.
    TPersistent* target = &instance;
    // A view into propertyName_, which stays whole so that errors show the full path. For
    // "Font.Height" the loop moves the target to the Font object and leaves "Height".
    std::string_view path = propertyName_;
    for (std::size_t dot; (dot = path.find('.')) != std::string_view::npos;) {
        const TPropertyInfo* property = target->ClassType().FindProperty(path.substr(0, dot));
        TPersistent* object = property ? property->Object(*target) : nullptr;
        if (!object)
            PropertyError("no such object property in " + target->ClassName());
        target = object;
        path.remove_prefix(dot + 1);
    }
    const TPropertyInfo* property = target->ClassType().FindProperty(path);
    // A property that holds an object has no value to read directly; it takes the same way as an
    // unknown name, through DefineProperties.
    if (property && !property->Object(*target)) {
        property->ReadValue(*this, *target);
        return;
    }
    propertyDefined_ = false;
    definedName_ = path;
    // The object declares its own values one after another, and DefineProperty or
    // DefineBinaryProperty picks the one whose name matches. If none does, propertyDefined_ stays
    // false and the name is an error.
    target->DefineProperties(*this);
    if (!propertyDefined_)
        PropertyError("no such property in " + target->ClassName());
}

// Creates one child and reads its data. The root owns it however deep it lies, while `parent` is
// only passed to SetParentComponent.
void TReader::readComponent(TComponent& parent) {
    if (++componentDepth_ > maxNesting)
        fail("components nested too deeply");
    const std::string className = ReadCountedString();
    const std::string name = ReadCountedString();
    componentName_ = name;
    const TClass* cls = FindClass(className);
    if (!cls)
        fail("class " + className + " not found");
    // Must come before Create, because the static_cast below is valid only for classes derived
    // from TComponent.
    if (!cls->InheritsFrom(TComponent::StaticClass()) || cls->IsAbstract())
        fail(className + " is not a component class that can be created");
    // Names are unique across the whole window, not just within one parent, as the root owns all
    // its components.
    if (!name.empty() && root_->FindComponent(name))
        fail("a component named " + name + " already exists");
    auto* component = static_cast<TComponent*>(cls->Create(root_));
    // Loading starts before the name, the parent and the properties are set, so these calls
    // already see the flag.
    component->BeginLoading();
    component->SetName(name);
    component->SetParentComponent(&parent);
    // Added before its own children are read, which puts parents ahead of them when Loaded is
    // called.
    loaded_.push_back(component);
    bindField(*component);
    component->ReadState(*this);
    --componentDepth_;
}

// Stores the component in the root's field of the same name. Having no such field is normal; a
// field of an unrelated class is an error, checked before the pointer is assigned.
void TReader::bindField(TComponent& component) {
    const TFieldInfo* field = root_->ClassType().FindField(component.Name());
    if (!field)
        return;
    if (!component.InheritsFrom(*field->FieldClass))
        fail("the field " + field->Name + " is a " + field->FieldClass->ClassName() + ", not a " +
             component.ClassName());
    field->Assign(*root_, &component);
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& read, const TWriterProc&,
                             bool) {
    // Does nothing unless this is the name being looked for. Once one declaration has taken the
    // value, later ones of the same name are passed over, since the stream is already beyond it.
    if (propertyDefined_ || !SameText(name, definedName_) || !read)
        return;
    propertyDefined_ = true;
    read(*this);
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& read,
                                   const TStreamProc&, bool) {
    if (propertyDefined_ || !SameText(name, definedName_) || !read)
        return;
    propertyDefined_ = true;
    // The block is read in full first, so the main stream stands behind it however much of it the
    // callback uses.
    TMemoryStream block(ReadBinary());
    read(block);
}

TValueType TReader::NextValue() {
    const TValueType type = readValueType();
    // Steps back over the type byte, so the read method that follows finds it again.
    stream_.Seek(-1, TSeekOrigin::Current);
    return type;
}

// Accepts all three widths, whichever the writer chose. The signed casts extend the sign: the
// single byte 0xFD becomes -3, not 253.
std::int32_t TReader::ReadInteger() {
    const TValueType type = readValueType();
    std::uint8_t bytes[4] = {};
    switch (type) {
    case TValueType::vaInt8:
        stream_.ReadBuffer(bytes, 1);
        return static_cast<std::int8_t>(bytes[0]);
    case TValueType::vaInt16:
        stream_.ReadBuffer(bytes, 2);
        return static_cast<std::int16_t>(loadLE16(bytes));
    case TValueType::vaInt32:
        stream_.ReadBuffer(bytes, 4);
        return static_cast<std::int32_t>(loadLE32(bytes));
    default:
        fail("an integer value expected");
    }
}

// The type byte is the whole value; no data follows it.
bool TReader::ReadBoolean() {
    const TValueType type = readValueType();
    if (type != TValueType::vaFalse && type != TValueType::vaTrue)
        fail("a Boolean value expected");
    return type == TValueType::vaTrue;
}

std::string TReader::ReadString() {
    expectValue(TValueType::vaString);
    return ReadCountedString();
}

std::string TReader::ReadIdent() {
    expectValue(TValueType::vaIdent);
    return ReadCountedString();
}

std::vector<std::string> TReader::ReadSet() {
    expectValue(TValueType::vaSet);
    std::vector<std::string> names;
    // The empty string that ends the set is consumed too, and a set without names consists of it
    // alone.
    for (std::string name; !(name = ReadCountedString()).empty();)
        names.push_back(std::move(name));
    return names;
}

// Each call needs its ReadListEnd, which lowers the depth again; in between, callers read values
// until EndOfList is true.
void TReader::ReadListBegin() {
    expectValue(TValueType::vaList);
    if (++listDepth_ > maxNesting)
        fail("lists nested too deeply");
}

bool TReader::EndOfList() {
    // Only peeks; the end mark stays in the stream for ReadListEnd.
    return NextValue() == TValueType::vaNull;
}

void TReader::ReadListEnd() {
    expectValue(TValueType::vaNull);
    --listDepth_;
}

// Lets code outside the reader report an error with the same position and names as the reader's
// own.
void TReader::PropertyError(const std::string& what) const {
    fail(what);
}

std::uint8_t TReader::readByte() {
    std::uint8_t byte = 0;
    if (stream_.Read(&byte, 1) != 1)
        fail("Stream read error");
    return byte;
}

std::uint32_t TReader::readCount() {
    std::uint8_t bytes[4];
    if (stream_.Read(bytes, 4) != 4)
        fail("Stream read error");
    return loadLE32(bytes);
}

// Returns an empty string for a count of 0, which is how callers recognise the end of properties,
// children and sets.
std::string TReader::ReadCountedString() {
    const std::uint32_t count = readCount();
    // The count is checked against the bytes present before any memory is
    // taken for them, so a damaged count cannot ask for gigabytes.
    const std::int64_t left = stream_.Size() - stream_.Position();
    // The comparison is made in 64 bits, so even the largest 32-bit count stays positive.
    if (count > left)
        fail("Stream read error: " + IntToStr(count) + " bytes counted, " + IntToStr(left) +
             " present");
    return stream_.ReadBytes(count);
}

void TReader::ReadSignature() {
    // One less than the array's size, as the terminating zero is not in the stream: 4 bytes for
    // "KCS1".
    char signature[sizeof ComponentStreamSignature - 1];
    if (stream_.Read(signature, sizeof signature) != sizeof signature ||
        std::memcmp(signature, ComponentStreamSignature, sizeof signature) != 0)
        fail("not a component stream");
}

std::string TReader::ReadBinary() {
    expectValue(TValueType::vaBinary);
    return ReadCountedString();
}

TValueType TReader::readValueType() {
    const std::uint8_t byte = readByte();
    // Relies on vaSet being the highest type and on no gaps below it; a type added after it needs
    // a new limit here.
    if (byte > static_cast<std::uint8_t>(TValueType::vaSet))
        fail("unknown value type " + IntToStr(byte));
    return static_cast<TValueType>(byte);
}

void TReader::expectValue(TValueType expected) {
    if (readValueType() != expected)
        fail("invalid property value");
}

// Builds the message from the source position, if a locator is set, then the root, component and
// property, as in "FrmSelect.BQuit.Caption: invalid property value".
void TReader::fail(const std::string& what) const {
    std::string where;
    if (locator_)
        where = locator_(itemPosition_) + ": ";
    std::string context = root_ ? root_->Name() : std::string();
    // For the root's own data both names are the same, and the name is given once.
    if (root_ && componentName_ != root_->Name())
        context += (context.empty() ? "" : ".") + componentName_;
    if (!propertyName_.empty())
        context += (context.empty() ? "" : ".") + propertyName_;
    throw EReadError(where + (context.empty() ? "" : context + ": ") + what);
}
