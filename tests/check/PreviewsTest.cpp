// koma-check's previews of the sample catalogue and of copies with a broken
// comic: a sheet for every comic and an index, each frame the screen as the
// viewer paints it, painted here again by the test's own grab of the window
// and scaled as a sheet scales its frames.
#include "Previews.h"

#include "Exception.h"
#include "GuiApplication.h"
#include "Koma.h"
#include "Main.h"
#include "SampleCatalogue.h"
#include "Select.h"
#include "TempDir.h"
#include "WidgetWindow.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The screen as the window paints it, scaled as the sheets scale it.
QImage screen(TForm& window, const TSheetLayout& layout) {
    guiApplication().ProcessMessages();
    return WidgetWindow::WidgetOf(window)
        .grab()
        .toImage()
        .convertToFormat(QImage::Format_RGB32)
        .scaled(layout.FrameWidth, layout.FrameHeight, Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
}

// Frame i of a sheet, where ContactSheet.h places it.
QImage frameOf(const QImage& sheet, const TSheetLayout& layout, int i) {
    return sheet.copy(SheetMargin + i % layout.Columns * (layout.FrameWidth + SheetMargin),
                      SheetMargin + i / layout.Columns *
                                        (layout.FrameHeight + SheetLabelHeight + SheetMargin),
                      layout.FrameWidth, layout.FrameHeight);
}

// How many pixels differ; both the same size.
int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

class Previews : public testing::Test {
protected:
    void SetUp() override {
        guiApplication();
        copySampleCatalogue(folder);
    }

    // The previews into a folder that does not exist yet.
    void writePreviews() const {
        const TCatalogue catalogue(folder.path().string(), "koma");
        WritePreviews(catalogue, previews().string());
    }
    std::filesystem::path previews() const { return out.path() / "previews"; }

    QImage sheet(const std::string& name) const {
        QImage image(QString::fromStdString((previews() / name).string()));
        EXPECT_FALSE(image.isNull()) << name;
        return image.convertToFormat(QImage::Format_RGB32);
    }

    TempDir folder;
    TempDir out;
};

TEST_F(Previews, WritesASheetForEveryComicAndAnIndex) {
    writePreviews();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(previews()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"comic-01.png", "comic-02.png", "comic-03.png",
                                               "comic-04.png", "comic-05.png", "comic-06.png",
                                               "index.png"}));
    // The opening, the selection screen and six comics, four a row; five
    // screens of a comic, three a row: frames of 300 x 210, 12 pixels apart,
    // each with a label strip of 24.
    EXPECT_EQ(sheet("index.png").size(), QSize(12 + 4 * (300 + 12), 12 + 2 * (210 + 24 + 12)));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(sheet("comic-0" + std::to_string(n) + ".png").size(),
                  QSize(12 + 3 * (300 + 12), 12 + 2 * (210 + 24 + 12)))
            << n;
}

TEST_F(Previews, FramesAreTheScreensAsTheViewerPaintsThem) {
    writePreviews();
    const QImage index = sheet("index.png");
    const QImage comic3 = sheet("comic-03.png");
    const auto expectFrame = [](const QImage& sheet, const TSheetLayout& layout, int i,
                                TForm& window, const char* what) {
        EXPECT_EQ(differing(frameOf(sheet, layout, i), screen(window, layout)), 0) << what;
    };

    // The viewer again, from its start, as a reader clicks through it.
    const TCatalogue catalogue(folder.path().string(), "koma");
    expectFrame(index, IndexSheetLayout, 0, *FrmMain, "the opening");
    FrmMain->TmrTimer(FrmMain->Tmr);
    expectFrame(index, IndexSheetLayout, 1, *FrmSelect, "the selection screen");
    FrmSelect->ISampleMouseUp(FrmSelect->Thumbnail(3), mbLeft, {}, 0, 0);
    expectFrame(index, IndexSheetLayout, 4, *FrmMain, "comic 3 on the index");
    expectFrame(comic3, ComicSheetLayout, 0, *FrmMain, "comic 3, page 1");
    FrmMain->BLRMouseUp(FrmMain->BRight, mbLeft, {}, 0, 0);
    expectFrame(comic3, ComicSheetLayout, 1, *FrmMain, "comic 3, page 2");
    FrmMain->BLRMouseUp(FrmMain->BRight, mbLeft, {}, 0, 0);
    FrmMain->BLRMouseUp(FrmMain->BRight, mbLeft, {}, 0, 0);
    expectFrame(comic3, ComicSheetLayout, 3, *FrmMain, "comic 3, page 4");
    FrmMain->BBuyMouseUp(FrmMain->BBuy, mbLeft, {}, 0, 0);
    ASSERT_TRUE(FrmMain->PBuy->Visible());
    expectFrame(comic3, ComicSheetLayout, 4, *FrmMain, "comic 3's buy panel");

    // Frames differ where the screens do: the sheet is no one picture repeated.
    EXPECT_GT(differing(frameOf(comic3, ComicSheetLayout, 0), frameOf(comic3, ComicSheetLayout, 1)),
              0);
}

// A comic whose story cannot be read still gets its sheet, the viewer as it
// holds the comic then; a purchase text that cannot be read leaves the buy
// panel closed, so that frame is page 4 again.
TEST_F(Previews, ABrokenComicShowsWhatTheViewerShowsOfIt) {
    std::filesystem::remove(folder.path() / "Data/Story03.txt");
    std::filesystem::remove(folder.path() / "Data/Buy05.txt");
    writePreviews();
    const QImage comic3 = sheet("comic-03.png");
    const QImage comic5 = sheet("comic-05.png");

    const TCatalogue catalogue(folder.path().string(), "koma");
    FrmMain->TmrTimer(FrmMain->Tmr);
    EXPECT_THROW(FrmSelect->ISampleMouseUp(FrmSelect->Thumbnail(3), mbLeft, {}, 0, 0), EFOpenError);
    ASSERT_EQ(CurrentComic, 3);
    FrmMain->Show();
    FrmSelect->Hide();
    EXPECT_EQ(differing(frameOf(comic3, ComicSheetLayout, 0), screen(*FrmMain, ComicSheetLayout)),
              0);

    EXPECT_EQ(differing(frameOf(comic5, ComicSheetLayout, 4), frameOf(comic5, ComicSheetLayout, 3)),
              0)
        << "the buy panel stays closed";
    EXPECT_GT(differing(frameOf(comic5, ComicSheetLayout, 3), frameOf(comic5, ComicSheetLayout, 2)),
              0);
}

} // namespace
