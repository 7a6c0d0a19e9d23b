// Damaged catalogues through the real program: each row builds a good
// catalogue of three comics with one fault, runs catalogue_runner on it as a
// child process (the start-up of the program entry, a visit of every screen,
// the quit question answered Yes) and checks the boxes the reader sees, that
// the program ends by itself with status 0, and its peak memory.
#include "CaseName.h"
#include "ChildProcess.h"
#include "CodePage.h"
#include "GifWriter.h"
#include "TempDir.h"
#include "ThreeComics.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <span>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the runner on `folder` on Qt's offscreen platform (or the Windows
// runner under Wine, which shows this file system as drive Z:).
ChildRun runCatalogue(const std::string& folder, std::chrono::seconds deadline) {
    if (const char* runner = WindowsProgram("KOMA_WINDOWS_RUNNER"))
        return RunChild({"wine", runner, WindowsPath(folder)}, deadline);
    return RunChild({KOMA_CATALOGUE_RUNNER, folder}, deadline);
}

// The boxes among the runner's lines, without the screens it reached.
std::vector<std::string> boxesIn(const std::vector<std::string>& output) {
    std::vector<std::string> result;
    for (const std::string& line : output)
        if (!line.starts_with("> "))
            result.push_back(line);
    return result;
}

// The runner ended by itself, with status 0.
void expectEndedByItself(const ChildRun& run) {
    ASSERT_FALSE(run.hung) << "still running after 60 s\n" << run.err;
    ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status) << "\n"
                                       << run.err;
    EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
}

// The catalogue folder, for the rows to damage; names are below the folder,
// in the file system's bytes.
class Folder {
public:
    explicit Folder(std::filesystem::path root) : root_(std::move(root)) {}

    std::string path(const std::string& name) const { return (root_ / name).string(); }
    void write(const std::string& name, std::string_view bytes) const {
        std::filesystem::create_directories((root_ / name).parent_path());
        std::ofstream(root_ / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void remove(const std::string& name) const { std::filesystem::remove_all(root_ / name); }
    void folderInstead(const std::string& name) const {
        remove(name);
        std::filesystem::create_directory(root_ / name);
    }
    void fifoInstead(const std::string& name) const {
        remove(name);
        if (mkfifo(path(name).c_str(), 0644) != 0)
            throw std::runtime_error("mkfifo failed");
    }
    // The file stays, and no one but root may read it.
    void noPermissionOn(const std::string& name) const {
        std::filesystem::permissions(root_ / name, std::filesystem::perms::none);
    }
    // A link to itself: it exists but cannot be read.
    void linkLoopInstead(const std::string& name) const {
        remove(name);
        std::filesystem::create_symlink(path(name), root_ / name);
    }
    // A file of `size` bytes that takes no disk: all of it a hole.
    void sparseInstead(const std::string& name, off_t size) const {
        remove(name);
        const int file = open(path(name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const bool sized = file >= 0 && ftruncate(file, size) == 0;
        if (file >= 0)
            close(file);
        if (!sized)
            throw std::runtime_error("cannot make a sparse file");
    }
    // Replaces `from` with `to` in the settings file, which must hold it.
    void editSettings(const std::string& from, const std::string& to) const {
        std::ifstream in(root_ / "Koma.ini", std::ios::binary);
        std::string settings((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = settings.find(from);
        if (at == std::string::npos)
            throw std::runtime_error("no " + from + " in the settings");
        write("Koma.ini", settings.replace(at, from.size(), to));
    }

private:
    std::filesystem::path root_;
};

const char* const goodSettings = "[Application]\r\nTitle=漫画見本\r\nMaxComicNum=3\r\n"
                                 "[FileName]\r\nData1=Data1.txt\r\nStory1=Story1.txt\r\n"
                                 "Data2=Data2.txt\r\nStory2=Story2.txt\r\n"
                                 "Data3=Data3.txt\r\nStory3=Story3.txt\r\n"
                                 "[Size]\r\nWidth=96\r\nHeight=134\r\n"
                                 "[Position]\r\nComic1_X=45\r\nComic1_Y=150\r\n"
                                 "Comic2_X=250\r\nComic2_Y=150\r\n"
                                 "Comic3_X=455\r\nComic3_Y=150\r\n";

// Three comics, every file in place. Data1.txt and Story1.txt are also what
// comics without settings read.
void writeGoodCatalogue(const Folder& folder) {
    writeThreeComics(
        [&](const std::string& name, std::string_view bytes) { folder.write(name, bytes); },
        {.settings = goodSettings,
         .text =
             [](const std::string& kind, int n) {
                 const std::string number = std::to_string(n);
                 return kind == "Data" ? "作品" + number + "\r\n全4頁\r\n"
                        : kind == "Story" ? "第" + number + "話の物語。\r\n続きは本で。\r\n"
                                          : std::string("書店でお求めください。\r\n");
             },
         .textFile = [](const std::string& kind,
                        int n) { return kind + std::to_string(n) + ".txt"; }});
}

// A GIF of `frames` images: the first of the whole size, then small ones,
// each the image block of a small GIF with the same colour table.
std::string manyFrameGif(int width, int height, int frames) {
    const std::string first = twoColourGif(width, height), small = twoColourGif(8, 8);
    // Header 6 bytes, screen descriptor 7, two colours 6; the file ends in ";".
    constexpr std::size_t imageStart = 19;
    if (small.at(imageStart) != ',' || small.back() != ';')
        throw std::runtime_error("unexpected GIF layout");
    const std::string image = small.substr(imageStart, small.size() - imageStart - 1);
    std::string gif = first.substr(0, first.size() - 1);
    for (int frame = 1; frame < frames; ++frame)
        gif += image;
    return gif + ";";
}

// The boxes, as the runner prints them; "{dir}" stands for the catalogue
// folder as a box shows it.
std::string cannotOpen(const std::string& name) {
    return "ﾌｧｲﾙ {dir}/" + name + " は開けません.";
}
const std::string memoLimit = "文字列の大きさが ﾒﾓ の制限を越えました.";
const std::string quitQuestion = "終了しますか？";

std::vector<std::string> boxes(std::initializer_list<std::pair<std::string, int>> shown) {
    std::vector<std::string> result;
    for (const auto& [text, times] : shown)
        result.insert(result.end(), static_cast<std::size_t>(times), text);
    result.push_back(quitQuestion);
    return result;
}

const std::vector<std::string> onlyTheQuitQuestion = boxes({});

// With six comics, as the settings' defaults give, comics 4 to 6 have no
// pictures (silently) and no purchase texts, which the buy button reports.
const std::vector<std::string> sixComicsOfThree = boxes({{cannotOpen("Data/Buy04.txt"), 1},
                                                         {cannotOpen("Data/Buy05.txt"), 1},
                                                         {cannotOpen("Data/Buy06.txt"), 1}});

// How often the visit reads a comic's files: opening each comic from the
// selection screen, then the comic arrows from comic 1 to 3 and back. The
// title, page 1 and the texts of comic 1 and 2 are read three times, of
// comic 3 twice; the other pages and the purchase text once.
struct DamagedCatalogue {
    std::string name;
    std::function<void(const Folder&)> damage;
    std::vector<std::string> boxes;
    std::string folder = "koma"; // the catalogue's folder name, in bytes
    bool onWindows = true;       // whether a Windows folder can hold such damage
    bool forRoot = true;         // whether the damage holds for root, who reads every file
    // When set, the run shows its first box and then exactly the screens and
    // boxes of the good catalogue damaged this way instead, comic 1 opening
    // at page 1 among them.
    std::function<void(const Folder&)> sameAs;
};

std::vector<DamagedCatalogue> damagedCatalogues() {
    std::vector<DamagedCatalogue> rows = {
        // The settings.
        {"NoSettingsFile", [](const Folder& f) { f.remove("Koma.ini"); }, sixComicsOfThree},
        {"SettingsInUtf8", [](const Folder& f) { f.write("Koma.ini", goodSettings); },
         onlyTheQuitQuestion},
        {"SettingsWithUtf8Mark", // hides [Application]: its keys give the defaults
         [](const Folder& f) { f.write("Koma.ini", std::string("\xEF\xBB\xBF") + goodSettings); },
         sixComicsOfThree},
        {"SettingsWithNulBytes",
         [](const Folder& f) {
             f.editSettings("Title=", std::string("Title=\0\0", 8));
             f.editSettings("[Size]", std::string("\0\r\n[Size]\0", 10));
         },
         onlyTheQuitQuestion},
        {"MaxComicNumMinusOne",
         [](const Folder& f) { f.editSettings("MaxComicNum=3", "MaxComicNum=-1"); },
         onlyTheQuitQuestion},
        {"MaxComicNumZero",
         [](const Folder& f) { f.editSettings("MaxComicNum=3", "MaxComicNum=0"); },
         onlyTheQuitQuestion},
        {"MaxComicNum999",
         [](const Folder& f) { f.editSettings("MaxComicNum=3", "MaxComicNum=999"); },
         sixComicsOfThree},
        {"MaxComicNumNotANumber",
         [](const Folder& f) { f.editSettings("MaxComicNum=3", "MaxComicNum=three"); },
         sixComicsOfThree},
        {"ThumbnailSizeZero",
         [](const Folder& f) { f.editSettings("Width=96\r\nHeight=134", "Width=0\r\nHeight=0"); },
         onlyTheQuitQuestion},
        {"ThumbnailSizeHuge",
         [](const Folder& f) {
             f.editSettings("Width=96\r\nHeight=134", "Width=1000000\r\nHeight=1000000");
         },
         onlyTheQuitQuestion},
        {"ThumbnailPositionsNegative",
         [](const Folder& f) {
             f.editSettings("Comic1_X=45\r\nComic1_Y=150", "Comic1_X=-50\r\nComic1_Y=-1000000");
         },
         onlyTheQuitQuestion},
        // The data folder.
        {"NoDataFolder", [](const Folder& f) { f.remove("Data"); },
         boxes({{cannotOpen("Data/Data1.txt"), 1},
                {cannotOpen("Data/Data2.txt"), 1},
                {cannotOpen("Data/Data3.txt"), 1}})},
        {"PageOf1000Frames",
         [](const Folder& f) { f.write("Data/C0202.gif", manyFrameGif(296, 420, 1000)); },
         onlyTheQuitQuestion},
        {"FolderAsPicture", [](const Folder& f) { f.folderInstead("Data/C0202.gif"); },
         onlyTheQuitQuestion},
        {"FolderAsText", [](const Folder& f) { f.folderInstead("Data/Data2.txt"); },
         boxes({{cannotOpen("Data/Data2.txt"), 3}})},
        {"FifoAsPage", [](const Folder& f) { f.fifoInstead("Data/C0202.gif"); },
         boxes({{cannotOpen("Data/C0202.gif"), 1}}), "koma", false},
        // Comic 1 never shows: the comic arrows start from comic 2.
        {"LinkLoopAsFirstPage", [](const Folder& f) { f.linkLoopInstead("Data/C0101.gif"); },
         boxes({{cannotOpen("Data/C0101.gif"), 2}})},
        {"FifoAsStory", [](const Folder& f) { f.fifoInstead("Data/Story2.txt"); },
         boxes({{cannotOpen("Data/Story2.txt"), 3}}), "koma", false},
        {"LinkLoopAsData", [](const Folder& f) { f.linkLoopInstead("Data/Data3.txt"); },
         boxes({{cannotOpen("Data/Data3.txt"), 2}})},
        {"FifoAsPurchaseText", [](const Folder& f) { f.fifoInstead("Data/Buy01.txt"); },
         boxes({{cannotOpen("Data/Buy01.txt"), 1}}), "koma", false},
        {"MissingData", [](const Folder& f) { f.remove("Data/Data2.txt"); },
         boxes({{cannotOpen("Data/Data2.txt"), 3}})},
        {"MissingStory", [](const Folder& f) { f.remove("Data/Story3.txt"); },
         boxes({{cannotOpen("Data/Story3.txt"), 2}})},
        {"MissingPurchaseText", [](const Folder& f) { f.remove("Data/Buy02.txt"); },
         boxes({{cannotOpen("Data/Buy02.txt"), 1}})},
        {"InvalidShiftJisText",
         [](const Folder& f) {
             f.write("Data/Data1.txt", "\x81\r\n\xFF\xFE\xA0\x80 \x82\x7F\x85");
         },
         onlyTheQuitQuestion},
        {"NulBytesInText",
         [](const Folder& f) { f.write("Data/Story2.txt", std::string("a\0b\r\n\0\0\r\n\0", 10)); },
         onlyTheQuitQuestion},
        {"StoryOf65535Bytes",
         [](const Folder& f) {
             std::string story;
             while (story.size() < 65535)
                 story += fromUtf8("吾輩は猫である。名前はまだ無い。\r\n");
             story.resize(65535 - 2);
             f.write("Data/Story1.txt", story + "\r\n");
         },
         onlyTheQuitQuestion},
        {"DataOf65536Bytes",
         [](const Folder& f) { f.write("Data/Data2.txt", std::string(65536, 'x')); },
         boxes({{memoLimit, 3}})},
        {"PurchaseTextOf65536Bytes",
         [](const Folder& f) { f.write("Data/Buy03.txt", std::string(65536, 'x')); },
         boxes({{memoLimit, 1}})},
        {"SparseDataOf400MB",
         [](const Folder& f) { f.sparseInstead("Data/Data1.txt", off_t{400} << 20); },
         boxes({{memoLimit, 2}})},
        // Pictures beyond the size limit are no pictures; a 600 dpi A4 page shows.
        {"Opening16384Square",
         [](const Folder& f) { f.write("Data/Shl00.gif", oneColourGif(16384, 16384)); },
         onlyTheQuitQuestion},
        {"Page16384Square",
         [](const Folder& f) { f.write("Data/C0101.gif", oneColourGif(16384, 16384)); },
         onlyTheQuitQuestion},
        {"Page65535Square",
         [](const Folder& f) { f.write("Data/C0202.gif", oneColourGif(65535, 65535)); },
         onlyTheQuitQuestion},
        {"PageA4At600Dpi",
         [](const Folder& f) { f.write("Data/C0102.gif", oneColourGif(4960, 7016)); },
         onlyTheQuitQuestion},
        // Folders of any name; the boxes name them readably.
        {"JapaneseFolderName", [](const Folder&) {}, onlyTheQuitQuestion, "漫画 サンプル"},
        {"JapaneseFolderNameMissingData", [](const Folder& f) { f.remove("Data/Data2.txt"); },
         boxes({{cannotOpen("Data/Data2.txt"), 3}}), "漫画 サンプル"},
        {"NotUtf8FolderName", [](const Folder& f) { f.remove("Data/Data2.txt"); },
         boxes({{cannotOpen("Data/Data2.txt"), 3}}), "\xFF\xFE\x81\\", false},
    };

    // Every picture of the screens and of comic 2, missing or unusable: no
    // picture and no box.
    const struct {
        const char* name;
        std::function<void(const Folder&, const std::string&)> damage;
    } pictureFaults[] = {
        {"Missing", [](const Folder& f, const std::string& name) { f.remove(name); }},
        {"Empty", [](const Folder& f, const std::string& name) { f.write(name, ""); }},
        {"Truncated",
         [](const Folder& f, const std::string& name) {
             const std::string gif = twoColourGif(296, 420);
             f.write(name, gif.substr(0, gif.size() / 2));
         }},
        {"NotGif",
         [](const Folder& f, const std::string& name) { f.write(name, "\x89PNG\r\n\x1A\n"); }},
    };
    const struct {
        const char* name;
        const char* file;
    } pictures[] = {
        {"Opening", "Data/Shl00.gif"},
        {"ViewerBackground", "Data/Shl01.gif"},
        {"SelectionBackground", "Data/Shl02.gif"},
        {"Thumbnail", "Data/Ph02.gif"},
        {"Title", "Data/Title02.gif"},
        {"FirstPage", "Data/C0201.gif"},
        {"LastPage", "Data/C0204.gif"},
    };
    for (const auto& fault : pictureFaults)
        for (const auto& picture : pictures) {
            rows.push_back({std::string(fault.name) + picture.name,
                            [damage = fault.damage, file = std::string(picture.file)](
                                const Folder& f) { damage(f, file); },
                            onlyTheQuitQuestion});
        }

    // The screens' fixed pictures there but unreadable: one box at start,
    // then the viewer goes on as without the picture.
    const struct {
        const char* name;
        std::function<void(const Folder&, const std::string&)> damage;
        bool onWindows;
        bool forRoot;
    } unreadable[] = {
        {"Fifo", [](const Folder& f, const std::string& name) { f.fifoInstead(name); }, false,
         true},
        {"LinkLoop", [](const Folder& f, const std::string& name) { f.linkLoopInstead(name); },
         true, true},
        {"NoPermission", [](const Folder& f, const std::string& name) { f.noPermissionOn(name); },
         true, false},
    };
    for (const auto& fault : unreadable)
        for (const auto& picture : std::span(pictures).first(3)) {
            const std::string file = picture.file;
            rows.push_back(
                {.name = std::string(fault.name) + picture.name,
                 .damage = [damage = fault.damage, file](const Folder& f) { damage(f, file); },
                 .boxes = boxes({{cannotOpen(file), 1}}),
                 .onWindows = fault.onWindows,
                 .forRoot = fault.forRoot,
                 .sameAs = [file](const Folder& f) { f.remove(file); }});
        }
    return rows;
}

void PrintTo(const DamagedCatalogue& row, std::ostream* out) {
    *out << row.name;
}

class DamagedCatalogueRun : public testing::TestWithParam<DamagedCatalogue> {};

TEST_P(DamagedCatalogueRun, ShowsTheDocumentedBoxesAndEndsWithinTheMemoryBound) {
    const DamagedCatalogue& row = GetParam();
    if (WindowsProgram("KOMA_WINDOWS_RUNNER") && !row.onWindows)
        GTEST_SKIP() << "Windows has no pipes in folders and no names that are no text";
    if (!row.forRoot && geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its permissions";
    TempDir dir;
    const Folder folder(dir.path() / row.folder);
    writeGoodCatalogue(folder);
    row.damage(folder);

    const std::string path = (dir.path() / row.folder).string();
    const ChildRun run = runCatalogue(path, std::chrono::seconds(60));
    ASSERT_NO_FATAL_FAILURE(expectEndedByItself(run));

    std::vector<std::string> expected;
    for (std::string text : row.boxes) {
        if (const std::size_t at = text.find("{dir}"); at != std::string::npos) {
            if (WindowsProgram("KOMA_WINDOWS_RUNNER")) {
                std::replace(text.begin(), text.end(), '/', '\\');
                text.replace(at, 5, WindowsPath(path));
            } else {
                text.replace(at, 5, validUtf8(path));
            }
        }
        expected.push_back(text);
    }
    EXPECT_EQ(boxesIn(Lines(run.out)), expected);
    RecordProperty("peak_kib", std::to_string(run.peakKilobytes));
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's shadow memory and quarantine make the peak meaningless.
    EXPECT_LT(run.peakKilobytes, 256 * 1024) << "peak resident memory in KiB";
#endif

    if (row.sameAs) {
        TempDir otherDir;
        const Folder other(otherDir.path() / row.folder);
        writeGoodCatalogue(other);
        row.sameAs(other);
        const ChildRun reference =
            runCatalogue((otherDir.path() / row.folder).string(), std::chrono::seconds(60));
        ASSERT_NO_FATAL_FAILURE(expectEndedByItself(reference));
        std::vector<std::string> shown = {expected.front()};
        for (const std::string& line : Lines(reference.out))
            shown.push_back(line);
        EXPECT_EQ(Lines(run.out), shown) << "the box, then what the other catalogue shows";
        const std::vector<std::string> output = Lines(run.out);
        const auto comic = std::find_if(output.begin(), output.end(), [](const std::string& line) {
            return line.starts_with("> comic ");
        });
        ASSERT_NE(comic, output.end()) << "no comic opened";
        EXPECT_TRUE(comic->starts_with("> comic 1/3 page 1: C0101.gif 296x420 at "))
            << "the first comic opened: " << *comic;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedCatalogueRun, testing::ValuesIn(damagedCatalogues()),
                         CaseName());

} // namespace
