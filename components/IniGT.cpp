/*
 * Works out which settings file to read and takes strings and integers from it. A change of name
 * or folder goes through ResolvePath, which replaces the TIniFile that the reads use. String reads
 * add marks to the default beforehand and strip one pair from the result, so FenceDefault and
 * RemoveFence must agree on the marks of each mode. Loaded fills in what the form data left out.
 */
#include "IniGT.h"

#include "ClassBuilder.h"
#include "CodePage.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "SystemPaths.h"

namespace {

constexpr char doubleQuote = '\x22';
constexpr char openBracket = '\xA2';  // ｢
constexpr char closeBracket = '\xA3'; // ｣

// The Windows directory is asked for with a buffer of this many characters,
// the terminating NUL included.
constexpr std::size_t windowsDirectoryBufferSize = 150;

// fnVer11Mode is in both tests, so either pair is removed in that mode, although FenceDefault adds
// only brackets.
bool removesQuotes(TIniGTFence fence) {
    return fence == fnDoubleQuote || fence == fnVer11Mode;
}
bool removesBrackets(TIniGTFence fence) {
    return fence == fnParenthesis || fence == fnVer11Mode;
}

} // namespace

// The TIniFile exists from the start because the reads and IniPath use it without a null test.
TIniGT::TIniGT(TComponent* owner) : TComponent(owner), FIniFile(std::make_unique<TIniFile>("")) {}

TIniGT::~TIniGT() = default;

const TClass& TIniGT::StaticClass() {
    // No property declares a default: DefaultDir and Fence are always stored,
    // FileName whenever it is not empty.
    static const TClass iniGTClass =
        TClassBuilder<TIniGT>("TIniGT", TComponent::StaticClass())
            .Enum("DefaultDir", &TIniGT::DefaultDir, &TIniGT::SetDefaultDir,
                  {"ddApplication", "ddWindows", "ddNone"})
            .String("FileName", &TIniGT::FileName, &TIniGT::SetFileName)
            .Enum("Fence", &TIniGT::Fence, &TIniGT::SetFence,
                  {"fnDoubleQuote", "fnParenthesis", "fnVer11Mode", "fnNone"})
            .Build();
    return iniGTClass;
}

void TIniGT::SetDefaultDir(TIniGTDefaultDir value) {
    FDefaultDir = value;
    ResolvePath();
}

void TIniGT::SetFileName(const std::string& value) {
    FFileName = value;
    ResolvePath();
}

void TIniGT::SetFence(TIniGTFence value) {
    if (value != FFence) {
        if (ComponentState().Contains(csDesigning) && FFence == fnVer11Mode)
            ShowMessageBox({"fnVer11Mode以外の値にすると、TIniGTのVer1.0とVer1.1で書き込んだﾌｧｲﾙを"
                            "正しく読めない事があります。"_sjis,
                            "警告"_sjis, TMsgBoxIcon::Warning, TMsgBoxButtons::Ok});
        FFence = value;
    }
    // Cleared even when the value is unchanged: form data that stores fnNone, the initial value,
    // must count as having a Fence, or Loaded would turn it into fnVer11Mode in the designer.
    FFenceUnassigned = false;
}

void TIniGT::ResolvePath() {
    FIniFile.reset();
    std::string path;
    if (!ExtractFilePath(FFileName).empty()) {
        path = FFileName;
    } else {
        switch (FDefaultDir) {
        case ddApplication:
            // Joined without a delimiter, unlike the Windows directory below, so ExeFolder() has
            // to end with its own.
            path = ExeFolder() + FFileName;
            break;
        case ddWindows: {
            // A folder too long for the query's buffer is a failed query; the
            // path stays empty and every read gives its default rather than
            // reading a file from some other folder.
            const std::string directory = WindowsDirectory();
            // The terminating NUL needs a place too: 149 characters still fit the 150, but 150 do
            // not.
            if (directory.size() < windowsDirectoryBufferSize)
                path = directory + PathDelim + FFileName;
            break;
        }
        case ddNone:
            path = FFileName;
            break;
        }
    }
    FIniFile = std::make_unique<TIniFile>(path);
}

void TIniGT::Loaded() {
    TComponent::Loaded();
    const bool designing = ComponentState().Contains(csDesigning);
    // SetFileName also resolves the path again for the new name. In the designer the name stays
    // empty and so is not stored with the form.
    if (FFileName.empty() && !designing)
        SetFileName(DefaultIniName(ExeName()));
    // Form data of versions 1.0 and 1.1 stored no Fence; in the designer they
    // keep the reading they were written for.
    if (designing && FFenceUnassigned)
        FFence = fnVer11Mode;
}

std::string TIniGT::ReadRawString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const {
    return FIniFile->ReadString(section, key, defaultValue);
}

std::string TIniGT::ReadString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const {
    // A default with marks of its own loses only the added pair: under fnVer11Mode "x" in double
    // quotes is passed on inside brackets, and only the brackets come off again.
    return RemoveFence(ReadRawString(section, key, FenceDefault(defaultValue, FFence)), FFence);
}

std::int32_t TIniGT::ReadInteger(const std::string& section, const std::string& key,
                                 std::int32_t defaultValue) const {
    return FIniFile->ReadInteger(section, key, defaultValue);
}

std::string FenceDefault(const std::string& value, TIniGTFence fence) {
    switch (fence) {
    case fnDoubleQuote:
        return doubleQuote + value + doubleQuote;
    case fnParenthesis:
    case fnVer11Mode:
        return openBracket + value + closeBracket;
    case fnNone:
        break;
    }
    return value;
}

std::string RemoveFence(const std::string& value, TIniGTFence fence) {
    // A single mark would count as both first and last byte, and size() - 2 would wrap around.
    if (value.size() < 2)
        return value;
    const char first = value.front();
    const char last = value.back();
    const bool quoted = first == doubleQuote && last == doubleQuote && removesQuotes(fence);
    // The bytes A2 41 A3 give 41, but A2 83 A3 stay whole, because 83 A3 is one double-byte
    // character. Quotes need no such test, as 22 is never a second byte in code page 932.
    const bool bracketed = first == openBracket && last == closeBracket &&
                           isCharStart(value, value.size() - 1) && removesBrackets(fence);
    return quoted || bracketed ? value.substr(1, value.size() - 2) : value;
}

std::string DefaultIniName(const std::string& exeName) {
    std::string name = ExtractFileName(exeName);
    // Only the last dot starts the extension: "a.b.exe" is cut to "a.b" and ends as "A.b.ini". A
    // name without a dot is kept whole.
    const std::size_t last = LastDelimiter(".\\/:", name);
    if (last != std::string::npos && name[last] == '.')
        name.resize(last);
    name = asciiLowerCase(name + ".INI", TextBytes::CodePage932);
    name[0] = asciiUpper(name[0]);
    return name;
}
