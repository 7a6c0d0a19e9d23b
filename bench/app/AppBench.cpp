// The whole program measured: the real koma on its sample catalogue beside
// bare_viewer, a Qt 6 Widgets program that only shows GIF pictures, both on
// one private Xvfb (1800 x 600 x 24, no window manager).
//
//   app_bench [--pairs N] [--flips N] [--memory-runs N] KOMA BARE_VIEWER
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
//    2 at every click, decoding the file at the click as koma does.
// 3. Peak memory (VmHWM): koma after the opening, the selection screen,
//    pages 1 to 4 of comic 1 and the buy panel; bare_viewer after the same
//    opening picture and pages 1 to 4, each decoded when it is clicked to.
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

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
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
// page flips bare_viewer's stands at the left edge, beside koma's.
constexpr int windowWidth = Places::ScreenWidth;
constexpr int windowHeight = Places::ScreenHeight;
constexpr int screenWidth = 3 * windowWidth;
constexpr int screenHeight = 600;

// Where a window's client area starts on the screen.
struct Origin {
    int left, top;
};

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
    std::string koma;
    std::string bare;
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
    Bench(const Options& options, const std::string& display, ScreenWatch& screen,
          const Catalogue& catalogue)
        : options_(options), display_(display), screen_(screen),
          catalogue_(catalogue), centred_{(screen.width() - windowWidth) / 2,
                                          (screen.height() - windowHeight) / 2},
          beside_{0, centred_.top} {}

    void startUp(std::vector<double>& koma, std::vector<double>& bare) {
        startOnce(true);
        startOnce(false);
        for (int pair = 0; pair < options_.pairs; ++pair) {
            koma.push_back(startOnce(true));
            bare.push_back(startOnce(false));
        }
    }

    void flips(std::vector<double>& komaTimes, std::vector<double>& bareTimes) {
        Child koma = startKoma();
        toSelection(koma);
        toComic1(koma);
        Child bare = startBarePages(beside_);
        int page = 1;
        int step = 1;
        for (int flip = 0; flip < options_.flips; ++flip) {
            if (page + step < 1 || page + step > 4)
                step = -step;
            page += step;
            komaTimes.push_back(
                flipTo(koma, "koma", centred_, step > 0 ? nextPage : previousPage, page));
            bareTimes.push_back(flipTo(bare, "bare_viewer", beside_, nextPage, flip % 2 ? 1 : 2));
        }
    }

    // VmHWM in MiB after the opening, the selection screen, pages 1 to 4 and
    // the buy panel.
    std::array<double, 4> komaMemory() {
        std::array<double, 4> stages{};
        Child koma = startKoma();
        stages[0] = peakMiB(koma, "koma");
        toSelection(koma);
        stages[1] = peakMiB(koma, "koma");
        toComic1(koma);
        for (int page = 2; page <= 4; ++page)
            flipTo(koma, "koma", centred_, nextPage, page);
        stages[2] = peakMiB(koma, "koma");
        click(koma, "koma", centred_, buyButton);
        const Expected buyPanel{
            at(centred_, buyTextBottom,
               solidPicture(buyTextBottom.Width, buyTextBottom.Height, 0xFFFFFF))};
        screen_.waitFor(buyPanel, "koma: the buy panel", patience, aliveCheck(koma, "koma"));
        stages[3] = peakMiB(koma, "koma");
        return stages;
    }

    // VmHWM in MiB after the same opening picture and pages 1 to 4, each
    // decoded when it is clicked to.
    double bareMemory() {
        clearScreen();
        std::vector<std::string> command{options_.bare, catalogue_.path("Shl00.gif"), "--left",
                                         std::to_string(catalogue_.pageLeft)};
        for (int page = 1; page <= 4; ++page)
            command.push_back(catalogue_.path("C010" + std::to_string(page) + ".gif"));
        Child bare(command, display_);
        screen_.waitFor({at(centred_, 0, 0, catalogue_.opening)},
                        "bare_viewer: the opening picture", patience,
                        aliveCheck(bare, "bare_viewer"));
        for (int page = 1; page <= 4; ++page)
            flipTo(bare, "bare_viewer", centred_, nextPage, page);
        return peakMiB(bare, "bare_viewer");
    }

private:
    static Area at(Origin window, const TPlace& place, Picture picture) {
        return {window.left + place.Left, window.top + place.Top, std::move(picture)};
    }
    static Area at(Origin window, int x, int y, Picture picture) {
        return {window.left + x, window.top + y, std::move(picture)};
    }
    Expected page(Origin window, int number) const {
        return {at(window, catalogue_.pageLeft, 0,
                   catalogue_.pages[static_cast<std::size_t>(number - 1)])};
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

    // One start: the milliseconds from fork() to the opening picture.
    double startOnce(bool koma) {
        clearScreen();
        const Expected opening{at(centred_, 0, 0, catalogue_.opening)};
        if (screen_.shows(opening))
            throw MeasureError{"the opening picture is on the screen before the program starts"};
        const std::string name = koma ? "koma" : "bare_viewer";
        Child program(koma ? std::vector<std::string>{options_.koma}
                           : std::vector<std::string>{options_.bare, catalogue_.path("Shl00.gif")},
                      display_);
        const Clock::time_point shown = screen_.waitFor(opening, name + ": the opening picture",
                                                        patience, aliveCheck(program, name));
        return millisecondsBetween(program.started(), shown);
    }

    Child startKoma() {
        clearScreen();
        Child koma({options_.koma}, display_);
        screen_.waitFor({at(centred_, 0, 0, catalogue_.opening)}, "koma: the opening picture",
                        patience, aliveCheck(koma, "koma"));
        return koma;
    }

    void toSelection(Child& koma) {
        click(koma, "koma", centred_, {0, 0, windowWidth, windowHeight});
        screen_.waitFor({at(centred_, 0, 0, catalogue_.selectionTop),
                         at(centred_, catalogue_.thumbnail1, catalogue_.thumbnail)},
                        "koma: the selection screen", patience, aliveCheck(koma, "koma"));
    }

    void toComic1(Child& koma) {
        click(koma, "koma", centred_, catalogue_.thumbnail1);
        screen_.waitFor(page(centred_, 1), "koma: page 1 of comic 1", patience,
                        aliveCheck(koma, "koma"));
    }

    // bare_viewer with pages 1 and 2, its window at `window`.
    Child startBarePages(Origin window) {
        Child bare({options_.bare, "--at",
                    std::to_string(window.left) + "," + std::to_string(window.top), "--left",
                    std::to_string(catalogue_.pageLeft), catalogue_.path("C0101.gif"),
                    catalogue_.path("C0102.gif")},
                   display_);
        screen_.waitFor(page(window, 1), "bare_viewer: page 1", patience,
                        aliveCheck(bare, "bare_viewer"));
        return bare;
    }

    // Clicks the middle of `place` as a hand does: the pointer there first,
    // the press, then the release, each once the screen is quiet again.
    // Gives the moment the release was sent.
    Clock::time_point click(Child& program, const std::string& name, Origin window,
                            const TPlace& place) {
        const auto alive = aliveCheck(program, name);
        screen_.moveTo(window.left + place.CentreX(), window.top + place.CentreY());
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
        return static_cast<double>(program.peakResidentKiB()) / 1024;
    }

    const Options& options_;
    const std::string display_;
    ScreenWatch& screen_;
    const Catalogue& catalogue_;
    const Origin centred_; // koma's windows, and bare_viewer's but for the flips
    const Origin beside_;  // bare_viewer's for the flips
};

int usage() {
    std::cerr << "usage: app_bench [--pairs N] [--flips N] [--memory-runs N] KOMA BARE_VIEWER\n";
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
        } else if (argument.starts_with("--")) {
            return false;
        } else {
            programs.push_back(argument);
        }
    }
    if (programs.size() != 2)
        return false;
    options.koma = std::filesystem::absolute(programs[0]).string();
    options.bare = std::filesystem::absolute(programs[1]).string();
    return true;
}

void run(const Options& options) {
    const std::string loadBefore = loadAverage();
    const Catalogue catalogue(options.koma);
    const Xvfb xvfb(screenWidth, screenHeight);
    ScreenWatch screen(xvfb.display());
    Bench bench(options, xvfb.display(), screen, catalogue);

    std::cout << "koma: " << options.koma << "\nbare: " << options.bare << "\nXvfb "
              << xvfb.display() << ", " << screenWidth << "x" << screenHeight
              << "x24; load average before: " << loadBefore << "\n\n"
              << std::flush;

    std::vector<double> komaStarts, bareStarts;
    bench.startUp(komaStarts, bareStarts);
    printComparison(std::cout,
                    "Start-up, ms: fork() to the opening picture whole on the screen, in pairs "
                    "after one not counted",
                    komaStarts, bareStarts);

    std::vector<double> komaFlips, bareFlips;
    bench.flips(komaFlips, bareFlips);
    std::cout << '\n';
    printComparison(std::cout,
                    "Page flip, ms: button release sent to the next page whole on the "
                    "screen, alternated",
                    komaFlips, bareFlips);

    std::vector<double> komaPeaks, barePeaks;
    std::array<std::vector<double>, 4> komaStages;
    for (int run = 0; run < options.memoryRuns; ++run) {
        const std::array<double, 4> stages = bench.komaMemory();
        for (std::size_t i = 0; i < stages.size(); ++i)
            komaStages[i].push_back(stages[i]);
        komaPeaks.push_back(stages.back());
        barePeaks.push_back(bench.bareMemory());
    }
    std::cout << '\n';
    printComparison(std::cout,
                    "Peak memory, MiB (VmHWM): koma after the opening, the selection screen, "
                    "pages 1-4 and the buy panel; bare_viewer after the opening and pages 1-4",
                    komaPeaks, barePeaks);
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
