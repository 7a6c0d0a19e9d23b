// koma-check on the sample catalogue, and on copies of it with one damage
// each: exactly the expected findings, and the exit code a release gate takes.
// With KOMA_WINDOWS_CHECKER naming koma-check.exe, each check also runs it
// under Wine on the same folder (tests/e2e/windows-check.sh): its text and
// JSON must be this report's, line for line, with its exit code.
#include "CatalogueCheck.h"

#include "Bitmap.h"
#include "Catalogue.h"
#include "ChildProcess.h"
#include "CodePage.h"
#include "GifLoader.h"
#include "GifWriter.h"
#include "GuiApplication.h"
#include "Koma.h"
#include "Main.h"
#include "Places.h"
#include "SampleCatalogue.h"
#include "Select.h"
#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// A finding as the table names it: kind, file and line.
struct Expected {
    std::string kind;
    std::string file;
    int line = 0;
    bool operator==(const Expected&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Expected& e) {
        return out << e.kind << " " << e.file << ":" << e.line;
    }
};

// One damage done to a copy of the sample catalogue.
using Damage = std::function<void(const TempDir& folder)>;

struct DamagedCatalogue {
    const char* name;
    Damage damage;
    std::vector<Expected> findings;
    int exitCode;
};

void PrintTo(const DamagedCatalogue& c, std::ostream* out) {
    *out << c.name;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the first `from` in the catalogue's file `name` (both UTF-8, the
// file written back in code page 932).
Damage replace(const std::string& name, const std::string& from, const std::string& to) {
    return [=](const TempDir& folder) {
        std::string text = toUtf8(readFile(folder.path() / name));
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        folder.write(name, fromUtf8(text));
    };
}

// The catalogue's settings in UTF-16 (little or big endian) with its byte order mark, after
// replacing the first `from` by `to` (UTF-8, characters of the first plane).
Damage settingsInUtf16(const std::string& from, const std::string& to, bool bigEndian = false) {
    return [=](const TempDir& folder) {
        std::string text = toUtf8(readFile(folder.path() / "Koma.ini"));
        text.replace(text.find(from), from.size(), to);
        std::string utf16 = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (std::size_t i = 0; i < text.size();) {
            const auto byte = static_cast<unsigned char>(text[i]);
            const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
            unsigned unit = length == 1 ? byte : byte & (length == 2 ? 0x1Fu : 0x0Fu);
            for (std::size_t k = 1; k < length; ++k)
                unit = unit << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            const char low = static_cast<char>(unit & 0xFF);
            const char high = static_cast<char>(unit >> 8);
            utf16 += bigEndian ? std::string{high, low} : std::string{low, high};
            i += length;
        }
        folder.write("Koma.ini", utf16);
    };
}

Damage remove(const std::string& name) {
    return [=](const TempDir& folder) { std::filesystem::remove(folder.path() / name); };
}

// A picture of `images` images of one colour each, the first with the
// transparent index `transparent` (-1: none).
std::string picture(int width, int height, int images, int transparent) {
    GifPicture gif{width, height, {{200, 40, 40}, {40, 200, 40}}, false, {}};
    for (int i = 0; i < images; ++i)
        gif.frames.push_back({0,
                              0,
                              width,
                              height,
                              false,
                              {},
                              std::vector<std::uint8_t>(static_cast<std::size_t>(width * height),
                                                        static_cast<std::uint8_t>(i % 2)),
                              i == 0 && transparent >= 0
                                  ? std::optional<GifControl>({0, 0, transparent})
                                  : std::nullopt});
    return writeGif(gif);
}

Damage write(const std::string& name, const std::string& bytes) {
    return [=](const TempDir& folder) { folder.write(name, bytes); };
}

// Every comic's keys unused, told at the first of each, then the count that
// shows none.
const std::vector<Expected> noComicShown = {
    {"settings.unused-key", "Koma.ini", 7},  {"settings.unused-key", "Koma.ini", 10},
    {"settings.unused-key", "Koma.ini", 13}, {"settings.unused-key", "Koma.ini", 16},
    {"settings.unused-key", "Koma.ini", 19}, {"settings.unused-key", "Koma.ini", 22},
    {"settings.comic-count", "Koma.ini", 4}};

// A finding of `kind` for each of the six thumbnails' pictures.
std::vector<Expected> everyThumbnailsPicture(const std::string& kind) {
    std::vector<Expected> found;
    for (int n = 1; n <= 6; ++n)
        found.push_back({kind, "Data/Ph0" + std::to_string(n) + ".gif", 0});
    return found;
}

std::vector<Expected> operator+(std::vector<Expected> first, const std::vector<Expected>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The sample's title is 33 bytes in code page 932.
constexpr std::size_t sampleTitleBytes = 33;

// The sample's settings followed by a comment that makes the file `size`
// bytes long (its keys end on line 42, line 43 is empty, the comment is 44).
Damage padSettingsTo(std::size_t size) {
    return [=](const TempDir& folder) {
        std::string text = readFile(folder.path() / "Koma.ini") + "\r\n;";
        text.append(size - text.size(), 'x');
        folder.write("Koma.ini", text);
    };
}

// Without settings every thumbnail lies at 45, 45, and the texts are
// Data1.txt and Story1.txt, which the sample does not have.
const std::vector<Expected> asWithoutSettings = {
    {"settings.thumbnails-overlap", "Koma.ini", 0}, {"settings.thumbnails-overlap", "Koma.ini", 0},
    {"settings.thumbnails-overlap", "Koma.ini", 0}, {"settings.thumbnails-overlap", "Koma.ini", 0},
    {"settings.thumbnails-overlap", "Koma.ini", 0}, {"file.missing", "Data/Data1.txt", 0},
    {"file.missing", "Data/Story1.txt", 0}};

const DamagedCatalogue damagedCatalogues[] = {
    {"NoSettingsFile",
     remove("Koma.ini"),
     std::vector<Expected>{{"settings.missing", "Koma.ini", 0}} + asWithoutSettings,
     2},
    // The mark hides the [Application] header, so its keys lie before any section.
    {"ByteOrderMark",
     [](const TempDir& folder) {
         std::string text = readFile(folder.path() / "Koma.ini");
         folder.write("Koma.ini", "\xEF\xBB\xBF" + text.substr(text.find('[')));
     },
     {{"settings.utf8-bom", "Koma.ini", 1},
      {"settings.key-outside-section", "Koma.ini", 2},
      {"settings.key-outside-section", "Koma.ini", 3}},
     2},
    {"SettingsInUtf8",
     [](const TempDir& folder) {
         folder.write("Koma.ini", toUtf8(readFile(folder.path() / "Koma.ini")));
     },
     {{"settings.utf8", "Koma.ini", 0}},
     2},
    {"SettingsNotShiftJis",
     [](const TempDir& folder) {
         std::string bytes = readFile(folder.path() / "Koma.ini");
         bytes.insert(bytes.find("Title=") + 6, "\x81\x20");
         folder.write("Koma.ini", bytes);
     },
     {{"settings.not-shift-jis", "Koma.ini", 3}},
     1},
    // The read converts UTF-16 to code page 932, "?" for what it lacks: the
    // accented letter, not the question mark written.
    {"SettingsInUtf16", settingsInUtf16("Title=", "Title=Koma?"), {}, 0},
    {"SettingsInUtf16WithACharacterOutsideShiftJis",
     settingsInUtf16("Title=", "Title=Koma? é"),
     {{"settings.not-shift-jis", "Koma.ini", 3}},
     1},
    // The read takes big-endian UTF-16 for code page 932: no name is found,
    // so the settings are those of a catalogue without a settings file, and
    // no comic has a spoken title.
    {"SettingsInUtf16BigEndian",
     settingsInUtf16("Title=", "Title=", true),
     std::vector<Expected>{{"settings.utf16-big-endian", "Koma.ini", 0},
                           {"settings.thumbnails-overlap", "Koma.ini", 0},
                           {"settings.thumbnails-overlap", "Koma.ini", 0},
                           {"settings.thumbnails-overlap", "Koma.ini", 0},
                           {"settings.thumbnails-overlap", "Koma.ini", 0},
                           {"settings.thumbnails-overlap", "Koma.ini", 0},
                           {"settings.no-spoken-title", "Koma.ini", 0},
                           {"file.missing", "Data/Data1.txt", 0},
                           {"file.missing", "Data/Story1.txt", 0}},
     2},
    {"UnknownKey",
     replace("Koma.ini", "MaxComicNum=6", "MaxComicNum=6\r\nMaxComicNun=5"),
     {{"settings.unknown-key", "Koma.ini", 5}},
     1},
    {"UnknownSection",
     replace("Koma.ini", "[Size]", "[Sizes]"),
     {{"settings.unknown-section", "Koma.ini", 26}},
     1},
    // Only the first [Size] is read; the key under the second is not told of.
    {"RepeatedSection",
     replace("Koma.ini", "[Position]", "[Size]\r\nHeight=1\r\n[Position]"),
     {{"settings.duplicate-section", "Koma.ini", 30}},
     1},
    {"RepeatedKey",
     replace("Koma.ini", "Width=96", "Width=96\r\nWidth=50"),
     {{"settings.duplicate-key", "Koma.ini", 28}},
     1},
    {"NotANumber",
     replace("Koma.ini", "Width=96", "Width=96px"),
     {{"settings.not-a-number", "Koma.ini", 27}},
     1},
    {"TooManyComics",
     replace("Koma.ini", "MaxComicNum=6", "MaxComicNum=8"),
     {{"settings.comic-count", "Koma.ini", 4}},
     1},
    // Every comic's keys are unused, told at the first of each.
    {"NoComics",
     replace("Koma.ini", "MaxComicNum=6", "MaxComicNum=0"),
     noComicShown,
     2},
    // A comic without a spoken title is told of once for all, an empty
    // title as none; the comics beyond the count need none.
    {"SpokenTitlesMissing",
     [](const TempDir& folder) {
         replace("Koma.ini", "Title2=ねこ探偵ミケ", "Title2=")(folder);
         replace("Koma.ini", "Title6=宇宙食堂へようこそ", "")(folder);
     },
     {{"settings.no-spoken-title", "Koma.ini", 0}},
     0},
    {"SpokenTitleOnlyBeyondTheCount",
     [](const TempDir& folder) {
         replace("Koma.ini", "MaxComicNum=6", "MaxComicNum=5")(folder);
         replace("Koma.ini", "Title1=星降る町の郵便屋", "Title1=\"\"")(folder);
     },
     {{"settings.unused-key", "Koma.ini", 22},
      {"settings.quotes-removed", "Koma.ini", 45},
      {"settings.no-spoken-title", "Koma.ini", 0}},
     0},
    // Comic6_X=5420: wholly off the screen, so nobody can click it.
    {"ThumbnailOffTheScreen",
     replace("Koma.ini", "Comic6_X=", "Comic6_X=5"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     2},
    {"ThumbnailsOverlap",
     replace("Koma.ini", "Comic2_X=252", "Comic2_X=150"),
     {{"settings.thumbnails-overlap", "Koma.ini", 0}},
     1},
    // Thumbnails are 96 x 134; comic 1 lies at 84, 52, so it ends at 180, 186.
    {"ThumbnailsTouchingSideBySide", replace("Koma.ini", "Comic2_X=252", "Comic2_X=180"), {}, 0},
    {"ThumbnailsOverlappingByOneColumn",
     replace("Koma.ini", "Comic2_X=252", "Comic2_X=179"),
     {{"settings.thumbnails-overlap", "Koma.ini", 0}},
     1},
    {"ThumbnailsTouchingOneAboveTheOther",
     replace("Koma.ini", "Comic4_Y=236", "Comic4_Y=186"),
     {},
     0},
    {"ThumbnailsOverlappingByOneRow",
     replace("Koma.ini", "Comic4_Y=236", "Comic4_Y=185"),
     {{"settings.thumbnails-overlap", "Koma.ini", 0}},
     1},
    // The screen is 600 x 420: a thumbnail may touch each of its edges.
    {"ThumbnailAtTheScreensRightAndBottomEdges",
     [](const TempDir& folder) {
         replace("Koma.ini", "Comic6_X=420", "Comic6_X=504")(folder);
         replace("Koma.ini", "Comic6_Y=236", "Comic6_Y=286")(folder);
     },
     {},
     0},
    {"ThumbnailOneColumnPastTheRightEdge",
     replace("Koma.ini", "Comic6_X=420", "Comic6_X=505"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     1},
    {"ThumbnailOneRowPastTheBottomEdge",
     replace("Koma.ini", "Comic6_Y=236", "Comic6_Y=287"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     1},
    {"ThumbnailAtTheScreensLeftAndTopEdges",
     [](const TempDir& folder) {
         replace("Koma.ini", "Comic1_X=84", "Comic1_X=0")(folder);
         replace("Koma.ini", "Comic1_Y=52", "Comic1_Y=0")(folder);
     },
     {},
     0},
    {"ThumbnailOneColumnPastTheLeftEdge",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=-1"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     1},
    {"ThumbnailOneRowPastTheTopEdge",
     replace("Koma.ini", "Comic1_Y=52", "Comic1_Y=-1"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     1},
    // A place is a signed 32-bit number, wherever it puts the thumbnail:
    // the edges of its range, and one past them (no number: the default 45,
    // which puts comic 1 on no other and comic 6 on comic 4).
    {"PositionAtTheSmallestInteger",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=-2147483648"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     2},
    {"PositionOnePastTheSmallestInteger",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=-2147483649"),
     {{"settings.not-a-number", "Koma.ini", 31}},
     1},
    // Its right edge lies beyond the 32-bit range.
    {"PositionNearTheLargestInteger",
     replace("Koma.ini", "Comic6_X=420", "Comic6_X=2147483600"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     2},
    {"PositionAtTheLargestInteger",
     replace("Koma.ini", "Comic6_Y=236", "Comic6_Y=2147483647"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     2},
    {"PositionOnePastTheLargestInteger",
     replace("Koma.ini", "Comic6_X=420", "Comic6_X=2147483648"),
     {{"settings.not-a-number", "Koma.ini", 41}, {"settings.thumbnails-overlap", "Koma.ini", 0}},
     1},
    // Hexadecimal numbers are 32 bits, read as signed: 0x54 is 84 as
    // written, 0x80000000 the smallest integer.
    {"HexPosition", replace("Koma.ini", "Comic1_X=84", "Comic1_X=0x54"), {}, 0},
    {"HexPositionAtTheLargestInteger",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=$7FFFFFFF"),
     {{"settings.thumbnail-outside", "Koma.ini", 0}},
     2},
    {"HexPositionOnePastTheLargestInteger",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=0x80000000"),
     {{"settings.hex-negative", "Koma.ini", 31}, {"settings.thumbnail-outside", "Koma.ini", 0}},
     2},
    {"HexPositionOfAllOnes",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=0XFFFFFFFF"),
     {{"settings.hex-negative", "Koma.ini", 31}, {"settings.thumbnail-outside", "Koma.ini", 0}},
     1},
    // A read keeps 1023 bytes of a value: 1021 zeros and 84 are 84, one
    // zero more and the read keeps 8.
    {"NumberAtTheReadsLimit",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=" + std::string(1021, '0') + "84"),
     {},
     0},
    {"NumberOneBytePastTheReadsLimit",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=" + std::string(1022, '0') + "84"),
     {{"settings.value-cut", "Koma.ini", 31}},
     1},
    // Sizes that leave nothing to click are told with their key alone, not
    // as thumbnails larger than their box; one pixel is a size.
    {"WidthOfZero",
     replace("Koma.ini", "Width=96", "Width=0"),
     {{"settings.thumbnail-size", "Koma.ini", 27}},
     2},
    {"HeightNegative",
     replace("Koma.ini", "Height=134", "Height=-134"),
     {{"settings.thumbnail-size", "Koma.ini", 28}},
     2},
    {"WidthOfOne",
     replace("Koma.ini", "Width=96", "Width=1"),
     everyThumbnailsPicture("picture.larger"),
     1},
    // Every thumbnail reaches past the 32-bit range to the right, each over
    // the ones after it on its row.
    {"WidthOfTheLargestInteger",
     replace("Koma.ini", "Width=96", "Width=2147483647"),
     std::vector<Expected>{{"settings.thumbnail-outside", "Koma.ini", 0},
      {"settings.thumbnails-overlap", "Koma.ini", 0},
      {"settings.thumbnail-outside", "Koma.ini", 0},
      {"settings.thumbnails-overlap", "Koma.ini", 0},
      {"settings.thumbnail-outside", "Koma.ini", 0},
      {"settings.thumbnail-outside", "Koma.ini", 0},
      {"settings.thumbnails-overlap", "Koma.ini", 0},
      {"settings.thumbnail-outside", "Koma.ini", 0},
      {"settings.thumbnails-overlap", "Koma.ini", 0},
      {"settings.thumbnail-outside", "Koma.ini", 0}} +
         everyThumbnailsPicture("picture.smaller"),
     1},
    {"NumberAtTheSmallestInteger",
     replace("Koma.ini", "MaxComicNum=6", "MaxComicNum=-2147483648"),
     noComicShown,
     2},
    // The quit question's caption holds 255 bytes of the title.
    {"TitleAtTheQuitCaptionsLimit",
     replace("Koma.ini", "Title=", "Title=" + std::string(255 - sampleTitleBytes, 'a')),
     {},
     0},
    {"TitleOneBytePastTheQuitCaptionsLimit",
     replace("Koma.ini", "Title=", "Title=" + std::string(256 - sampleTitleBytes, 'a')),
     {{"settings.title-cut", "Koma.ini", 3}},
     1},
    {"TitleOneBytePastTheReadsLimit",
     replace("Koma.ini", "Title=", "Title=" + std::string(1024 - sampleTitleBytes, 'a')),
     {{"settings.value-cut", "Koma.ini", 3}, {"settings.title-cut", "Koma.ini", 3}},
     1},
    {"EmptyTitle",
     [](const TempDir& folder) {
         std::string text = toUtf8(readFile(folder.path() / "Koma.ini"));
         const std::size_t at = text.find("Title=") + 6;
         text.erase(at, text.find('\r', at) - at);
         folder.write("Koma.ini", fromUtf8(text));
     },
     {{"settings.empty-title", "Koma.ini", 3}},
     1},
    {"NulInTheTitle",
     replace("Koma.ini", "Title=", std::string("Title=Koma\0", 11)),
     {{"settings.nul", "Koma.ini", 3}},
     1},
    // The viewer opens the name up to the NUL, Data01.txt, which is there.
    {"NulInAFileName",
     replace("Koma.ini", "Data1=Data01.txt", std::string("Data1=Data01.txt\0.old", 21)),
     {{"settings.nul", "Koma.ini", 7}},
     1},
    {"NulInAMissingFileName",
     replace("Koma.ini", "Data1=Data01.txt", std::string("Data1=Data99.txt\0.old", 21)),
     {{"settings.nul", "Koma.ini", 7}, {"file.missing", "Data/Data99.txt", 0}},
     2},
    // 1020 x's and .txt: the read keeps the name up to ".tx", which is not there.
    {"FileNameOneBytePastTheReadsLimit",
     replace("Koma.ini", "Data1=Data01.txt", "Data1=" + std::string(1020, 'x') + ".txt"),
     {{"settings.value-cut", "Koma.ini", 7},
      {"file.missing", "Data/" + std::string(1020, 'x') + ".tx", 0}},
     2},
    // The buy panel shows Buy<nn>.txt whatever the key says; the file layer
    // finds a name in another case.
    {"BuyKeyNamingAnotherFile",
     replace("Koma.ini", "Buy3=Buy03.txt", "Buy3=Buy04.txt"),
     {{"settings.buy-unused", "Koma.ini", 15}},
     0},
    {"BuyKeyInAnotherCase", replace("Koma.ini", "Buy3=Buy03.txt", "Buy3=BUY03.TXT"), {}, 0},
    // The read takes the first 16 MiB of the file: a comment after the keys
    // that fills them exactly is read whole, one byte more is cut.
    {"SettingsAsLargeAsTheRead", padSettingsTo(std::size_t{16} << 20), {}, 0},
    {"SettingsOneBytePastTheRead",
     padSettingsTo((std::size_t{16} << 20) + 1),
     {{"settings.too-large", "Koma.ini", 52}},
     1},
    {"QuotedValue",
     replace("Koma.ini", "Data1=Data01.txt", "Data1=\"Data01.txt\""),
     {{"settings.quotes-removed", "Koma.ini", 7}},
     0},
    {"MissingPicture", remove("Data/C0302.gif"), {{"file.missing", "Data/C0302.gif", 0}}, 2},
    {"MissingText", remove("Data/Buy05.txt"), {{"file.missing", "Data/Buy05.txt", 0}}, 2},
    {"OtherCase",
     [](const TempDir& folder) {
         std::filesystem::rename(folder.path() / "Data/Title02.gif",
                                 folder.path() / "Data/TITLE02.GIF");
     },
     {{"file.other-case", "Data/Title02.gif", 0}},
     0},
    {"FolderInPlaceOfAFile",
     [](const TempDir& folder) {
         std::filesystem::remove(folder.path() / "Data/Ph03.gif");
         std::filesystem::create_directory(folder.path() / "Data/Ph03.gif");
     },
     {{"file.folder", "Data/Ph03.gif", 0}},
     2},
    {"NameOutsideTheFolder",
     replace("Koma.ini", "Data2=Data02.txt", "Data2=..\\Data02.txt"),
     {{"file.outside-folder", "Data/..\\Data02.txt", 0},
      {"file.missing", "Data/..\\Data02.txt", 0}},
     2},
    {"NotAGif",
     write("Data/C0101.gif", "\x89PNG\r\n\x1a\n, a picture of another kind"),
     {{"picture.not-gif", "Data/C0101.gif", 0}},
     2},
    {"PictureCutShort",
     [](const TempDir& folder) {
         const std::string bytes = readFile(folder.path() / "Data/C0203.gif");
         folder.write("Data/C0203.gif", bytes.substr(0, bytes.size() / 2));
     },
     {{"picture.cut-short", "Data/C0203.gif", 0}},
     2},
    {"PictureLargerThanItsBox",
     write("Data/Title04.gif", twoColourGif(260, 52)),
     {{"picture.larger", "Data/Title04.gif", 0}},
     1},
    {"PictureSmallerThanItsBox",
     write("Data/Ph05.gif", twoColourGif(96, 120)),
     {{"picture.smaller", "Data/Ph05.gif", 0}},
     1},
    // The title's box is 252 x 52: one pixel past it either way.
    {"PictureOneColumnWiderThanItsBox",
     write("Data/Title04.gif", twoColourGif(253, 52)),
     {{"picture.larger", "Data/Title04.gif", 0}},
     1},
    {"PictureOneRowHigherThanItsBox",
     write("Data/Title04.gif", twoColourGif(252, 53)),
     {{"picture.larger", "Data/Title04.gif", 0}},
     1},
    {"PictureOneColumnNarrowerThanItsBox",
     write("Data/Title04.gif", twoColourGif(251, 52)),
     {{"picture.smaller", "Data/Title04.gif", 0}},
     1},
    {"PictureOneRowLowerThanItsBox",
     write("Data/Title04.gif", twoColourGif(252, 51)),
     {{"picture.smaller", "Data/Title04.gif", 0}},
     1},
    {"AnimatedPicture",
     write("Data/C0604.gif", picture(296, 420, 2, -1)),
     {{"picture.animated", "Data/C0604.gif", 0}},
     1},
    {"TransparentColour",
     write("Data/Shl02.gif", picture(600, 420, 1, 0)),
     {{"picture.transparent", "Data/Shl02.gif", 0}},
     0},
    {"TextTooLarge",
     write("Data/Buy01.txt", std::string(70000, 'x')),
     {{"text.too-large", "Data/Buy01.txt", 0}},
     2},
    // A text box holds 65,535 bytes; the checker reads one more.
    {"TextAtTheTextBoxsLimit", write("Data/Buy01.txt", std::string(65535, 'x')), {}, 0},
    {"TextOneByteOverTheTextBoxsLimit",
     write("Data/Buy01.txt", std::string(65536, 'x')),
     {{"text.too-large", "Data/Buy01.txt", 0}},
     2},
    {"TextInUtf8",
     write("Data/Data03.txt", "作者：テスト\r\n"),
     {{"text.utf8", "Data/Data03.txt", 0}},
     2},
    {"TextNotShiftJis",
     write("Data/Data03.txt", "abc\r\nde\x81\x20"
                              "f\r\n"),
     {{"text.not-shift-jis", "Data/Data03.txt", 2}},
     1},
    {"TextOutsideJisX0208",
     write("Data/Buy02.txt", fromUtf8("定価：①\r\n")),
     {{"text.outside-jis-x-0208", "Data/Buy02.txt", 1}},
     0},
    // What the text boxes show other than as written: from a NUL on nothing
    // under Windows, a box for a control character, nothing for a form feed;
    // tabs and every kind of line end are used as written.
    {"TextWithNul",
     write("Data/Data03.txt", std::string("abc\r\nde\0f\r\n", 11)),
     {{"text.nul", "Data/Data03.txt", 2}},
     2},
    {"TextWithAControlCharacter",
     write("Data/Buy03.txt", "abc\r\n\x01"),
     {{"text.control-character", "Data/Buy03.txt", 2}},
     1},
    {"TextWithAFormFeed",
     write("Data/Buy03.txt", "ab\x0C"
                             "cd"),
     {{"text.control-character", "Data/Buy03.txt", 1}},
     1},
    {"TextWithADelete",
     write("Data/Story03.txt", "ab\x7F"),
     {{"text.control-character", "Data/Story03.txt", 1}},
     1},
    {"TextWithTabsAndEveryLineEnd",
     write("Data/Data03.txt", "a\tb\rc\nd\r\n"),
     {},
     0},
    {"EmptyText", write("Data/Buy03.txt", ""), {{"text.empty", "Data/Buy03.txt", 0}}, 1},
    {"EmptyStory", write("Data/Story05.txt", "\r\n"), {{"text.empty", "Data/Story05.txt", 0}}, 1},
    // Full- and half-width spaces, a tab and line ends show nothing either.
    {"BlankText",
     write("Data/Data04.txt", fromUtf8("　 \t\r\n\r\n")),
     {{"text.empty", "Data/Data04.txt", 0}},
     1},
    {"TextOfOneCharacter", write("Data/Story04.txt", "a"), {}, 0},
    {"TextInUtf16",
     write("Data/Data03.txt", std::string("\xFF\xFE\x5C\x4F\x05\x80", 6)),
     {{"text.utf16", "Data/Data03.txt", 0}},
     2},
    // The story's label draws a tab as it stands, the text boxes take it to
    // the next tab stop.
    {"StoryWithATab",
     write("Data/Story03.txt", "ab\r\nc\td"),
     {{"text.story-tab", "Data/Story03.txt", 2}},
     0},
    // The user-defined area, 0xF040 to 0xF9FC, has no shapes in the screens'
    // fonts; the IBM extensions after it have.
    {"TextWithTheFirstUserDefinedCharacter",
     write("Data/Buy02.txt", "a\xF0\x40"),
     {{"text.user-defined-character", "Data/Buy02.txt", 1},
      {"text.outside-jis-x-0208", "Data/Buy02.txt", 1}},
     1},
    {"TextWithTheLastUserDefinedCharacter",
     write("Data/Buy02.txt", "\xF9\xFC"),
     {{"text.user-defined-character", "Data/Buy02.txt", 1},
      {"text.outside-jis-x-0208", "Data/Buy02.txt", 1}},
     1},
    {"TextWithTheFirstIbmExtension",
     write("Data/Buy02.txt", "\xFA\x40"),
     {{"text.outside-jis-x-0208", "Data/Buy02.txt", 1}},
     0},
    {"StoryLongerThanItsBox",
     write("Data/Story02.txt",
           fromUtf8("一行目\r\n二\r\n三\r\n四\r\n五\r\n六\r\n七\r\n八\r\n九\r\n")),
     {{"text.story-hidden", "Data/Story02.txt", 0}},
     1},
};

// koma-check.exe under Wine on `folder` gives `report` as its text and as
// its JSON, and its exit code.
void expectTheSameOnWindows(const char* checker, const std::string& folder,
                            const TCheckReport& report) {
    for (const bool json : {false, true}) {
        std::vector<std::string> arguments = {"wine", checker};
        if (json)
            arguments.push_back("--json");
        arguments.push_back(WindowsPath(folder));
        const ChildRun run = RunChild(arguments, std::chrono::seconds(120));
        ASSERT_FALSE(run.hung) << run.err;
        ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
        EXPECT_EQ(WEXITSTATUS(run.status), report.ExitCode()) << run.err;
        EXPECT_EQ(Lines(run.out), Lines(json ? report.Json() : report.Text()))
            << (json ? "JSON" : "text") << "\n"
            << run.err;
    }
}

class CatalogueCheck : public testing::TestWithParam<DamagedCatalogue> {
protected:
    void SetUp() override {
        guiApplication();
        copySampleCatalogue(folder);
    }

    std::vector<Expected> check(int& exitCode) const {
        const TCheckReport report = CheckCatalogue(folder.path().string(), "koma");
        if (const char* checker = WindowsProgram("KOMA_WINDOWS_CHECKER"))
            expectTheSameOnWindows(checker, folder.path().string(), report);
        exitCode = report.ExitCode();
        std::vector<Expected> found;
        for (const TFinding& finding : report.Findings())
            found.push_back({finding.Kind, finding.File, finding.Line});
        return found;
    }

    TempDir folder;
};

TEST_F(CatalogueCheck, SampleCatalogueIsClean) {
    int exitCode = -1;
    EXPECT_EQ(check(exitCode), std::vector<Expected>{});
    EXPECT_EQ(exitCode, 0);
}

TEST_P(CatalogueCheck, FindsExactlyTheDamage) {
    GetParam().damage(folder);
    int exitCode = -1;
    EXPECT_EQ(check(exitCode), GetParam().findings);
    EXPECT_EQ(exitCode, GetParam().exitCode);
}

// The checker reads no more of a text than the text box's limit and one byte,
// and tells the whole file's size.
TEST_F(CatalogueCheck, NamesTheComicsWithoutASpokenTitle) {
    replace("Koma.ini", "Title2=ねこ探偵ミケ", "Title2=")(folder);
    replace("Koma.ini", "Title6=宇宙食堂へようこそ", "")(folder);
    const TCheckReport report = CheckCatalogue(folder.path().string(), "koma");
    ASSERT_EQ(report.Findings().size(), 1u);
    EXPECT_EQ(report.Findings()[0].Message,
              "作品 2、6 には読み上げる題名（[Speech] Title1 など）がありません。"
              "スクリーンリーダーでは「作品 番号」と読まれます");
}

TEST_F(CatalogueCheck, TellsTheWholeSizeOfATextTooLarge) {
    folder.write("Data/Story03.txt", std::string(100003, 'x'));
    const TCheckReport report = CheckCatalogue(folder.path().string(), "koma");
    ASSERT_EQ(report.Findings().size(), 1u);
    EXPECT_EQ(report.Findings()[0].Kind, "text.too-large");
    EXPECT_NE(report.Findings()[0].Message.find("（100003 バイト）"), std::string::npos)
        << report.Findings()[0].Message;
}

// The story's box shows as many lines as its height holds, whatever the
// font's: a story of exactly that many lines shows whole, one of a line more
// hides a line.
TEST_F(CatalogueCheck, TellsOfAStoryOnlyFromTheLineThatDoesNotFit) {
    int shown = 0;
    {
        const TCatalogue catalogue(folder.path().string(), "koma");
        shown = catalogue.StoryLinesShown();
    }
    ASSERT_GT(shown, 1);
    for (const int lines : {shown, shown + 1}) {
        std::string story;
        for (int line = 1; line <= lines; ++line)
            story += "第" + std::to_string(line) + "行\r\n";
        folder.write("Data/Story02.txt", fromUtf8(story));
        int exitCode = -1;
        const std::vector<Expected> hidden = {{"text.story-hidden", "Data/Story02.txt", 0}};
        EXPECT_EQ(check(exitCode), lines > shown ? hidden : std::vector<Expected>{})
            << lines << " lines, " << shown << " shown";
    }
}

// A box at start-up names its file from the executable's folder, whose name
// is the file system's bytes (UTF-8 here), not code page 932: the finding
// gives the folder as it is named.
TEST_F(CatalogueCheck, TellsAStartUpBoxWithItsFolderAsNamed) {
    const std::filesystem::path named = folder.path() / "見本〜";
    std::filesystem::create_directory(named);
    for (const char* entry : {"koma", "Koma.ini", "Data"})
        std::filesystem::rename(folder.path() / entry, named / entry);
    std::filesystem::remove(named / "Data" / OpeningPicture);
    // A link to itself: there, and unreadable.
    std::filesystem::create_symlink(OpeningPicture, named / "Data" / OpeningPicture);
    const TCheckReport report = CheckCatalogue(named.string(), "koma");
    const auto box = std::find_if(report.Findings().begin(), report.Findings().end(),
                                  [](const TFinding& f) { return f.Kind == "startup.box"; });
    ASSERT_NE(box, report.Findings().end()) << report.Text();
    EXPECT_NE(box->Message.find("/見本〜/Data/"), std::string::npos) << box->Message;
}

// `gif`, a picture of a global colour table of two colours, with a comment
// before its image that makes the file `size` bytes long.
std::string withCommentBefore(const std::string& gif, std::size_t size) {
    // Header 6 bytes, screen descriptor 7, two colours 6; then the image.
    constexpr std::size_t imageStart = 19;
    std::string comment = "\x21\xFE";
    // Sub-blocks of up to 255 bytes, each after its length, then an empty one.
    std::size_t left = size - gif.size() - 3;
    while (left > 0) {
        std::size_t length = std::min<std::size_t>(255, left - 1);
        if (left - (length + 1) == 1)
            --length;
        comment += static_cast<char>(length);
        comment.append(length, 'x');
        left -= length + 1;
    }
    comment += '\0';
    return gif.substr(0, imageStart) + comment + gif.substr(imageStart);
}

// The viewer's loader reads the first 64 MiB of a file (GifLoader.h): a page
// whose image lies within them shows, one whose image goes past them shows
// nothing. The image ends with the empty block after its data, the byte
// before the file's last: within, that block is the last byte read; past, it
// is the first byte not read. The checker reads as far and says so exactly
// then.
TEST_F(CatalogueCheck, ReadsAPictureAsFarAsTheViewer) {
    constexpr std::size_t viewerReads = std::size_t{64} << 20;
    const std::string page = twoColourGif(Places::Page.Width, Places::Page.Height);
    for (const bool past : {false, true}) {
        const std::string path =
            folder.write("Data/C0101.gif", withCommentBefore(page, viewerReads + (past ? 2 : 1)));
        TBitmap shown;
        LoadGifFile(path, shown);
        EXPECT_EQ(shown.Empty(), past) << "past: " << past;
        const std::vector<Expected> cutShort = {{"picture.cut-short", "Data/C0101.gif", 0}};
        int exitCode = -1;
        EXPECT_EQ(check(exitCode), past ? cutShort : std::vector<Expected>{}) << "past: " << past;
    }
}

// What a finding says the viewer does with a setting, the viewer started on
// the same damage does.
struct ViewerOutcome {
    const char* name;
    Damage damage;
    std::function<void(const TempDir& folder)> expect;
};

void PrintTo(const ViewerOutcome& c, std::ostream* out) {
    *out << c.name;
}

const ViewerOutcome viewerOutcomes[] = {
    {"NumberCutByTheReadIsReadFromWhatIsLeft",
     replace("Koma.ini", "Comic1_X=84", "Comic1_X=" + std::string(1022, '0') + "84"),
     [](const TempDir&) { EXPECT_EQ(FrmSelect->Thumbnail(1)->Left(), 8); }},
    {"HexOfAllOnesIsMinusOne", replace("Koma.ini", "Comic1_X=84", "Comic1_X=0XFFFFFFFF"),
     [](const TempDir&) { EXPECT_EQ(FrmSelect->Thumbnail(1)->Left(), -1); }},
    {"WidthOfZeroLeavesNothing", replace("Koma.ini", "Width=96", "Width=0"),
     [](const TempDir&) { EXPECT_EQ(FrmSelect->Thumbnail(1)->Width(), 0); }},
    {"NulEndsAFileName",
     replace("Koma.ini", "Data1=Data01.txt", std::string("Data1=Data01.txt\0.old", 21)),
     [](const TempDir& folder) {
         CurrentComic = 1;
         FrmMain->OpenComic(1);
         EXPECT_EQ(FrmMain->MData->Text(), readFile(folder.path() / "Data/Data01.txt"));
     }},
    {"QuitCaptionKeeps255BytesOfTheTitle",
     replace("Koma.ini", "Title=", "Title=" + std::string(256 - sampleTitleBytes, 'a')),
     [](const TempDir&) {
         SetAppTitle(AppTitle);
         // The 255th byte is the first of the title's last character, which
         // goes whole.
         ASSERT_EQ(AppTitle.size(), 256u);
         EXPECT_EQ(QuestionCaption, AppTitle.substr(0, 254));
     }},
    {"BuyPanelShowsItsOwnFileWhateverTheKeySays",
     replace("Koma.ini", "Buy3=Buy03.txt", "Buy3=Buy04.txt"),
     [](const TempDir& folder) {
         CurrentComic = 3;
         FrmMain->OpenComic(3);
         FrmMain->BBuyMouseUp(FrmMain->BBuy, mbLeft, {}, 0, 0);
         EXPECT_EQ(FrmMain->MBuy->Text(), readFile(folder.path() / "Data/Buy03.txt"));
     }},
};

class ViewerDoesAsTold : public testing::TestWithParam<ViewerOutcome> {
protected:
    void SetUp() override {
        guiApplication();
        copySampleCatalogue(folder);
    }
    TempDir folder;
};

TEST_P(ViewerDoesAsTold, OnTheSameDamage) {
    GetParam().damage(folder);
    const TCatalogue catalogue(folder.path().string(), "koma");
    GetParam().expect(folder);
}

INSTANTIATE_TEST_SUITE_P(Settings, ViewerDoesAsTold, testing::ValuesIn(viewerOutcomes),
                         [](const auto& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(OneDamageEach, CatalogueCheck, testing::ValuesIn(damagedCatalogues),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
