#include "TextCheck.h"

#include "Catalogue.h"
#include "CheckReport.h"
#include "CodePage.h"
#include "FileSystem.h"
#include "Koma.h"
#include "Memo.h"
#include "SysUtils.h"
#include "Utf8Sequence.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

constexpr unsigned char formFeed = 0x0C;

// A control character that the text boxes show other than as written (NUL
// aside, which is told of on its own): on Linux a box in its place, or
// nothing for a form feed. Tabs and line ends are used as written.
bool isControlCharacter(std::string_view character) {
    const auto byte = static_cast<unsigned char>(character[0]);
    return character.size() == 1 && byte != 0 &&
           ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F);
}

// A character of code page 932's user-defined area, 0xF040-0xF9FC.
bool isUserDefinedCharacter(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    return character.size() == 2 && lead >= 0xF0 && lead <= 0xF9;
}

// Nothing but spaces (half- and full-width), tabs and line ends.
bool blank(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::string_view character = bytes.substr(i, charLength(bytes, i));
        if (character != " " && character != "\t" && character != "\r" && character != "\n" &&
            character != "\x81\x40")
            return false;
        i += character.size();
    }
    return true;
}

// How many characters of `bytes` show as the replacement character.
std::size_t replacements(std::string_view bytes) {
    const std::string shown = toUtf8(bytes);
    std::size_t count = 0;
    for (std::size_t at = shown.find(replacementCharacter); at != std::string::npos;
         at = shown.find(replacementCharacter, at + replacementCharacter.size()))
        ++count;
    return count;
}

// `bytes` are the first MemoTextLimit + 1 bytes of the file at `path`.
void checkBytes(const std::string& name, const std::string& path, const std::string& bytes,
                TCheckReport& report) {
    if (bytes.size() > MemoTextLimit) {
        // Only the head was read: the file's whole size is its stamp's.
        const std::optional<FileStamp> stamp = ReadFileStamp(path);
        const std::int64_t size = stamp ? stamp->Size : static_cast<std::int64_t>(bytes.size());
        report.Add({TSeverity::Error, "text.too-large", name, 0, 0,
                    "65,535 バイトを超えています（" + std::to_string(size) +
                        " バイト）。読者には「文字列の大きさが ﾒﾓ の制限を越えました」と表示され、"
                        "本文は表示されません"});
        return;
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        report.Add({TSeverity::Error, "text.utf16", name, 0, 0,
                    "UTF-16 で書かれています。Shift-JIS として読まれ、読者には文字化けして"
                    "表示されます（英数字の後ろの 0 のバイトで、Windows ではそこで本文が終わりま"
                    "す）。Shift-JIS で保存してください"});
        return;
    }
    if (LooksLikeUtf8(bytes)) {
        report.Add({TSeverity::Error, "text.utf8", name, 0, 0,
                    "UTF-8 で書かれています。読者には文字化けして表示されます。Shift-JIS "
                    "で保存してください"});
        return;
    }
    if (const std::optional<BadBytes> bad = FirstInvalidCp932(bytes)) {
        std::string hex;
        for (const char c : bad->Bytes)
            hex += (hex.empty() ? "" : " ") + IntToHex(static_cast<unsigned char>(c), 2);
        report.Add({TSeverity::Warning, "text.not-shift-jis", name, bad->Place.Line,
                    bad->Place.Column,
                    "Shift-JIS として読めないバイト（" + hex + "）があります。読者には「" +
                        std::string(replacementCharacter) + "」と表示されます（全部で " +
                        std::to_string(replacements(bytes)) + " か所）"});
    }
    // A NUL is never the second byte of a character.
    if (const std::optional<BadBytes> nul =
            FindCharacter(bytes, [](std::string_view c) { return c == std::string_view("", 1); }))
        report.Add({TSeverity::Error, "text.nul", name, nul->Place.Line, nul->Place.Column,
                    "NUL バイトがあります。Windows ではその前で本文が終わり、Linux では「□」"
                    "と表示されます"});
    if (const std::optional<BadBytes> control = FindCharacter(bytes, isControlCharacter)) {
        const auto byte = static_cast<unsigned char>(control->Bytes[0]);
        report.Add({TSeverity::Warning, "text.control-character", name, control->Place.Line,
                    control->Place.Column,
                    "制御文字 0x" + IntToHex(byte, 2) +
                        " があります。文字としては表示されず、Linux " +
                        (byte == formFeed ? "では何も表示されません" : "では「□」と表示されます")});
    }
    if (blank(bytes))
        report.Add({TSeverity::Warning, "text.empty", name, 0, 0,
                    bytes.empty() ? "空のファイルです。読者には何も表示されません"
                                  : "空白と改行だけのファイルです。読者には何も表示されません"});
    // The screens' fonts have no shapes for the user-defined area.
    if (const std::optional<BadBytes> own = FindCharacter(bytes, isUserDefinedCharacter))
        report.Add({TSeverity::Warning, "text.user-defined-character", name, own->Place.Line,
                    own->Place.Column,
                    "外字（" + IntToHex(static_cast<unsigned char>(own->Bytes[0]), 2) + " " +
                        IntToHex(static_cast<unsigned char>(own->Bytes[1]), 2) +
                        "）があります。表示に使う字体に形がなく、Linux では「□」と表示されます"});
    if (const std::optional<OutsideJis> outside = FirstOutsideJisX0208(bytes))
        report.Add({TSeverity::Note, "text.outside-jis-x-0208", name, outside->Place.Line,
                    outside->Place.Column,
                    "「" + outside->Utf8 +
                        "」は Windows の Shift-JIS にしかない文字です。ほかの Shift-JIS "
                        "の読み手では化けることがあります"});
}

// The story's label draws a tab where it stands, as one space on Linux,
// while the text boxes take it to the next tab stop.
void checkStoryTabs(const std::string& name, const std::string& bytes, TCheckReport& report) {
    if (const std::optional<BadBytes> tab =
            FindCharacter(bytes, [](std::string_view c) { return c == "\t"; }))
        report.Add({TSeverity::Note, "text.story-tab", name, tab->Place.Line, tab->Place.Column,
                    "あらすじにタブがあります。あらすじ欄はタブをタブ位置にそろえず、Linux "
                    "では空白ひとつとして表示します"});
}

void checkStory(const TCatalogue& catalogue, int n, const std::string& name, TCheckReport& report) {
    const std::size_t lines = catalogue.StoryLines(n).size();
    const std::size_t shown = static_cast<std::size_t>(catalogue.StoryLinesShown());
    // The sizes are unsigned, so the difference is taken only once lines is known to be larger: 12
    // lines in a box for 10 leave 2 hidden.
    if (lines > shown)
        report.Add({TSeverity::Warning, "text.story-hidden", name, 0, 0,
                    "作品 " + std::to_string(n) + " のあらすじは " + std::to_string(lines) +
                        " 行で、あらすじ欄には " + std::to_string(shown) + " 行しか入りません。" +
                        std::to_string(lines - shown) + " 行が隠れます"});
}

} // namespace

void CheckTexts(const TCatalogue& catalogue, TCheckReport& report) {
    std::set<std::string> checked;
    std::set<std::string> stories;
    for (const TLookedFor& file : catalogue.LookedFor()) {
        if (file.What != TLookedFor::Text)
            continue;
        const bool again = !checked.insert(file.Path).second;
        const FileContents contents = ReadFileHead(file.Path, MemoTextLimit + 1);
        if (contents.Status != FileStatus::Read)
            continue; // a file that cannot be read is reported with the files
        const std::string name = catalogue.Name(file.Path);
        if (!again)
            checkBytes(name, file.Path, contents.Bytes, report);
        if (file.Comic == 0 || file.Setting != Settings::StoryFile.Path(file.Comic))
            continue;
        if (contents.Bytes.size() <= MemoTextLimit && stories.insert(file.Path).second)
            checkStoryTabs(name, contents.Bytes, report);
        checkStory(catalogue, file.Comic, name, report);
    }
}
