// The whole program measured: the real koma on its sample catalogue beside
// bare_viewer, a Qt 6 Widgets program that only shows GIF pictures, both on
// one private Xvfb (1800 x 1260 x 24, no window manager; 1800 x 600 under
// Wine).
//
//   app_bench [--pairs N] [--flips N] [--memory-runs N] [--smaps DIR] KOMA BARE_VIEWER
//   app_bench --windows [...] KOMA.EXE BARE_VIEWER.EXE EMPTY_WINDOW.EXE
//
// With --windows the three are Windows programs run under Wine, in the
// prefix WINEPREFIX, whose server is started once before measuring
// (wineserver -p): koma.exe, the bare Win32 viewer and a Win32 program that
// only opens a window of the same size, measured beside them for start-up
// and memory to say how much of each figure is Wine's. Windows places each
// window itself; its client area, which is all Wine shows of it without a
// window manager, is found on the screen by its process id at its first
// start, which is not counted.
//
// 1. Start-up, N pairs (koma, bare, koma, bare ...) after one pair not
//    counted: from just before fork() until the opening picture, Shl00.gif,
//    is on the screen at the window's place, every pixel.
// 2. Page flip, N flips each, alternated (koma, bare, koma, bare ...) so that
//    both meet the same moments of the machine: from the moment the button
//    release is sent to the moment the page area shows the next page, every
//    pixel. koma goes through its opening and selection screen to comic 1,
//    page 1, then leafs 1 → 4 → 1 … with its page arrows. bare_viewer, in a
//    window of the same size at the screen's left edge beside koma's, shows
//    the same page GIFs at the same place in its window and swaps page 1 and
//    2 at every click, decoding the file at the click as koma does. On
//    Linux the bare program's other ways of showing a picture (bare_viewer
//    --show) take their turns too, each in a window of its own around
//    koma's, so that the default is seen to be the fastest of them.
// 3. Peak memory (VmHWM): koma after the opening, the selection screen,
//    pages 1 to 4 of comic 1 and the buy panel; bare_viewer after the same
//    opening picture and pages 1 to 4, each decoded when it is clicked to.
//    With --smaps, /proc/PID/smaps of each at the end of each visit is kept
//    in DIR (koma-1.smaps, bare-1.smaps, ...), for the breakdown of what the
//    memory holds. Under Wine the process measured is the one whose window it is (Wine's
//    loader runs the Windows program in the process it was started as).
//
// The expected pixels are the GIFs of the catalogue beside KOMA, decoded by
// koma's own GIF loader. Exits with 1 and a message when a measurement
// cannot be made (a program does not start, a frame does not show within
// 10 s), with 2 on a wrong command line.
#include "IniFile.h"
#include "Pictures.h"
#include "Places.h"
#include "Processes.h"
#include "ScreenWatch.h"
#include "Settings.h"
#include "Stats.h"
#include "Wine.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr seconds patience(10);
// Quiet that counts as the program having finished drawing after a move, a
// press or a step.
constexpr milliseconds quietAfterInput(50);
constexpr milliseconds quietBeforeMeasure(100);

// Both windows are 600 x 420, centred on the screen, without a frame; for the
// page flips bare_viewer's stands at the left edge, beside koma's, at the
// same height. On Linux the screen is three windows high, so that the bare
// program's other ways of showing a picture have windows of their own
// around koma's for the flips; under Wine it is one.
constexpr int windowWidth = Places::ScreenWidth;
constexpr int windowHeight = Places::ScreenHeight;
constexpr int screenWidth = 3 * windowWidth;
constexpr int screenHeight = 3 * windowHeight;
constexpr int wineScreenHeight = 600;

// The bare program's ways of showing a picture other than its default
// (bare_viewer --show), measured beside it in the flips on Linux.
constexpr const char* bareAlternatives[] = {"screen-image", "label", "label-cached",
                                            "fill-repaint"};

// Where a window's client area starts on the screen.
struct Origin {
    int left, top;
    bool operator==(const Origin&) const = default;
};

// The programs measured: koma, the bare viewer and, under Wine, the program
// that only opens a window.
enum class Program { koma, bare, empty };
// The colour that program fills its window with.
constexpr std::uint32_t emptyWindowColor = 0x336699;

// Places in the windows (client coordinates), where the viewer's layout puts
// its controls.
constexpr TPlace nextPage = Places::NextPage;
constexpr TPlace previousPage = Places::PreviousPage;
constexpr TPlace buyButton = Places::Buy;
// Inside the open buy panel's text box, below the sample purchase texts.
constexpr TPlace buyTextBottom{Places::Page.Left + 6, 300, 260, 110};

struct Options {
    int pairs = 15;
    int flips = 60;
    int memoryRuns = 3;
    bool windows = false;
    std::string smaps; // a folder, with --smaps
    std::string koma;
    std::string bare;
    std::string empty; // with --windows only
};

// The catalogue's pictures as koma shows them.
struct Catalogue {
    std::filesystem::path data;
    Picture opening;      // Shl00.gif, over the whole viewer
    Picture selectionTop; // Shl02.gif above the thumbnails
    TPlace thumbnail1;    // where the settings put comic 1's thumbnail
    Picture thumbnail;    // Ph01.gif as its button shows it
    int pageLeft = 0;     // the page starts where Shl01.gif ends
    std::array<Picture, 4> pages;

    std::string path(const std::string& name) const { return (data / name).string(); }

    explicit Catalogue(const std::string& koma)
        : data(std::filesystem::path(koma).parent_path() / "Data") {
        if (!std::filesystem::is_directory(data))
            throw MeasureError{"no sample catalogue beside koma: " + data.string() +
                               " is not a folder"};
        // The executable's name with ".ini", found whatever its case, as the viewer finds it.
        const TIniFile settings(std::filesystem::path(koma).replace_extension(".ini").string());
        const auto number = [&](const TSettingKey& key, int n = 0) {
            return settings.ReadInteger(key.Section, key.Name(n), key.NumberDefault);
        };
        thumbnail1 = {number(Settings::ThumbnailX, 1), number(Settings::ThumbnailY, 1),
                      number(Settings::ThumbnailWidth), number(Settings::ThumbnailHeight)};
        opening = cropPicture(loadGifPicture(path("Shl00.gif")), 0, 0, windowWidth, windowHeight);
        selectionTop =
            cropPicture(loadGifPicture(path("Shl02.gif")), 0, 0, windowWidth, thumbnail1.Top);
        thumbnail = cropPicture(loadGifPicture(path("Ph01.gif")), 0, 0, thumbnail1.Width,
                                thumbnail1.Height);
        pageLeft = loadGifPicture(path("Shl01.gif")).width;
        for (int page = 1; page <= 4; ++page)
            pages[static_cast<std::size_t>(page - 1)] =
                loadGifPicture(path("C010" + std::to_string(page) + ".gif"));
        // A flip is seen by its new page, so neighbours must differ.
        for (std::size_t i = 0; i + 1 < pages.size(); ++i)
            if (pages[i] == pages[i + 1])
                throw MeasureError{"pages " + std::to_string(i + 1) + " and " +
                                   std::to_string(i + 2) + " of comic 1 are alike"};
    }
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

class Bench {
public:
    // `wine` runs the programs when they are Windows programs; null on Linux.
    Bench(const Options& options, const std::string& display, ScreenWatch& screen,
          const Catalogue& catalogue, const Wine* wine)
        : options_(options), display_(display), screen_(screen), catalogue_(catalogue),
          wine_(wine) {
        if (!wine_) {
            const Origin centred{(screen.width() - windowWidth) / 2,
                                 (screen.height() - windowHeight) / 2};
            komaAt_ = bareAt_ = centred;
        }
    }

    // The programs measured, in the order they take turns.
    std::vector<Program> programs() const {
        if (wine_)
            return {Program::koma, Program::bare, Program::empty};
        return {Program::koma, Program::bare};
    }

    // The milliseconds of each start, by program, after one round of starts
    // that is not counted.
    std::map<Program, std::vector<double>> startUp() {
        std::map<Program, std::vector<double>> times;
        for (const Program program : programs())
            startOnce(program);
        for (int round = 0; round < options_.pairs; ++round)
            for (const Program program : programs())
                times[program].push_back(startOnce(program));
        return times;
    }

    // The flips of koma and of the bare program, and, on Linux, of the bare
    // program's other ways of showing a picture, each in a window of its own.
    struct Flips {
        std::vector<double> koma;
        std::vector<double> bare;
        std::vector<std::pair<std::string, std::vector<double>>> alternatives;
    };

    Flips flips() {
        Flips times;
        Child koma = startKoma();
        toSelection(koma);
        toComic1(koma);
        const Origin komaAt = placeOf(Program::koma);
        const Origin beside{0, placeOf(Program::bare).top};
        Child bare = startBarePages(beside);
        // The alternatives' windows fill the screen's other places of a
        // window: right of koma's, then the row above.
        std::vector<Child> alternatives;
        std::vector<Origin> alternativesAt;
        if (!wine_) {
            const Origin places[] = {{2 * windowWidth, komaAt.top},
                                     {0, komaAt.top - windowHeight},
                                     {windowWidth, komaAt.top - windowHeight},
                                     {2 * windowWidth, komaAt.top - windowHeight}};
            static_assert(std::size(places) >= std::size(bareAlternatives));
            for (std::size_t i = 0; i < std::size(bareAlternatives); ++i) {
                alternatives.push_back(startBarePages(places[i], bareAlternatives[i]));
                alternativesAt.push_back(places[i]);
                times.alternatives.push_back({bareAlternatives[i], {}});
            }
        }
        int page = 1;
        int step = 1;
        for (int flip = 0; flip < options_.flips; ++flip) {
            if (page + step < 1 || page + step > 4)
                step = -step;
            page += step;
            times.koma.push_back(
                flipTo(koma, "koma", komaAt, step > 0 ? nextPage : previousPage, page));
            const int barePage = flip % 2 ? 1 : 2;
            times.bare.push_back(flipTo(bare, "bare_viewer", beside, nextPage, barePage));
            for (std::size_t i = 0; i < alternatives.size(); ++i)
                times.alternatives[i].second.push_back(
                    flipTo(alternatives[i], bareName(times.alternatives[i].first),
                           alternativesAt[i], nextPage, barePage));
        }
        return times;
    }

    // VmHWM in MiB after the opening, the selection screen, pages 1 to 4 and
    // the buy panel.
    std::array<double, 4> komaMemory() {
        std::array<double, 4> stages{};
        const Origin at = placeOf(Program::koma);
        Child koma = startKoma();
        stages[0] = peakMiB(koma, "koma");
        toSelection(koma);
        stages[1] = peakMiB(koma, "koma");
        toComic1(koma);
        for (int page = 2; page <= 4; ++page)
            flipTo(koma, "koma", at, nextPage, page);
        stages[2] = peakMiB(koma, "koma");
        click(koma, "koma", at, buyButton);
        const Expected buyPanel{place(
            at, buyTextBottom, solidPicture(buyTextBottom.Width, buyTextBottom.Height, 0xFFFFFF))};
        screen_.waitFor(buyPanel, "koma: the buy panel", patience, aliveCheck(koma, "koma"));
        stages[3] = peakMiB(koma, "koma");
        keepSmaps(koma, "koma");
        return stages;
    }

    // VmHWM in MiB after the same opening picture and pages 1 to 4, each
    // decoded when it is clicked to.
    double bareMemory() {
        clearScreen();
        std::vector<std::string> arguments{file(catalogue_.path("Shl00.gif")), "--left",
                                           std::to_string(catalogue_.pageLeft)};
        for (int page = 1; page <= 4; ++page)
            arguments.push_back(file(catalogue_.path("C010" + std::to_string(page) + ".gif")));
        const Origin at = placeOf(Program::bare);
        Child bare(command(Program::bare, arguments), display_);
        screen_.waitFor(opening(Program::bare, at), "bare_viewer: the opening picture", patience,
                        aliveCheck(bare, "bare_viewer"));
        for (int page = 1; page <= 4; ++page)
            flipTo(bare, "bare_viewer", at, nextPage, page);
        const double peak = peakMiB(bare, "bare_viewer");
        keepSmaps(bare, "bare");
        return peak;
    }

    // VmHWM in MiB of the program that only opens a window, once it shows.
    double emptyMemory() {
        clearScreen();
        Child empty(command(Program::empty, {}), display_);
        screen_.waitFor(opening(Program::empty, placeOf(Program::empty)),
                        "empty_window: its window", patience, aliveCheck(empty, "empty_window"));
        return peakMiB(empty, "empty_window");
    }

private:
    static Area place(Origin window, const TPlace& where, Picture picture) {
        return {window.left + where.Left, window.top + where.Top, std::move(picture)};
    }
    static Area place(Origin window, int x, int y, Picture picture) {
        return {window.left + x, window.top + y, std::move(picture)};
    }
    Expected page(Origin window, int number) const {
        return {place(window, catalogue_.pageLeft, 0,
                      catalogue_.pages[static_cast<std::size_t>(number - 1)])};
    }
    // What shows first in `program`'s window at `window`.
    Expected opening(Program program, Origin window) const {
        if (program == Program::empty)
            return {place(window, 0, 0, solidPicture(windowWidth, windowHeight, emptyWindowColor))};
        return {place(window, 0, 0, catalogue_.opening)};
    }

    static std::string nameOf(Program program) {
        return program == Program::koma   ? "koma"
               : program == Program::bare ? "bare_viewer"
                                          : "empty_window";
    }
    std::optional<Origin>& originOf(Program program) {
        return program == Program::koma ? komaAt_ : program == Program::bare ? bareAt_ : emptyAt_;
    }
    Origin placeOf(Program program) {
        const std::optional<Origin>& origin = originOf(program);
        if (!origin)
            throw MeasureError{nameOf(program) + ": where its window stands is not known yet"};
        return *origin;
    }

    // The command that starts `program` with `arguments`.
    std::vector<std::string> command(Program program,
                                     const std::vector<std::string>& arguments) const {
        const std::string& path = program == Program::koma   ? options_.koma
                                  : program == Program::bare ? options_.bare
                                                             : options_.empty;
        if (wine_)
            return wine_->command(path, arguments);
        std::vector<std::string> result{path};
        result.insert(result.end(), arguments.begin(), arguments.end());
        return result;
    }
    // A file's path as the programs read it.
    std::string file(const std::string& path) const {
        return wine_ ? Wine::windowsPath(path) : path;
    }

    static std::function<void()> aliveCheck(Child& program, const std::string& name) {
        return [&program, name] { program.checkRunning(name); };
    }

    // The screen as no program left it: no window, the root's background
    // painted afresh, the pointer in a corner away from the windows.
    void clearScreen() {
        const Clock::time_point deadline = Clock::now() + patience;
        while (screen_.hasMappedWindows()) {
            if (Clock::now() >= deadline)
                throw MeasureError{"a window stayed on the screen after its program was killed"};
            std::this_thread::sleep_for(milliseconds(5));
        }
        screen_.clear();
        screen_.moveTo(screen_.width() - 1, screen_.height() - 1);
    }

    // Where the client area of `program`'s window of 600 x 420 stands, found
    // by the process id the window gives. That the window is the process's
    // also shows that the process is the measured program, not a launcher.
    Origin locate(Child& program, const std::string& name) {
        const Clock::time_point deadline = Clock::now() + patience;
        for (;;) {
            for (const WindowPlace& window : screen_.windowsOf(program.pid()))
                if (window.width == windowWidth && window.height == windowHeight)
                    return {window.left, window.top};
            program.checkRunning(name);
            if (Clock::now() >= deadline)
                throw MeasureError{name + ": process " + std::to_string(program.pid()) +
                                   " showed no window of " + std::to_string(windowWidth) + "x" +
                                   std::to_string(windowHeight) + " within " +
                                   std::to_string(patience.count()) + " s"};
            std::this_thread::sleep_for(milliseconds(5));
        }
    }

    // One start: the milliseconds from fork() to the opening picture. The
    // first start of a program whose window's place is not known yet finds
    // it, and its time does not count.
    double startOnce(Program program) {
        clearScreen();
        std::optional<Origin>& origin = originOf(program);
        const std::string name = nameOf(program);
        if (origin && screen_.shows(opening(program, *origin)))
            throw MeasureError{"the opening picture is on the screen before the program starts"};
        Child child(program == Program::bare
                        ? command(program, {file(catalogue_.path("Shl00.gif"))})
                        : command(program, {}),
                    display_);
        if (!origin) {
            origin = locate(child, name);
            if (!screen_.shows(opening(program, *origin)))
                screen_.waitFor(opening(program, *origin), name + ": the opening picture", patience,
                                aliveCheck(child, name));
            return 0;
        }
        const Clock::time_point shown =
            screen_.waitFor(opening(program, *origin), name + ": the opening picture", patience,
                            aliveCheck(child, name));
        return millisecondsBetween(child.started(), shown);
    }

    Child startKoma() {
        clearScreen();
        Child koma(command(Program::koma, {}), display_);
        screen_.waitFor(opening(Program::koma, placeOf(Program::koma)), "koma: the opening picture",
                        patience, aliveCheck(koma, "koma"));
        return koma;
    }

    void toSelection(Child& koma) {
        const Origin at = placeOf(Program::koma);
        click(koma, "koma", at, {0, 0, windowWidth, windowHeight});
        screen_.waitFor({place(at, 0, 0, catalogue_.selectionTop),
                         place(at, catalogue_.thumbnail1, catalogue_.thumbnail)},
                        "koma: the selection screen", patience, aliveCheck(koma, "koma"));
    }

    void toComic1(Child& koma) {
        const Origin at = placeOf(Program::koma);
        click(koma, "koma", at, catalogue_.thumbnail1);
        screen_.waitFor(page(at, 1), "koma: page 1 of comic 1", patience, aliveCheck(koma, "koma"));
    }

    // What the messages call bare_viewer showing pictures its way `way`.
    static std::string bareName(const std::string& way) {
        return way.empty() ? "bare_viewer" : "bare_viewer --show " + way;
    }

    // bare_viewer with pages 1 and 2, its window at `window`, showing them
    // its way `way` (its default when empty).
    Child startBarePages(Origin window, const std::string& way = {}) {
        std::vector<std::string> arguments{"--at", std::to_string(window.left) + "," +
                                                       std::to_string(window.top)};
        if (!way.empty())
            arguments.insert(arguments.end(), {"--show", way});
        arguments.insert(arguments.end(),
                         {"--left", std::to_string(catalogue_.pageLeft),
                          file(catalogue_.path("C0101.gif")), file(catalogue_.path("C0102.gif"))});
        Child bare(command(Program::bare, arguments), display_);
        if (wine_) {
            const Origin found = locate(bare, "bare_viewer");
            if (found != window)
                throw MeasureError{"bare_viewer: its window is at " + std::to_string(found.left) +
                                   "," + std::to_string(found.top) + ", not where --at put it"};
        }
        screen_.waitFor(page(window, 1), bareName(way) + ": page 1", patience,
                        aliveCheck(bare, bareName(way)));
        return bare;
    }

    // Clicks the middle of `where` as a hand does: the pointer there first,
    // the press, then the release, each once the screen is quiet again.
    // Gives the moment the release was sent.
    Clock::time_point click(Child& program, const std::string& name, Origin window,
                            const TPlace& where) {
        const auto alive = aliveCheck(program, name);
        screen_.moveTo(window.left + where.CentreX(), window.top + where.CentreY());
        screen_.settle(quietAfterInput, patience, alive);
        screen_.pressButton();
        screen_.settle(quietAfterInput, patience, alive);
        return screen_.releaseButton();
    }

    // One flip: the milliseconds from the release on `button` to page
    // `number` on the screen.
    double flipTo(Child& program, const std::string& name, Origin window, const TPlace& button,
                  int number) {
        const Expected next = page(window, number);
        screen_.settle(quietAfterInput, patience, aliveCheck(program, name));
        if (screen_.shows(next))
            throw MeasureError{name + ": page " + std::to_string(number) +
                               " is on the screen before the click"};
        const Clock::time_point released = click(program, name, window, button);
        const Clock::time_point shown = screen_.waitFor(
            next, name + ": page " + std::to_string(number), patience, aliveCheck(program, name));
        return millisecondsBetween(released, shown);
    }

    double peakMiB(Child& program, const std::string& name) {
        screen_.settle(quietBeforeMeasure, patience, aliveCheck(program, name));
        if (wine_ && screen_.windowsOf(program.pid()).empty())
            throw MeasureError{name + ": process " + std::to_string(program.pid()) +
                               " has no window on the screen, so its memory is not the "
                               "program's"};
        return static_cast<double>(program.peakResidentKiB()) / 1024;
    }

    // With --smaps, the program's memory map as it stands, as DIR/NAME-N.smaps
    // for its Nth visit.
    void keepSmaps(const Child& program, const std::string& name) {
        if (options_.smaps.empty())
            return;
        std::filesystem::create_directories(options_.smaps);
        const std::filesystem::path to = std::filesystem::path(options_.smaps) /
                                         (name + "-" + std::to_string(++visits_[name]) + ".smaps");
        std::ifstream from("/proc/" + std::to_string(program.pid()) + "/smaps");
        std::ofstream out(to);
        if (!(out << from.rdbuf()))
            throw MeasureError{"cannot keep the memory map of " + name + " in " + to.string()};
    }

    const Options& options_;
    const std::string display_;
    ScreenWatch& screen_;
    const Catalogue& catalogue_;
    const Wine* wine_;
    // Where each program's window's client area stands when it starts; for
    // the page flips bare_viewer's is at the screen's left edge instead.
    std::optional<Origin> komaAt_;
    std::optional<Origin> bareAt_;
    std::optional<Origin> emptyAt_;
    std::map<std::string, int> visits_;
};

int usage() {
    std::cerr << "usage: app_bench [--pairs N] [--flips N] [--memory-runs N] [--smaps DIR] "
                 "KOMA BARE_VIEWER\n"
                 "       app_bench --windows [--pairs N] [--flips N] [--memory-runs N] "
                 "KOMA.EXE BARE_VIEWER.EXE EMPTY_WINDOW.EXE\n";
    return 2;
}

bool parse(int argc, char** argv, Options& options) {
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        int* count = argument == "--pairs"         ? &options.pairs
                     : argument == "--flips"       ? &options.flips
                     : argument == "--memory-runs" ? &options.memoryRuns
                                                   : nullptr;
        if (count) {
            if (i + 1 >= argc || (*count = std::atoi(argv[++i])) < 1)
                return false;
        } else if (argument == "--smaps") {
            if (i + 1 >= argc)
                return false;
            options.smaps = argv[++i];
        } else if (argument == "--windows") {
            options.windows = true;
        } else if (argument.starts_with("--")) {
            return false;
        } else {
            programs.push_back(std::filesystem::absolute(argument).string());
        }
    }
    if (programs.size() != (options.windows ? 3u : 2u))
        return false;
    options.koma = programs[0];
    options.bare = programs[1];
    if (options.windows)
        options.empty = programs[2];
    return true;
}

void run(const Options& options) {
    const std::string loadBefore = loadAverage();
    const Catalogue catalogue(options.koma);
    const Xvfb xvfb(screenWidth, options.windows ? wineScreenHeight : screenHeight);
    ScreenWatch screen(xvfb.display());
    // Made after the display and so gone before it: its server and the
    // prefix's own programs end while their display is still there.
    std::optional<Wine> wine;
    if (options.windows) {
        wine.emplace();
        wine->startServer();
    }
    Bench bench(options, xvfb.display(), screen, catalogue, wine ? &*wine : nullptr);

    std::cout << "koma: " << options.koma << "\nbare: " << options.bare << '\n';
    if (wine)
        std::cout << "empty: " << options.empty << '\n'
                  << wine->version() << ", prefix " << wine->prefix()
                  << "; its server started before measuring (wineserver -p) and every "
                     "program started once before the counted runs, so that no start-up "
                     "counted includes the server's or the prefix's own programs' start\n";
    std::cout << "Xvfb " << xvfb.display() << ", " << screen.width() << "x" << screen.height()
              << "x24; load average before: " << loadBefore << "\n\n"
              << std::flush;

    std::map<Program, std::vector<double>> starts = bench.startUp();
    printComparison(std::cout,
                    wine ? "Start-up, ms: fork() of wine to the opening picture whole on the "
                           "screen, in turns after one round not counted"
                         : "Start-up, ms: fork() to the opening picture whole on the screen, in "
                           "pairs after one not counted",
                    starts[Program::koma], starts[Program::bare]);
    if (wine)
        printShare(std::cout, "empty", starts[Program::empty], starts[Program::koma],
                   starts[Program::bare]);

    const Bench::Flips flips = bench.flips();
    std::cout << '\n';
    printComparison(std::cout,
                    "Page flip, ms: button release sent to the next page whole on the "
                    "screen, alternated",
                    flips.koma, flips.bare, 2);
    if (!flips.alternatives.empty())
        printAlternatives(std::cout,
                          "  the bare program's other ways of showing the page (--show), "
                          "alternated with the two above:",
                          flips.alternatives, flips.bare);

    std::vector<double> komaPeaks, barePeaks, emptyPeaks;
    std::array<std::vector<double>, 4> komaStages;
    for (int run = 0; run < options.memoryRuns; ++run) {
        const std::array<double, 4> stages = bench.komaMemory();
        for (std::size_t i = 0; i < stages.size(); ++i)
            komaStages[i].push_back(stages[i]);
        komaPeaks.push_back(stages.back());
        barePeaks.push_back(bench.bareMemory());
        if (wine)
            emptyPeaks.push_back(bench.emptyMemory());
    }
    std::cout << '\n';
    printComparison(std::cout,
                    "Peak memory, MiB (VmHWM): koma after the opening, the selection screen, "
                    "pages 1-4 and the buy panel; bare_viewer after the opening and pages 1-4",
                    komaPeaks, barePeaks);
    if (wine)
        printShare(std::cout, "empty", emptyPeaks, komaPeaks, barePeaks);
    char stagesLine[200];
    std::snprintf(stagesLine, sizeof stagesLine,
                  "  koma's peak by step (median): opening %.1f, selection %.1f, pages 1-4 %.1f, "
                  "buy panel %.1f",
                  summarize(komaStages[0]).median, summarize(komaStages[1]).median,
                  summarize(komaStages[2]).median, summarize(komaStages[3]).median);
    std::cout << stagesLine << "\n\nFrames found by the safety capture instead of damage: "
              << screen.polledFrames() << "\nLoad average after: " << loadAverage() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options))
        return usage();
    try {
        run(options);
    } catch (const MeasureError& error) {
        std::cout << std::flush;
        std::cerr << "app_bench: " << error.message << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cout << std::flush;
        std::cerr << "app_bench: " << error.what() << '\n';
        return 1;
    }
}
