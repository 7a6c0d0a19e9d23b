// koma-check's previews of the sample catalogue and of copies with a broken
// comic: a sheet for every comic and an index. Each frame is judged against
// what does not come from the code under test: the golden screenshots of the
// end-to-end visit (the real viewer under Xvfb), the catalogue's page
// pictures as Qt's own GIF reader reads them, and the previews of an intact
// copy; each scaled as ContactSheet.h says a sheet scales its frames. With
// KOMA_WINDOWS_CHECKER naming koma-check.exe, the previews are its, written
// under Wine (tests/e2e/windows-check.sh), and the golden screenshots
// koma.exe's under Wine.
#include "Previews.h"

#include "ChildProcess.h"
#include "GuiApplication.h"
#include "Places.h"
#include "SampleCatalogue.h"
#include "TempDir.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// A screen, 600 x 420, scaled as a sheet scales its frames.
QImage scaled(const QImage& screen, const TSheetLayout& layout) {
    return screen.convertToFormat(QImage::Format_RGB32)
        .scaled(layout.FrameWidth, layout.FrameHeight, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
}

const char* windowsChecker() {
    return WindowsProgram("KOMA_WINDOWS_CHECKER");
}

// The window in a golden screenshot of the visit, centred on its screen (the
// Windows visit's are the window's client area alone).
QImage golden(const std::string& name) {
    const std::string dir = windowsChecker() ? KOMA_GOLDEN_WINDOWS_DIR : KOMA_GOLDEN_DIR;
    const QImage shot(QString::fromStdString(dir + "/" + name));
    EXPECT_FALSE(shot.isNull()) << name;
    return shot.copy((shot.width() - Places::ScreenWidth) / 2,
                     (shot.height() - Places::ScreenHeight) / 2, Places::ScreenWidth,
                     Places::ScreenHeight);
}

// Frame i of a sheet: the layout of ContactSheet.h, written out.
QImage frameOf(const QImage& sheet, const TSheetLayout& layout, int i) {
    const int column = i % layout.Columns, row = i / layout.Columns;
    return sheet.copy(12 + column * (layout.FrameWidth + 12),
                      12 + row * (layout.FrameHeight + 24 + 12), layout.FrameWidth,
                      layout.FrameHeight);
}

// The part of a scaled frame that shows only `place` of the screen: its
// pixels, scaled, one pixel in from each side (a smooth scaling blends each
// edge with its neighbour).
QRect inside(const TPlace& place, const TSheetLayout& layout) {
    const auto x = [&](int v) { return v * layout.FrameWidth / Places::ScreenWidth; };
    const auto y = [&](int v) { return v * layout.FrameHeight / Places::ScreenHeight; };
    return QRect(QPoint(x(place.Left) + 1, y(place.Top) + 1),
                 QPoint(x(place.Right()) - 2, y(place.Bottom()) - 2));
}

// Under Wine a text box that is printed rather than shown (the checker's
// windows are never shown) has no scroll bar: Wine's WM_PRINT draws no
// window's frame. Its golden screenshots, taken from the screen, have them:
// the data box's and the purchase box's, each inside the box's right edge.
// Under Wine the frames are judged but for these strips.
constexpr TPlace unprintedScrollBars[] = {{260, 84, 18, 108}, {582, 2, 16, 416}};

// `frame`, scaled by `layout`, with those strips and the pixel around them
// blended by the scaling blacked out under Wine; as it is otherwise.
QImage withoutUnprintedScrollBars(QImage frame, const TSheetLayout& layout) {
    if (!windowsChecker())
        return frame;
    const auto x = [&](int v) { return v * layout.FrameWidth / Places::ScreenWidth; };
    const auto y = [&](int v) { return v * layout.FrameHeight / Places::ScreenHeight; };
    QPainter painter(&frame);
    for (const TPlace& strip : unprintedScrollBars)
        painter.fillRect(QRect(QPoint(x(strip.Left) - 1, y(strip.Top) - 1),
                               QPoint(x(strip.Right()) + 1, y(strip.Bottom()) + 1)),
                         Qt::black);
    return frame;
}

// How many pixels differ, within `area` when it is given; both the same size.
int differing(const QImage& a, const QImage& b, QRect area = {}) {
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    if (area.isNull())
        area = a.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

class Previews : public testing::Test {
protected:
    void SetUp() override {
        guiApplication();
        copySampleCatalogue(folder);
    }

    // The previews of the catalogue in `from` into a folder that does not
    // exist yet.
    std::filesystem::path writePreviews(const TempDir& from, const std::string& name) const {
        const std::filesystem::path dir = out.path() / name;
        if (const char* checker = windowsChecker()) {
            const ChildRun run = RunChild({"wine", checker, "--previews", WindowsPath(dir.string()),
                                           WindowsPath(from.path().string())},
                                          std::chrono::seconds(120));
            EXPECT_FALSE(run.hung) << run.err;
            // Findings or none, but checked and written.
            EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) < 3) << run.err;
            return dir;
        }
        const TCatalogue catalogue(from.path().string(), "koma");
        WritePreviews(catalogue, dir.string());
        return dir;
    }

    static QImage sheet(const std::filesystem::path& dir, const std::string& name) {
        QImage image(QString::fromStdString((dir / name).string()));
        EXPECT_FALSE(image.isNull()) << name;
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // The screen of comic 1 at page 1 with the page `gif` of the catalogue,
    // as Qt reads it, in its place.
    QImage withPage(const std::string& gif) const {
        QImage screen = golden("3-comic-page1.png").convertToFormat(QImage::Format_RGB32);
        const QImage page(QString::fromStdString((folder.path() / "Data" / gif).string()));
        EXPECT_EQ(page.size(), QSize(Places::Page.Width, Places::Page.Height)) << gif;
        QPainter(&screen).drawImage(Places::Page.Left, Places::Page.Top, page);
        return screen;
    }

    TempDir folder;
    TempDir out;
};

TEST_F(Previews, WritesASheetForEveryComicAndAnIndex) {
    const std::filesystem::path dir = writePreviews(folder, "previews");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"comic-01.png", "comic-02.png", "comic-03.png",
                                               "comic-04.png", "comic-05.png", "comic-06.png",
                                               "index.png"}));
    // The opening, the selection screen and six comics, four a row; five
    // screens of a comic, three a row: frames of 300 x 210, 12 pixels apart,
    // each with a label strip of 24.
    EXPECT_EQ(sheet(dir, "index.png").size(), QSize(12 + 4 * (300 + 12), 12 + 2 * (210 + 24 + 12)));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(sheet(dir, "comic-0" + std::to_string(n) + ".png").size(),
                  QSize(12 + 3 * (300 + 12), 12 + 2 * (210 + 24 + 12)))
            << n;
}

// The screens that the end-to-end visit keeps golden copies of, pixel for
// pixel as the real viewer shows them under Xvfb.
TEST_F(Previews, FramesAreTheScreensTheRealViewerShows) {
    const std::filesystem::path dir = writePreviews(folder, "previews");
    const QImage index = sheet(dir, "index.png");
    const QImage comic1 = sheet(dir, "comic-01.png");
    const struct {
        const char* what;
        const QImage& sheet;
        const TSheetLayout& layout;
        int frame;
        const char* golden;
    } rows[] = {
        {"the opening", index, IndexSheetLayout, 0, "1-opening.png"},
        {"the selection screen", index, IndexSheetLayout, 1, "2-selection.png"},
        {"comic 1 on the index", index, IndexSheetLayout, 2, "3-comic-page1.png"},
        {"comic 1, page 1", comic1, ComicSheetLayout, 0, "3-comic-page1.png"},
        {"comic 1, page 2", comic1, ComicSheetLayout, 1, "4-comic-page2.png"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(
            differing(
                withoutUnprintedScrollBars(frameOf(row.sheet, row.layout, row.frame), row.layout),
                withoutUnprintedScrollBars(scaled(golden(row.golden), row.layout), row.layout)),
            0)
            << row.what;
    // The buy panel: the golden copy has it open on page 2, the sheet on
    // page 4, so only the panel itself is alike.
    EXPECT_EQ(differing(withoutUnprintedScrollBars(frameOf(comic1, ComicSheetLayout, 4),
                                                   ComicSheetLayout),
                        withoutUnprintedScrollBars(
                            scaled(golden("5-buy-panel.png"), ComicSheetLayout), ComicSheetLayout),
                        inside(Places::Page, ComicSheetLayout)),
              0);
}

// Every page frame of every comic shows its own page picture in the page's
// place; the buy panel's frame does not. The index shows each comic's first
// page as its sheet does.
TEST_F(Previews, PageFramesShowTheirPages) {
    const std::filesystem::path dir = writePreviews(folder, "previews");
    const QImage index = sheet(dir, "index.png");
    const QRect page = inside(Places::Page, ComicSheetLayout);
    for (int n = 1; n <= 6; ++n) {
        const std::string nn = "0" + std::to_string(n);
        const QImage comic = sheet(dir, "comic-" + nn + ".png");
        EXPECT_EQ(
            differing(frameOf(index, IndexSheetLayout, n + 1), frameOf(comic, ComicSheetLayout, 0)),
            0)
            << "comic " << n << " on the index";
        for (int p = 1; p <= 4; ++p) {
            const std::string gif = "C" + nn + "0" + std::to_string(p) + ".gif";
            EXPECT_EQ(differing(frameOf(comic, ComicSheetLayout, p - 1),
                                scaled(withPage(gif), ComicSheetLayout), page),
                      0)
                << gif;
        }
        EXPECT_GT(differing(frameOf(comic, ComicSheetLayout, 4),
                            scaled(withPage("C" + nn + "04.gif"), ComicSheetLayout), page),
                  0)
            << "comic " << n << "'s buy panel";
    }
}

// A comic whose story cannot be read still gets its sheet: the viewer as it
// holds the comic then, the intact copy's screen but for the story's box. A
// purchase text that cannot be read leaves the buy panel closed, so that
// frame is page 4 again.
TEST_F(Previews, ABrokenComicShowsWhatTheViewerShowsOfIt) {
    TempDir broken;
    copySampleCatalogue(broken);
    std::filesystem::remove(broken.path() / "Data/Story03.txt");
    std::filesystem::remove(broken.path() / "Data/Buy05.txt");
    const std::filesystem::path brokenDir = writePreviews(broken, "broken");
    const std::filesystem::path intactDir = writePreviews(folder, "intact");

    const QImage comic3 = frameOf(sheet(brokenDir, "comic-03.png"), ComicSheetLayout, 0);
    const QImage intact3 = frameOf(sheet(intactDir, "comic-03.png"), ComicSheetLayout, 0);
    const QRect story = inside(Places::Story, ComicSheetLayout).adjusted(-2, -2, 2, 2);
    QImage outside = comic3, intactOutside = intact3;
    QPainter(&outside).fillRect(story, Qt::black);
    QPainter(&intactOutside).fillRect(story, Qt::black);
    EXPECT_EQ(differing(outside, intactOutside), 0) << "comic 3 but for its story";
    EXPECT_GT(differing(comic3, intact3, story), 0) << "no story";

    const QImage comic5 = sheet(brokenDir, "comic-05.png");
    EXPECT_EQ(differing(frameOf(comic5, ComicSheetLayout, 4), frameOf(comic5, ComicSheetLayout, 3)),
              0)
        << "the buy panel stays closed";
    EXPECT_GT(differing(frameOf(comic5, ComicSheetLayout, 3), frameOf(comic5, ComicSheetLayout, 2)),
              0);
}

} // namespace
