// The binary component stream, and TFiler, the common base of its reader and
// writer.
//
// The stream starts with the signature "KCS1" and holds one component:
//
//   component  := counted(class name) counted(component name) property* end
//                 child* end
//   property   := counted(property name) value
//   child      := component
//   end        := counted string of length 0
//   counted    := u32 byte count, bytes
//
// A value is one type byte followed by its data (integers little-endian):
//
//   vaNull    0   nothing; ends a list
//   vaList    1   values up to vaNull (a string list)
//   vaInt8    2   1 byte     vaInt16  3   2 bytes     vaInt32  4   4 bytes
//   vaString  5   counted (code page 932)
//   vaIdent   6   counted (an enumeration value or method name)
//   vaFalse   7   vaTrue   8
//   vaBinary  9   counted (a block of raw bytes)
//   vaSet    10   counted names, up to a counted string of length 0
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TComponent;
class TReader;
class TStream;
class TWriter;

enum class TValueType : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaString = 5,
    vaIdent = 6,
    vaFalse = 7,
    vaTrue = 8,
    vaBinary = 9,
    vaSet = 10,
};

inline constexpr char ComponentStreamSignature[] = "KCS1";

// How deep components and lists may nest in a stream or its text form; deeper
// nesting is a read error rather than a risk to the stack.
inline constexpr int maxNesting = 64;

class TFiler {
public:
    using TReaderProc = std::function<void(TReader&)>;
    using TWriterProc = std::function<void(TWriter&)>;
    using TStreamProc = std::function<void(TStream&)>;

    explicit TFiler(TStream& stream) : stream_(stream) {}
    virtual ~TFiler() = default;
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;

    // A value that an object stores itself under `name`, read by `read` at the
    // value's position and written by `write`; stored only when `hasData`.
    virtual void DefineProperty(const std::string& name, const TReaderProc& read,
                                const TWriterProc& write, bool hasData) = 0;
    // A counted block of raw bytes stored under `name`: `read` gets the block
    // as a stream at offset 0, `write` writes the block's bytes into the
    // stream it gets; stored only when `hasData`.
    virtual void DefineBinaryProperty(const std::string& name, const TStreamProc& read,
                                      const TStreamProc& write, bool hasData) = 0;

    // The window being read or written: the owner of its components and the
    // object whose published methods events bind to.
    TComponent* Root() const { return root_; }

protected:
    TStream& stream_;
    TComponent* root_ = nullptr;
};
