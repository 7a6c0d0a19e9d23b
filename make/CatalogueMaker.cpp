/*
 * Turns a source folder into a catalogue folder in two phases, so that the output is not touched
 * until the whole source has been read without an error. MakeCatalogue rules out an output that
 * contains the source; MakeCatalogueFiles then reads the manifest, builds the settings with
 * MakeSettings, lists the pictures as jobs, converts the texts and has makePictures fill the jobs.
 * A mistake in a title, text or picture goes into the shared TCheckReport and the work goes on; a
 * rise in its error count empties the result at the end. WriteCatalogue builds a sibling folder
 * and swaps it in by renaming.
 */
#include "CatalogueMaker.h"

#include "CheckReport.h"
#include "CodePage.h"
#include "FileSystem.h"
#include "IniFile.h"
#include "Koma.h"
#include "PictureMaking.h"
#include "Texts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What a catalogue folder holds, and a portable one beside it.
constexpr const char* ReplacedNames[] = {
    "Koma.ini", "Data", "koma", "koma.exe", "qt.conf", "lib", "README-fonts.txt"};

// A source text larger than this cannot fit the text box in any code page.
constexpr std::size_t SourceTextLimit = std::size_t{1} << 20;

// The name stays relative: WriteCatalogue joins it to the new folder, where Data is the one
// subfolder it creates.
std::string dataName(const std::string& name) {
    return "Data/" + name;
}

// At least two digits: 7 gives "07", 12 gives "12" and 100 stays "100". The settings and the files
// take their numbers from here, so both sides agree.
std::string number(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The manifest names files in UTF-8; the file system takes them as they are.
fs::path sourcePath(const std::string& source, const std::string& file) {
    return fs::path(source) / fs::path(file);
}

// Added as an Error, the severity that MakeSettings and MakeCatalogueFiles count to decide whether
// their result is kept.
void manifestError(TCheckReport& report, const TManifestPlace& place, const char* kind,
                   const std::string& message) {
    report.Add({TSeverity::Error, kind, ManifestName, place.Line, place.Column, message});
}

// Whether the source has `file` as a file; if not, an error at the place that
// names it.
bool isSourceFile(const fs::path& path, const std::string& file, const TManifestPlace& place,
                  TCheckReport& report) {
    // The checks take an error code instead of throwing: a path that cannot even be examined
    // counts as missing and becomes a message at its place, and the other files still get their
    // turn.
    std::error_code error;
    if (!fs::exists(path, error)) {
        manifestError(report, place, "make.missing-file", "ファイル「" + file + "」がありません");
        return false;
    }
    // Links are followed, so a link to a regular file passes; a folder or a device does not.
    if (!fs::is_regular_file(path, error)) {
        manifestError(report, place, "make.not-a-file", "「" + file + "」はファイルではありません");
        return false;
    }
    return true;
}

// The file's bytes, or an error at the place that names it.
std::optional<std::string> readSource(const std::string& source, const std::string& file,
                                      const TManifestPlace& place, TCheckReport& report) {
    const fs::path path = sourcePath(source, file);
    if (!isSourceFile(path, file, place, report))
        return std::nullopt;
    // Asking for one byte over the limit tells the sizes apart: a text of exactly 1,048,576 bytes
    // is kept, while a longer one shows by the extra byte without being asked for whole.
    const FileContents contents = ReadFileHead(path.string(), SourceTextLimit + 1);
    if (contents.Status != FileStatus::Read) {
        manifestError(report, place, "make.unreadable", "ファイル「" + file + "」を読めません");
        return std::nullopt;
    }
    if (contents.Bytes.size() > SourceTextLimit) {
        manifestError(report, place, "make.text-too-large",
                      "テキスト「" + file + "」は 1 MiB を超え、テキスト欄に入りません");
        return std::nullopt;
    }
    return contents.Bytes;
}

// One picture to make. Source points into the manifest, which must outlive the job. After
// makePictures a job has either Made or Error; a Failure has been rethrown by then.
struct TPictureJob {
    const TPictureSource* Source;
    std::string Name; // Data/…
    int Width, Height;
    std::optional<TMadePicture> Made;
    // The message of a TPictureError: a fault of this one picture, which MakeCatalogueFiles
    // reports at its place in the manifest.
    std::string Error;
    // Any other exception, kept to be rethrown on the calling thread because it is not the
    // picture's fault and ends the whole run.
    std::exception_ptr Failure;
};

// The pictures already right are taken and the rest made GIFs read back on
// this thread, the bitmaps' thread; only the reductions run on several.
void makePictures(std::vector<TPictureJob>& jobs, const std::string& source, unsigned threads) {
    // These point into `jobs`, so the vector must not grow or move until this method returns.
    std::vector<TPictureJob*> reduce;
    for (TPictureJob& job : jobs) {
        const std::string path = sourcePath(source, job.Source->File).string();
        if (std::optional<std::string> gif = UnchangedGif(path, job.Width, job.Height))
            job.Made = TMadePicture{std::move(*gif), true, std::numeric_limits<double>::infinity()};
        else
            reduce.push_back(&job);
    }
    // One slot for each job, sized before the threads start: a worker writes only the slots whose
    // index it drew, so no lock is needed.
    std::vector<std::optional<TReducedPicture>> reduced(reduce.size());
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        // The increment returns the old value in one atomic step, so no two workers draw the same
        // index. Each worker ends on its first index past the end.
        for (std::size_t i; (i = next++) < reduce.size();) {
            TPictureJob& job = *reduce[i];
            // An exception that left a pool thread's function would end the program, so both kinds
            // are stored in the job instead.
            try {
                reduced[i] = ReducePicture(sourcePath(source, job.Source->File).string(),
                                           *job.Source, job.Width, job.Height);
            } catch (const TPictureError& error) {
                job.Error = error.what();
            } catch (...) {
                job.Failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1.
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // The calling thread works too, so one thread fewer is started: 4 threads and 10 pictures
    // start 3, while a single picture or none starts no thread.
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < std::min<std::size_t>(threads, reduce.size()); ++t)
        pool.emplace_back(work);
    work();
    // Destroying the jthreads joins them. Before this the workers may still be writing to
    // `reduced` and the jobs, which the loop below reads.
    pool.clear();
    // Goes in the order of the jobs, not in the order they finished, so with several failures the
    // first in the list is the one thrown, whatever the number of threads.
    for (std::size_t i = 0; i < reduce.size(); ++i) {
        TPictureJob& job = *reduce[i];
        if (job.Failure)
            std::rethrow_exception(job.Failure);
        if (reduced[i]) {
            // Measured before the next line moves the GIF out of the reduced picture.
            const double psnr = ShownPsnr(*reduced[i], job.Width, job.Height);
            job.Made = TMadePicture{std::move(reduced[i]->Gif), false, psnr};
        }
    }
}

// One decimal: 38.27 gives "38.3". MakeCatalogueFiles words an infinite PSNR separately and does
// not print it through here.
std::string qualityText(double psnr) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", psnr);
    return buffer;
}

// `utf8` as a setting's value in Shift-JIS, quoted where the settings read
// would change it; nullopt, with an error at `place`, where the read cannot
// keep it as written. `what` names the value in the error.
std::optional<std::string> settingValue(const std::string& utf8, const char* what,
                                        const TManifestPlace& place, TCheckReport& report) {
    const std::string sjis = fromUtf8(utf8);
    if (const std::optional<TUnconvertible> bad = FirstUnconvertible(utf8)) {
        manifestError(report, place, "make.title", what + ("の" + bad->Message));
        return std::nullopt;
    }
    // The settings hold one value a line: a break would cut the value short and turn its remainder
    // into a line of its own.
    if (utf8.find_first_of("\r\n") != std::string::npos) {
        manifestError(report, place, "make.title", what + std::string("に改行があります"));
        return std::nullopt;
    }
    // Counted in Shift-JIS bytes, not characters: 511 kanji take 1,022 bytes and pass, 512 take
    // 1,024 and do not. The quotes added below are not counted, since the read removes them.
    if (sjis.size() > ProfileValueLimit) {
        manifestError(report, place, "make.title",
                      what + ("が Shift-JIS で " + std::to_string(sjis.size()) +
                              " バイトあり、設定の読み取りで 1,023 バイトに切られます"));
        return std::nullopt;
    }
    // Blanks at the ends are trimmed and a pair of quotes removed by the
    // read: a pair of quotes of its own keeps such a value as it is.
    const bool quote =
        !sjis.empty() && (std::string(" \t\v").find(sjis.front()) != std::string::npos ||
                          std::string(" \t\v").find(sjis.back()) != std::string::npos ||
                          (sjis.size() >= 2 && (sjis.front() == '"' || sjis.front() == '\'') &&
                           sjis.back() == sjis.front()));
    // A title written "A" with its quotes becomes ""A"", of which the read removes the outer pair.
    // An empty value stays bare, and a lone quote mark is no pair. Looking at the last byte is
    // sound in Shift-JIS, whose second bytes start at 0x40, above blanks and quotes.
    return quote ? "\"" + sjis + "\"" : sjis;
}

} // namespace

std::string MakeSettings(const TManifest& manifest, TCheckReport& report) {
    // The report may already hold errors, for example from ReadManifest, so only those added from
    // here on empty the result.
    const int before = report.Count(TSeverity::Error);
    std::string ini = "[" + std::string(Settings::Title.Section) + "]\n";
    if (manifest.Title)
        if (const std::optional<std::string> title =
                settingValue(*manifest.Title, "題名", manifest.TitlePlace, report))
            ini += std::string(Settings::Title.Prefix) + "=" + *title + "\n";
    const int count = static_cast<int>(manifest.Comics.size());
    ini += std::string(Settings::MaxComicNum.Prefix) + "=" + std::to_string(count) + "\n\n[" +
           Settings::DataFile.Section + "]\n";
    // These are the names under which MakeCatalogueFiles stores the texts, Data03.txt and
    // Story03.txt for the third comic; the two must change together.
    for (int n = 1; n <= count; ++n)
        ini += Settings::DataFile.Name(n) + "=Data" + number(n) + ".txt\n" +
               Settings::StoryFile.Name(n) + "=Story" + number(n) + ".txt\n";
    // The grid needs a size even where the manifest gives none, so the defaults stand in here;
    // only a size the manifest gives is written out.
    const int width = manifest.ThumbnailWidth.value_or(Settings::ThumbnailWidth.NumberDefault);
    const int height = manifest.ThumbnailHeight.value_or(Settings::ThumbnailHeight.NumberDefault);
    if (manifest.ThumbnailWidth || manifest.ThumbnailHeight) {
        ini += "\n[" + std::string(Settings::ThumbnailWidth.Section) + "]\n";
        if (manifest.ThumbnailWidth)
            ini += Settings::ThumbnailWidth.Name() + "=" + std::to_string(width) + "\n";
        if (manifest.ThumbnailHeight)
            ini += Settings::ThumbnailHeight.Name() + "=" + std::to_string(height) + "\n";
    }
    ini += "\n[" + std::string(Settings::ThumbnailX.Section) + "]\n";
    // The grid: up to three a row, the gaps equal, above the quit button.
    // (A manifest without comics, an error of its own, still gets a row.)
    const int columns = std::clamp(count, 1, 3);
    // Division rounded up: 4 comics in 3 columns give (4 + 2) / 3 = 2 rows.
    const int rows = std::max((count + columns - 1) / columns, 1);
    // The free width is shared among the gaps between the columns and the two margins, hence one
    // more than the columns: 100 pixels left over with 3 columns make gaps of 25. What the
    // division drops stays at the right edge. The rows below work alike.
    const int gapX = (Places::ScreenWidth - columns * width) / (columns + 1);
    const int gapY = (Places::SelectionQuit.Top - rows * height) / (rows + 1);
    // The first comic's x decides for all: without it every comic goes on the grid, with it each
    // takes its own place, a missing x or y being 0. The count is tested first because front()
    // needs a comic.
    const bool grid = count > 0 && !manifest.Comics.front().X;
    if (grid &&
        (columns * width > Places::ScreenWidth || rows * height > Places::SelectionQuit.Top))
        manifestError(report, manifest.Comics.front().Place, "make.grid",
                      "サムネイル（" + std::to_string(width) + " × " + std::to_string(height) +
                          "）が " + std::to_string(columns) + " 列 " + std::to_string(rows) +
                          " 行の自動の並びに入りません。x と y で位置を書いてください");
    for (int n = 1; n <= count; ++n) {
        const TComicSource& comic = manifest.Comics[static_cast<std::size_t>(n - 1)];
        // Fills row by row: with 3 columns the fourth comic has column 0 and row 1.
        const int column = (n - 1) % columns, row = (n - 1) / columns;
        const int x = grid ? gapX + column * (width + gapX) : comic.X.value_or(0);
        const int y = grid ? gapY + row * (height + gapY) : comic.Y.value_or(0);
        ini += Settings::ThumbnailX.Name(n) + "=" + std::to_string(x) + "\n" +
               Settings::ThumbnailY.Name(n) + "=" + std::to_string(y) + "\n";
    }
    const auto spoken = [](const TComicSource& comic) { return comic.SpokenTitle.has_value(); };
    if (std::any_of(manifest.Comics.begin(), manifest.Comics.end(), spoken))
        ini += "\n[" + std::string(Settings::SpokenTitle.Section) + "]\n";
    for (int n = 1; n <= count; ++n) {
        const TComicSource& comic = manifest.Comics[static_cast<std::size_t>(n - 1)];
        if (comic.SpokenTitle)
            if (const std::optional<std::string> title = settingValue(
                    *comic.SpokenTitle, "読み上げる題名", comic.SpokenTitlePlace, report))
                ini += Settings::SpokenTitle.Name(n) + "=" + *title + "\n";
    }
    if (report.Count(TSeverity::Error) != before)
        return {};
    // Line ends are converted once, here, so the code above writes plain LF. No title can be
    // damaged by it: settingValue refuses line breaks, and no second byte of a Shift-JIS character
    // equals LF.
    std::string crlf;
    for (const char c : ini)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

TCatalogueFiles MakeCatalogueFiles(const std::string& source, TCheckReport& report,
                                   unsigned threads) {
    const int before = report.Count(TSeverity::Error);
    const FileContents text =
        ReadFileHead((fs::path(source) / ManifestName).string(), SourceTextLimit + 1);
    if (text.Status != FileStatus::Read || text.Bytes.size() > SourceTextLimit) {
        report.Add({TSeverity::Error, "make.no-manifest", ManifestName, 0, 0,
                    text.Status != FileStatus::Read ? "マニフェストがないか、読めません"
                                                    : "マニフェストが 1 MiB を超えています"});
        return {};
    }
    // A manifest with errors is still worked through, so that the mistakes in its pictures and
    // texts are told in the same run.
    const TManifest manifest = ReadManifest(text.Bytes, report);
    // Empty when the settings hold an error, but the count at the end then discards the whole
    // result, so the empty text never gets out.
    const std::string settings = MakeSettings(manifest, report);

    std::vector<TPictureJob> jobs;
    // Lists a job without making the picture yet. The job keeps the address of `given`, so it must
    // be called with a part of `manifest`, not with a temporary.
    const auto picture = [&](const TPictureSource& given, const std::string& name, int width,
                             int height) {
        if (given.File.empty())
            return; // the manifest's error says so
        if (isSourceFile(sourcePath(source, given.File), given.File, given.Place, report))
            jobs.push_back({&given, dataName(name), width, height, {}, {}, {}});
    };
    picture(manifest.Opening, OpeningPicture, Places::Opening.Width, Places::Opening.Height);
    picture(manifest.Viewer, ViewerPicture, Places::LeftPanel.Width, Places::LeftPanel.Height);
    picture(manifest.Shelf, SelectionPicture, Places::Shelf.Width, Places::Shelf.Height);
    const int thumbnailWidth =
        manifest.ThumbnailWidth.value_or(Settings::ThumbnailWidth.NumberDefault);
    const int thumbnailHeight =
        manifest.ThumbnailHeight.value_or(Settings::ThumbnailHeight.NumberDefault);
    // Kept apart until the pictures are done, so that the files come as settings, pictures, texts.
    TCatalogueFiles texts;
    for (std::size_t i = 0; i < manifest.Comics.size(); ++i) {
        const TComicSource& comic = manifest.Comics[i];
        const int n = static_cast<int>(i) + 1;
        picture(comic.Thumbnail, ThumbnailPicture(n), thumbnailWidth, thumbnailHeight);
        picture(comic.Title, TitlePicture(n), Places::Title.Width, Places::Title.Height);
        for (int p = 1; p <= PagesPerComic; ++p)
            picture(comic.Pages[static_cast<std::size_t>(p - 1)], PagePicture(n, p),
                    Places::Page.Width, Places::Page.Height);
        for (const auto& [given, name] : {std::pair{&comic.Data, "Data" + number(n) + ".txt"},
                                          std::pair{&comic.Story, "Story" + number(n) + ".txt"},
                                          std::pair{&comic.Buy, PurchaseText(n)}}) {
            if (given->File.empty())
                continue;
            if (const std::optional<std::string> bytes =
                    readSource(source, given->File, given->Place, report))
                if (std::optional<std::string> converted = ConvertText(given->File, *bytes, report))
                    texts.emplace_back(dataName(name), std::move(*converted));
        }
    }
    // Called once the list is complete, because it holds pointers to the jobs.
    makePictures(jobs, source, threads);
    TCatalogueFiles files;
    files.emplace_back("Koma.ini", settings);
    for (TPictureJob& job : jobs) {
        if (!job.Made) {
            manifestError(report, job.Source->Place, "make.unreadable-picture",
                          "画像「" + job.Source->File + "」: " + job.Error);
            continue;
        }
        // A picture taken unchanged lost nothing and gets no note. An infinite PSNR among the
        // reduced ones means no colour was lost; it is never below the limit, so it ends as a
        // note, not a warning.
        if (!job.Made->Unchanged) {
            const std::string quality =
                std::isinf(job.Made->Psnr)
                    ? "「" + job.Source->File + "」は 256 色以内で、色を減らさずに GIF にしました"
                    : "「" + job.Source->File + "」を 256 色にした画質は PSNR " +
                          qualityText(job.Made->Psnr) + " dB です";
            if (job.Made->Psnr < LowQualityPsnr)
                report.Add({TSeverity::Warning, "make.low-quality", job.Name, 0, 0,
                            quality + "（" + qualityText(LowQualityPsnr) +
                                " dB 未満: 色の減り方が目立ちます）"});
            else
                report.Add({TSeverity::Note, "make.quality", job.Name, 0, 0, quality});
        }
        files.emplace_back(job.Name, std::move(job.Made->Gif));
    }
    for (auto& file : texts)
        files.push_back(std::move(file));
    // Without an error the list holds at least Koma.ini, so an empty one always means an error;
    // MakeCatalogue relies on that.
    if (report.Count(TSeverity::Error) != before)
        return {};
    return files;
}

std::string WriteCatalogue(const TCatalogueFiles& files, const std::string& out,
                           const std::function<void(const fs::path&)>& finish) {
    const fs::path target = fs::absolute(out).lexically_normal();
    // A trailing slash leaves the file name empty, so /a/out/ is taken as /a/out; the sibling
    // names below need a real last part.
    const fs::path folder = target.has_filename() ? target : target.parent_path();
    std::error_code error;
    // symlink_status looks at the link itself and is_directory at its target: a link that leads
    // nowhere is refused as no folder.
    if (fs::exists(fs::symlink_status(folder, error)) && !fs::is_directory(folder, error))
        throw std::runtime_error("出力先 " + folder.string() + " はフォルダーではありません");
    // Everything in OUT goes: only a catalogue folder, or a portable one, is
    // replaced, never a folder of other files given by mistake.
    if (fs::is_directory(folder, error)) {
        fs::directory_iterator entries(folder, error);
        // An error while stepping ends the loop and is told after it. Only the top level is
        // compared with the list: an empty folder passes, and what lies inside Data is not looked
        // at.
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            const std::string name = entries->path().filename().string();
            if (std::find(std::begin(ReplacedNames), std::end(ReplacedNames), name) ==
                std::end(ReplacedNames))
                throw std::runtime_error("出力先 " + folder.string() + " には「" + name +
                                         "」があり、カタログのフォルダーではありません。"
                                         "新しいフォルダーを指定してください");
        }
        if (error)
            throw std::runtime_error("出力先 " + folder.string() + " を読めません（" +
                                     error.message() + "）");
    }
    // For /a/cat and process 42 the siblings are /a/.cat.koma-make-42 and the same with -old. The
    // process number keeps runs side by side apart, and the shared parent lets a rename do the
    // swap without copying.
    const std::string suffix = ".koma-make-" + std::to_string(getpid());
    const fs::path fresh = folder.parent_path() / ("." + folder.filename().string() + suffix);
    const fs::path old =
        folder.parent_path() / ("." + folder.filename().string() + suffix + "-old");
    // Files left under this name by an earlier process with the same number would otherwise mix
    // with the new ones.
    fs::remove_all(fresh, error);
    std::string leftOver;
    try {
        fs::create_directories(fresh / "Data");
        for (const auto& [name, bytes] : files) {
            std::ofstream file(fresh / name, std::ios::binary);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Closed before the test because buffered bytes may only be written now; a full disk
            // can show first at this point. A file that failed to open is caught by the same test.
            file.close();
            if (!file)
                throw std::runtime_error("ファイル " + (fresh / name).string() + " を書けません");
        }
        if (finish)
            finish(fresh);
        // The earlier folder is moved aside first, since a rename cannot replace a folder that
        // holds files. Nothing before this point changes it.
        const bool replace = fs::exists(folder);
        if (replace)
            fs::rename(folder, old);
        try {
            fs::rename(fresh, folder);
        } catch (...) {
            // The new folder did not get the name, so the earlier one takes it back before the
            // error goes on to the handlers below.
            if (replace)
                fs::rename(old, folder);
            throw;
        }
        // OUT is whole by now: an earlier one that will not go is only left
        // over, told as such.
        if (replace && (fs::remove_all(old, error), error))
            leftOver = "前の出力先を " + old.string() + " に残しました（" + error.message() + "）";
    } catch (const fs::filesystem_error& failure) {
        // Takes the file system's errors, one thrown by `finish` included, and rewords them as a
        // message naming the output. Other exceptions pass on unchanged below; both ways remove
        // the unfinished folder.
        fs::remove_all(fresh, error);
        throw std::runtime_error("出力先 " + folder.string() + " に書けません（" +
                                 failure.code().message() + "）");
    } catch (...) {
        fs::remove_all(fresh, error);
        throw;
    }
    return leftOver;
}

bool MakeCatalogue(const std::string& source, const std::string& out, TCheckReport& report,
                   const std::function<void(const fs::path&)>& finish, unsigned threads) {
    // Replacing OUT must never take the source with it.
    const auto canonical = [](const std::string& path, const char* what) {
        std::error_code error;
        // Made absolute first, since a relative name whose first part does not exist would stay
        // relative and never match the source. weakly_canonical then resolves links and accepts an
        // output that does not exist yet.
        fs::path result = fs::absolute(path, error);
        if (!error)
            result = fs::weakly_canonical(result, error);
        if (error)
            throw std::runtime_error(what + path + " をたどれません（" + error.message() + "）");
        return result;
    };
    const fs::path from = canonical(source, "素材フォルダー ");
    const fs::path to = canonical(out, "出力先 ");
    // Compares whole path parts, not characters: for the source /a/b/src the outputs /a/b and
    // /a/b/src run out without a difference and are refused, while /a/b/sr differs at its last
    // part. An output inside the source passes.
    const auto [mismatch, rest] = std::mismatch(to.begin(), to.end(), from.begin(), from.end());
    if (mismatch == to.end())
        throw std::runtime_error("出力先 " + to.string() + " は素材フォルダー " + from.string() +
                                 " を含みます");
    const TCatalogueFiles files = MakeCatalogueFiles(source, report, threads);
    if (files.empty())
        return false;
    const std::string leftOver = WriteCatalogue(files, out, finish);
    // A warning only: the new catalogue is in place, so the result is still true.
    if (!leftOver.empty())
        report.Add({TSeverity::Warning, "make.left-over", "", 0, 0, leftOver});
    return true;
}
