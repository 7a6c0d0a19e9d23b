/*
 * Checks the text files that a catalogue looks for and reports what a reader would see go wrong.
 * CheckTexts reads the head of each file and passes it to checkBytes, which judges size and
 * encoding, and for a comic's story also to checkStory, which compares its lines with the room in
 * the box. The contents of a path are judged once, however many comics share it, but the story
 * check is made for each comic.
 */
#include "TextCheck.h"

#include "Catalogue.h"
#include "CheckReport.h"
#include "CodePage.h"
#include "FileSystem.h"
#include "Koma.h"
#include "Memo.h"
#include "SysUtils.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace {

// `bytes` are the first MemoTextLimit + 1 bytes of the file at `path`.
void checkBytes(const std::string& name, const std::string& path, const std::string& bytes,
                TCheckReport& report) {
    // The one byte read beyond the limit is what shows a file to be too large; a file of exactly
    // MemoTextLimit bytes passes.
    if (bytes.size() > MemoTextLimit) {
        // Only the head was read: the file's whole size is its stamp's.
        const std::optional<FileStamp> stamp = ReadFileStamp(path);
        // Without a stamp, the message falls back on the number of bytes read, which is less than
        // or equal to the real size.
        const std::int64_t size = stamp ? stamp->Size : static_cast<std::int64_t>(bytes.size());
        report.Add({TSeverity::Error, "text.too-large", name, 0, 0,
                    "65,535 バイトを超えています（" + std::to_string(size) +
                        " バイト）。読者には「文字列の大きさが ﾒﾓ の制限を越えました」と表示され、"
                        "本文は表示されません"});
        return;
    }
    if (LooksLikeUtf8(bytes)) {
        report.Add({TSeverity::Error, "text.utf8", name, 0, 0,
                    "UTF-8 で書かれています。読者には文字化けして表示されます。Shift-JIS "
                    "で保存してください"});
        // Going on would report the same UTF-8 text again as bad Shift-JIS.
        return;
    }
    if (const std::optional<BadBytes> bad = FirstInvalidCp932(bytes)) {
        std::string hex;
        // The cast keeps bytes from 0x80 up from turning negative where char is signed. Several
        // bytes are set apart by spaces, as in "81 20".
        for (const char c : bad->Bytes)
            hex += (hex.empty() ? "" : " ") + IntToHex(static_cast<unsigned char>(c), 2);
        report.Add({TSeverity::Warning, "text.not-shift-jis", name, bad->Place.Line,
                    bad->Place.Column,
                    "Shift-JIS として読めないバイト（" + hex +
                        "）があります。その文字は化けて表示されます"});
    }
    if (const std::optional<OutsideJis> outside = FirstOutsideJisX0208(bytes))
        report.Add({TSeverity::Note, "text.outside-jis-x-0208", name, outside->Place.Line,
                    outside->Place.Column,
                    "「" + outside->Utf8 +
                        "」は Windows の Shift-JIS にしかない文字です。ほかの Shift-JIS "
                        "の読み手では化けることがあります"});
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
    for (const TLookedFor& file : catalogue.LookedFor()) {
        if (file.What != TLookedFor::Text)
            continue;
        // A repeated path is remembered, not skipped, because another comic may use the same file
        // as its story.
        const bool again = !checked.insert(file.Path).second;
        const FileContents contents = ReadFileHead(file.Path, MemoTextLimit + 1);
        if (contents.Status != FileStatus::Read)
            continue; // a file that cannot be read is reported with the files
        const std::string name = catalogue.Name(file.Path);
        if (!again)
            checkBytes(name, file.Path, contents.Bytes, report);
        // Picks out the comic's story among its texts; comic 0 is ruled out before a path is asked
        // for.
        if (file.Comic != 0 && file.Setting == Settings::StoryFile.Path(file.Comic))
            checkStory(catalogue, file.Comic, name, report);
    }
}
