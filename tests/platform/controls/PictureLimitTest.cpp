// The memory bound on pictures and texts: GIF images too large to hold are
// refused, copies of a picture share its pixels, painting converts only what
// shows, and a text too large for a text box is refused by its size without
// being read.
#include "Bitmap.h"
#include "Canvas.h"
#include "CaseName.h"
#include "CodePage.h"
#include "FileSystem.h"
#include "Form.h"
#include "GifLoader.h"
#include "GifWriter.h"
#include "GuiApplication.h"
#include "Image.h"
#include "Memo.h"
#include "Panel.h"
#include "Picture.h"
#include "QtWidgets.h"
#include "TempDir.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A file of `size` bytes that starts with `head` and takes no disk space
// beyond it: the rest is a hole that reads as zeros.
std::string sparseFile(const TempDir& dir, const std::string& name, const std::string& head,
                       off_t size) {
    const std::string path = dir.write(name, head);
    const int fd = open(path.c_str(), O_WRONLY);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ftruncate(fd, size), 0);
    close(fd);
    return path;
}

// ---- GIF images and the memory bound ----

struct SizeCase {
    const char* name;
    int width, height;
    bool decodes;
};

class GifSizeLimit : public testing::TestWithParam<SizeCase> {};

TEST_P(GifSizeLimit, LargerThanTheLimitIsEmpty) {
    const SizeCase& row = GetParam();
    TBitmap bitmap;
    LoadGifBytes(oneColourGif(row.width, row.height, 10, 20, 30), bitmap);
    if (!row.decodes) {
        EXPECT_TRUE(bitmap.Empty());
        EXPECT_EQ(bitmap.Width(), 0);
        return;
    }
    ASSERT_EQ(bitmap.Width(), row.width);
    ASSERT_EQ(bitmap.Height(), row.height);
    EXPECT_EQ(bitmap.Pixel(0, 0), (TRGBQuad{30, 20, 10, 0}));
    EXPECT_EQ(bitmap.Pixel(row.width - 1, row.height - 1), (TRGBQuad{30, 20, 10, 0}));
}

// The limit is 41,943,040 pixels (40 Mi), written out so that a wrong
// constant fails.
const SizeCase sizeCases[] = {
    {"SmallPage", 296, 420, true},
    {"A4At600Dpi", 4960, 7016, true},
    {"AtTheLimit", 4096, 10240, true},
    {"OneRowOverTheLimit", 4096, 10241, false},
    {"OnePixelOverTheLimit", 2419, 17339, false}, // 41,943,041 pixels
    {"WideAndLowOverTheLimit", 65535, 641, false},
    {"Square16384", 16384, 16384, false},
    {"Largest65535", 65535, 65535, false},
};

INSTANTIATE_TEST_SUITE_P(Sizes, GifSizeLimit, testing::ValuesIn(sizeCases), CaseName());

TEST(PictureMemory, CopiesShareThePixelsUntilOneWrites) {
    const std::size_t before = TBitmap::LivePixelBytes();
    TPicture loaded;
    LoadGifBytes(oneColourGif(4960, 7016), loaded.Bitmap());
    const std::size_t a4 = 4960u * 7016u; // rows of 4960 bytes need no padding
    EXPECT_EQ(TBitmap::LivePixelBytes() - before, a4);

    // The hand-over of the screens: a loader's picture to a button, the
    // button's to the sample.
    TPicture button, sample;
    button.Assign(loaded);
    sample.Assign(button);
    EXPECT_EQ(TBitmap::LivePixelBytes() - before, a4) << "copies hold no pixels of their own";
    EXPECT_EQ(sample.Graphic()->Width(), 4960);

    sample.Bitmap().ScanLine(0)[0] = 1;
    EXPECT_EQ(TBitmap::LivePixelBytes() - before, 2 * a4) << "the writer gets its own rows";
    EXPECT_EQ(sample.Bitmap().ScanLine(0)[0], 1);
    EXPECT_EQ(static_cast<const TBitmap&>(*button.Graphic()).ScanLine(0)[0], 0)
        << "the others keep theirs";
}

TEST(PictureMemory, DecodesStopAtTheProcessBudget) {
    // 96 MiB for the rows of all bitmaps: two A4 pages fit (66.4 MiB), a third
    // (99.6 MiB) does not, whichever page it is.
    const std::string a4 = oneColourGif(4960, 7016);
    auto first = std::make_unique<TBitmap>();
    TBitmap second, third;
    LoadGifBytes(a4, *first);
    LoadGifBytes(a4, second);
    ASSERT_FALSE(first->Empty());
    ASSERT_FALSE(second.Empty());
    TBitmap copy;
    copy.Assign(second);
    LoadGifBytes(a4, third);
    EXPECT_TRUE(third.Empty()) << "a third page would pass the budget";
    LoadGifBytes(oneColourGif(296, 420), third);
    EXPECT_EQ(third.Width(), 296) << "a picture of normal size still fits";

    first.reset();
    LoadGifBytes(a4, third);
    EXPECT_EQ(third.Width(), 4960) << "released pixels return to the budget";
}

// The budget to its last row: other bitmaps hold all but a few rows of 4
// bytes (a 4-pixel row needs no padding), then a picture of exactly those
// rows decodes and one of a row more does not.
TEST(PictureMemory, DecodesUpToTheLastRowOfTheBudget) {
    constexpr std::size_t budget = std::size_t{96} << 20; // written out
    ASSERT_LT(TBitmap::LivePixelBytes() + 8192, budget);
    std::vector<std::unique_ptr<TBitmap>> held;
    while (budget - TBitmap::LivePixelBytes() >= 8192) {
        const std::size_t rows =
            std::min<std::size_t>(8192, (budget - TBitmap::LivePixelBytes() - 4096) / 4096);
        held.push_back(std::make_unique<TBitmap>());
        held.back()->SetSize(4096, static_cast<int>(rows), pf8bit);
    }
    const std::size_t left = budget - TBitmap::LivePixelBytes();
    ASSERT_EQ(left % 4, 0u);
    const int rows = static_cast<int>(left / 4);
    TBitmap over, fits;
    LoadGifBytes(oneColourGif(4, rows + 1), over);
    EXPECT_TRUE(over.Empty()) << "a row past the budget";
    LoadGifBytes(oneColourGif(4, rows), fits);
    EXPECT_EQ(fits.Height(), rows) << "the budget's last row";
    EXPECT_EQ(TBitmap::LivePixelBytes(), budget);
}

TEST(PictureMemory, A65535SquareGifFileIsAnEmptyPicture) {
    TempDir dir;
    const std::string path = dir.write("Shl00.gif", oneColourGif(65535, 65535));
    TPicture picture;
    LoadGifFile(path, picture.Bitmap());
    EXPECT_TRUE(picture.Graphic()->Empty());
    EXPECT_EQ(picture.Width(), 0);
}

TEST(PictureMemory, AHugeGifFileIsReadOnlyAsFarAsItsBound) {
    // A small image, then a 100 GB hole: the image decodes, and nothing
    // tries to hold the whole file.
    TempDir dir;
    const std::string path = sparseFile(dir, "C0101.gif", oneColourGif(296, 420), off_t{100} << 30);
    TBitmap bitmap;
    LoadGifFile(path, bitmap);
    EXPECT_EQ(bitmap.Width(), 296);
    EXPECT_EQ(bitmap.Height(), 420);
}

// ---- painting converts what shows ----

// An 8-bit bitmap whose every pixel tells its place: index (x + 3 y) mod 251
// over a table of 251 distinct colours.
TRGBQuad patternColour(int index) {
    return {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index),
            static_cast<std::uint8_t>(index * 7 % 256), 0};
}

int patternIndex(int x, int y) {
    return (x + 3 * y) % 251;
}

QColor patternAt(int x, int y) {
    const TRGBQuad colour = patternColour(patternIndex(x, y));
    return QColor(colour.Red, colour.Green, colour.Blue);
}

void fillPlaces(TBitmap& bitmap, int width, int height, TRowOrder order = TRowOrder::BottomUp) {
    bitmap.SetSize(width, height, pf8bit, order);
    std::vector<TRGBQuad> table;
    for (int i = 0; i < 251; ++i)
        table.push_back(patternColour(i));
    bitmap.SetColorTable(table);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<std::uint8_t>(patternIndex(x, y));
    }
    bitmap.Changed();
}

// A windowed control that paints its bitmap at its top-left corner, as the
// picture panel does.
class TPicturePanel : public TPanel {
public:
    explicit TPicturePanel(TComponent* owner) : TPanel(owner) {}
    void Paint(TCanvas& canvas) override { canvas.Draw(0, 0, Picture); }
    TBitmap Picture;
};

class PaintedPicture : public testing::Test {
protected:
    static constexpr int width = 300, height = 200;
    static constexpr int left = 20, top = 30; // where the picture's control lies

    void SetUp() override {
        guiApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, width, height);
        form->SetColor(clBlack);
        fillPlaces(page, 4960, 7016);
    }

    // The window drawn into a white image, only within `region` (which Qt
    // draws with its top-left corner at the offset given).
    QImage render(const QRect& region) const {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        widgetOf(*form).render(&image, region.topLeft(), QRegion(region));
        return image;
    }

    // Every pixel of `region` shows the picture's pixel at that place (the
    // control lying at (left, top)); every other one is untouched.
    static void expectPictureIn(const QImage& image, const QRect& region) {
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor expected =
                    region.contains(x, y) ? patternAt(x - left, y - top) : QColor(Qt::white);
                if (image.pixelColor(x, y) != expected && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << ", " << y << ": "
                                  << image.pixelColor(x, y).name().toStdString() << " for "
                                  << expected.name().toStdString();
            }
        EXPECT_EQ(wrong, 0);
    }

    // The window shows the picture's top-left corner, and so does a repaint
    // of a part in its middle.
    void expectShownAndAnyPartRepainted() const {
        const QRect shown(left, top, width - left, height - top);
        expectPictureIn(render(shown), shown);
        const QRect middle(150, 90, 37, 21);
        expectPictureIn(render(middle), middle);
    }

    // A new control of the window at (left, top).
    template <typename Control>
    Control& place(int controlWidth, int controlHeight) {
        auto* control = new Control(form.get());
        control->SetParent(form.get());
        control->SetBounds(left, top, controlWidth, controlHeight);
        return *control;
    }

    std::unique_ptr<TForm> form;
    TBitmap page;
};

// A windowed control, as the picture panel is, and a graphic control, which
// its window paints, each as large as an A4 page in a small window.
TEST_F(PaintedPicture, AHugePanelShowsItsTopLeftCornerAndAnyPartRepainted) {
    place<TPicturePanel>(4960, 7016).Picture.Assign(page);
    expectShownAndAnyPartRepainted();
}

TEST_F(PaintedPicture, AHugeImageControlShowsItsTopLeftCornerAndAnyPartRepainted) {
    place<TImage>(4960, 7016).Picture().Assign(page);
    expectShownAndAnyPartRepainted();
}

// A picture larger than its window, stored either way up, painted from its
// display form a band of rows at a time, whole and in part.
TEST_F(PaintedPicture, AnEightBitPictureShowsItsTopLeftCornerAndAnyPartRepainted) {
    for (const TRowOrder order : {TRowOrder::BottomUp, TRowOrder::TopDown}) {
        SetUp(); // a window of its own
        fillPlaces(page, 600, 400, order);
        place<TPicturePanel>(600, 400).Picture.Assign(page);
        expectShownAndAnyPartRepainted();
    }
}

TEST_F(PaintedPicture, AHugeStretchedPictureIsSampledAtEachPixelsCentre) {
    TImage& image = place<TImage>(98, 138);
    image.SetStretch(true);
    image.Picture().Assign(page);
    const QImage painted = render(QRect(0, 0, width, height));
    int wrong = 0;
    for (int y = 0; y < 138; ++y)
        for (int x = 0; x < 98; ++x) {
            // The centre of painted pixel x lies at (x + 0.5) × 4960 / 98.
            const QColor expected =
                patternAt((2 * x + 1) * 4960 / (2 * 98), (2 * y + 1) * 7016 / (2 * 138));
            wrong += painted.pixelColor(left + x, top + y) != expected;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(painted.pixelColor(left + 98, top), QColor(Qt::black)) << "nothing beyond it";
}

TEST_F(PaintedPicture, ANormalStretchedPictureIsScaledSmoothlyAsAWhole) {
    // A thumbnail in the sample picture: Qt's smooth scaling of the whole.
    TBitmap thumbnail;
    fillPlaces(thumbnail, 96, 134);
    TImage& image = place<TImage>(98, 138);
    image.SetStretch(true);
    image.Picture().Assign(thumbnail);

    QImage whole(96, 134, QImage::Format_RGB32);
    for (int y = 0; y < 134; ++y)
        for (int x = 0; x < 96; ++x)
            whole.setPixelColor(x, y, patternAt(x, y));
    QImage expected(width, height, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(left, top, 98, 138), whole);
    painter.end();
    EXPECT_EQ(render(QRect(0, 0, width, height)), expected);
}

// ---- texts and the text box's limit ----

class MemoLimit : public testing::Test {
protected:
    void SetUp() override {
        guiApplication();
        memo = std::make_unique<TMemo>(nullptr);
    }

    // The message of the error that loading `path` raises; empty when none.
    std::string loadError(const std::string& path) {
        try {
            memo->Lines().LoadFromFile(path);
        } catch (const Exception& error) {
            return error.Message();
        }
        return {};
    }

    TempDir dir;
    std::unique_ptr<TMemo> memo;
};

TEST_F(MemoLimit, TakesExactly65535BytesAndRefuses65536) {
    EXPECT_EQ(loadError(dir.write("fits.txt", std::string(65535, 'x'))), "");
    EXPECT_EQ(memo->Text().size(), 65535u);
    EXPECT_EQ(loadError(dir.write("over.txt", std::string(65536, 'x'))),
              "文字列の大きさが ﾒﾓ の制限を越えました"_sjis);
    EXPECT_EQ(memo->Text().size(), 65535u) << "a refused text changes nothing";
}

TEST_F(MemoLimit, AHugeTextIsRefusedByItsSizeWithoutReadingIt) {
    // 400 MB and 100 GB of holes: read whole, they would take as much memory
    // (or fail to allocate it) before the limit could refuse them.
    for (const off_t size : {off_t{400} << 20, off_t{100} << 30}) {
        const std::string path = sparseFile(dir, "Data1.txt", "作者"_sjis, size);
        EXPECT_EQ(loadError(path), "文字列の大きさが ﾒﾓ の制限を越えました"_sjis) << size;
    }
}

TEST_F(MemoLimit, AMissingTextIsStillAnOpenError) {
    const std::string path = dir.folder() + "none.txt";
    EXPECT_EQ(loadError(path), "ﾌｧｲﾙ "_sjis + path + " は開けません"_sjis);
}

TEST(FileHead, ReadsNoMoreThanItsLimit) {
    TempDir dir;
    const std::string path = sparseFile(dir, "huge.bin", "GIF89a", off_t{100} << 30);
    const FileContents head = ReadFileHead(path, 65536);
    EXPECT_EQ(head.Status, FileStatus::Read);
    ASSERT_EQ(head.Bytes.size(), 65536u);
    EXPECT_EQ(head.Bytes.substr(0, 6), "GIF89a");
    const FileContents small = ReadFileHead(dir.write("small.txt", "abc"), 65536);
    EXPECT_EQ(small.Bytes, "abc") << "a shorter file is read whole";
    EXPECT_EQ(ReadFileHead(dir.folder() + "none", 10).Status, FileStatus::Missing);
}

} // namespace
