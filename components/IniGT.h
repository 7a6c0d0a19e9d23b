// TIniGT: the settings component. It finds the settings file (by default the
// executable's name with ".ini", in the executable's folder) and reads strings
// and integers from it. Its fence mode lets ReadString take values written
// between double quotes or half-width corner brackets ("｢" 0xA2, "｣" 0xA3).
//
// No read raises an error or caches anything: each is one profile read of the
// file at the resolved path, and a missing file, section or key gives the
// caller's default.
#pragma once

#include "Component.h"
#include "IniFile.h"

#include <cstdint>
#include <memory>
#include <string>

enum TIniGTDefaultDir : std::uint8_t {
    ddApplication, // the executable's folder
    ddWindows,     // the folder of system-wide settings (WindowsDirectory)
    ddNone,        // the name alone, for the profile read to locate
};

enum TIniGTFence : std::uint8_t {
    fnDoubleQuote, // values between double quotes
    fnParenthesis, // values between half-width corner brackets
    fnVer11Mode,   // either pair, as files of versions 1.0 and 1.1 were written
    fnNone,        // no fences
};

class TIniGT : public TComponent {
public:
    explicit TIniGT(TComponent* owner);
    ~TIniGT() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    // Assigning resolves the path anew from the current FileName.
    TIniGTDefaultDir DefaultDir() const { return FDefaultDir; }
    void SetDefaultDir(TIniGTDefaultDir value);

    // The name as assigned. A name with a folder part ("\", "/" or ":") is the
    // path itself whatever DefaultDir says; a name alone is placed by it.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value);

    // In design mode, leaving fnVer11Mode first shows a warning (which never
    // prevents the change).
    TIniGTFence Fence() const { return FFence; }
    void SetFence(TIniGTFence value);

    // The path that reads go to.
    const std::string& IniPath() const { return FIniFile->FileName(); }

    // At run time, an empty FileName becomes the executable's default name;
    // in design mode, form data without a Fence leaves fnVer11Mode.
    void Loaded() override;

    // The value as the profile read gives it: no fence handling.
    std::string ReadRawString(const std::string& section, const std::string& key,
                              const std::string& defaultValue) const;
    // The value with one pair of the fence mode's marks removed. The default
    // is fenced before the read, so a default returned for a missing key comes
    // back as given (the profile read still cuts trailing spaces under fnNone).
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The value as a signed 32-bit integer (IniTextToInt); Fence plays no part.
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;

private:
    void ResolvePath();

    bool FFenceUnassigned = true;
    std::unique_ptr<TIniFile> FIniFile;
    TIniGTDefaultDir FDefaultDir = ddApplication;
    std::string FFileName;
    TIniGTFence FFence = fnNone;
};

// The default passed to the profile read: `value` between the marks that
// `fence` puts around a default (fnVer11Mode uses the corner brackets).
std::string FenceDefault(const std::string& value, TIniGTFence fence);

// `value` without one enclosing pair of the marks that `fence` removes; as it
// was when its first and last bytes are not such a pair. A final 0xA3 that is
// the second byte of a double-byte character is no closing bracket.
std::string RemoveFence(const std::string& value, TIniGTFence fence);

// The settings file name for the executable `exeName`: its file name with the
// extension replaced by ".INI", lower-cased, first letter raised
// ("/opt/VIEWER.EXE" gives "Viewer.ini"). Second bytes of double-byte
// characters are left as they are.
std::string DefaultIniName(const std::string& exeName);
