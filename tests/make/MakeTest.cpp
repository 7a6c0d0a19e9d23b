// koma-make on the sample's source folder and on broken copies of it, on a
// synthetic photograph, and on texts that Shift-JIS cannot hold.
#include "Bitmap.h"
#include "CatalogueCheck.h"
#include "CatalogueMaker.h"
#include "CheckReport.h"
#include "CodePage.h"
#include "CubeGif.h"
#include "GifLoader.h"
#include "GifWriter.h"
#include "GuiApplication.h"
#include "InterlacedPng.h"
#include "Manifest.h"
#include "PictureMaking.h"
#include "PictureReading.h"
#include "Previews.h"
#include "TempDir.h"
#include "Texts.h"
#include "Toml.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <random>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void copySource(const TempDir& folder) {
    fs::copy(KOMA_SAMPLE_SOURCE_DIR, folder.path() / "source",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string errors(const TCheckReport& report) {
    std::string text;
    for (const TFinding& finding : report.Findings())
        if (finding.Severity == TSeverity::Error)
            text += finding.Kind + " " + finding.File + ":" + std::to_string(finding.Line) + ":" +
                    std::to_string(finding.Column) + " " + finding.Message + "\n";
    return text;
}

// Every file below `folder`, with its bytes, by its relative name.
std::vector<std::pair<std::string, std::string>> contents(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.emplace_back(fs::relative(entry.path(), folder).string(), readFile(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Make, SampleSourceMakesTheSampleCatalogue) {
    guiApplication();
    TempDir folder;
    TCheckReport made;
    ASSERT_TRUE(MakeCatalogue(KOMA_SAMPLE_SOURCE_DIR, systemPath(folder.path() / "out"), made))
        << errors(made);
    // The sample's pictures are already GIFs of their boxes: none is reduced again.
    EXPECT_TRUE(made.Findings().empty()) << made.Text();
    const TCheckReport checked = CheckCatalogue(systemPath(folder.path() / "out"), "koma");
    EXPECT_TRUE(checked.Findings().empty()) << checked.Text();
    // Every picture and text as the committed generator writes them.
    for (const auto& entry : fs::directory_iterator(fs::path(KOMA_DEMO_DIR) / "Data"))
        EXPECT_EQ(readFile(entry.path()),
                  readFile(folder.path() / "out" / "Data" / entry.path().filename()))
            << entry.path().filename();
    // And every screen as the viewer paints it on each.
    for (const auto& [catalogue, sheets] :
         {std::pair{std::string(KOMA_DEMO_DIR), folder.path() / "demo-sheets"},
          std::pair{systemPath(folder.path() / "out"), folder.path() / "made-sheets"}}) {
        const TCatalogue viewer(catalogue, "koma");
        WritePreviews(viewer, systemPath(sheets));
    }
    const auto demo = contents(folder.path() / "demo-sheets");
    EXPECT_EQ(demo.size(), 7u);
    EXPECT_TRUE(demo == contents(folder.path() / "made-sheets"));
}

TEST(Make, SameSourceSameBytes) {
    guiApplication();
    TempDir folder;
    copySource(folder);
    // A picture that is reduced, in boxes of two sizes, so that scaling and
    // quantising run too, on several threads.
    QImage photo(900, 700, QImage::Format_RGB32);
    std::mt19937 noise(7);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y,
                           qRgb((x * 255 / 900 + static_cast<int>(noise() % 9)) % 256,
                                (y * 255 / 700 + static_cast<int>(noise() % 9)) % 256,
                                ((x + y) * 255 / 1600) % 256));
    ASSERT_TRUE(photo.save(QString::fromStdString(systemPath(folder.path() / "source/photo.png"))));
    std::string toml = readFile(folder.path() / "source/catalogue.toml");
    for (const char* picture : {"pictures/C0101.gif", "pictures/C0102.gif", "pictures/C0103.gif",
                                "pictures/C0104.gif", "pictures/Ph01.gif"})
        toml.replace(toml.find(picture), std::string_view(picture).size(), "photo.png");
    folder.write("source/catalogue.toml", toml);
    const std::string source = systemPath(folder.path() / "source");
    TCheckReport first, second;
    ASSERT_TRUE(MakeCatalogue(source, systemPath(folder.path() / "one"), first, {}, 1))
        << errors(first);
    ASSERT_TRUE(MakeCatalogue(source, systemPath(folder.path() / "two"), second, {}, 8));
    EXPECT_TRUE(contents(folder.path() / "one") == contents(folder.path() / "two"));
    EXPECT_NE(readFile(folder.path() / "one/Data/C0101.gif"),
              readFile(fs::path(KOMA_DEMO_DIR) / "Data/C0101.gif"));
}

QImage photograph(int width, int height);
std::string encoded(const std::string& format, const QImage& image);

// The first half of a photograph in `format` for the opening.
std::function<void(const TempDir&)> cutOpening(const std::string& format) {
    return [format](const TempDir& folder) {
        const std::string bytes = encoded(format, photograph(200, 150));
        folder.write("source/pictures/Shl00.gif", bytes.substr(0, bytes.size() / 2));
    };
}

// One mistake in a copy of the sample's source, and the error it gives.
struct BrokenSource {
    const char* name;
    std::function<void(const TempDir&)> damage;
    const char* kind;
    const char* file;
    int line, column;
    const char* message; // a part of the message
};

std::function<void(const TempDir&)> edit(std::string from, std::string to) {
    return [from, to](const TempDir& folder) {
        std::string toml = readFile(folder.path() / "source/catalogue.toml");
        const std::size_t at = toml.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        toml.replace(at, from.size(), to);
        folder.write("source/catalogue.toml", toml);
    };
}

std::function<void(const TempDir&)> write(std::string name, std::string bytes) {
    return [name, bytes](const TempDir& folder) { folder.write("source/" + name, bytes); };
}

std::string seventhComic() {
    return "\n[[comic]]\nthumbnail = \"pictures/Ph01.gif\"\ntitle_picture = "
           "\"pictures/Title01.gif\"\npages = [\"pictures/C0101.gif\", \"pictures/C0102.gif\", "
           "\"pictures/C0103.gif\", \"pictures/C0104.gif\"]\ndata = \"texts/Data01.txt\"\n"
           "story = \"texts/Story01.txt\"\nbuy = \"texts/Buy01.txt\"\nx = 1\ny = 1\n";
}

// Lines of the sample's catalogue.toml: 2 the title, 3 the opening, 11 the
// first [[comic]], 12 its thumbnail, 14 its pages, 15 its data, 18 its x;
// the sixth comic ends at 69.
const BrokenSource brokenSources[] = {
    {"MissingPicture", [](const TempDir& f) { fs::remove(f.path() / "source/pictures/Ph01.gif"); },
     "make.missing-file", "catalogue.toml", 12, 13, "pictures/Ph01.gif"},
    {"PictureThatIsNoPicture", write("pictures/Shl00.gif", "GIF, but no picture"),
     "make.unreadable-picture", "catalogue.toml", 3, 11, "pictures/Shl00.gif"},
    {"CutPng", cutOpening("png"), "make.unreadable-picture", "catalogue.toml", 3, 11,
     "pictures/Shl00.gif"},
    {"CutInterlacedPng", cutOpening("interlaced png"), "make.unreadable-picture", "catalogue.toml",
     3, 11, "pictures/Shl00.gif"},
    {"CutBmp", cutOpening("bmp"), "make.unreadable-picture", "catalogue.toml", 3, 11,
     "pictures/Shl00.gif"},
    {"CutGif", cutOpening("gif"), "make.unreadable-picture", "catalogue.toml", 3, 11,
     "pictures/Shl00.gif"},
    {"CutWebp", cutOpening("webp"), "make.unreadable-picture", "catalogue.toml", 3, 11,
     "pictures/Shl00.gif"},
    {"MissingText", [](const TempDir& f) { fs::remove(f.path() / "source/texts/Data01.txt"); },
     "make.missing-file", "catalogue.toml", 15, 8, "texts/Data01.txt"},
    {"FolderForAPicture",
     [](const TempDir& f) {
         fs::remove(f.path() / "source/pictures/Shl00.gif");
         fs::create_directory(f.path() / "source/pictures/Shl00.gif");
     },
     "make.not-a-file", "catalogue.toml", 3, 11, "pictures/Shl00.gif"},
    {"UnknownKey", edit("x = 84", "x = 84\nz = 1"), "make.manifest", "catalogue.toml", 19, 1,
     "「z」"},
    {"SevenComics",
     [](const TempDir& f) {
         f.write("source/catalogue.toml",
                 readFile(f.path() / "source/catalogue.toml") + seventhComic());
     },
     "make.manifest", "catalogue.toml", 77, 1, "6 つまで"},
    {"NoComic",
     [](const TempDir& f) {
         const std::string toml = readFile(f.path() / "source/catalogue.toml");
         f.write("source/catalogue.toml", toml.substr(0, toml.find("[[comic]]")));
     },
     "make.manifest", "catalogue.toml", 1, 1, "一つもありません"},
    {"NoManifest", [](const TempDir& f) { fs::remove(f.path() / "source/catalogue.toml"); },
     "make.no-manifest", "catalogue.toml", 0, 0, "ないか"},
    {"ThreePages", edit(", \"pictures/C0104.gif\"]", "]"), "make.manifest", "catalogue.toml", 14, 9,
     "4 ページ"},
    {"UnknownFit",
     edit("opening = \"pictures/Shl00.gif\"",
          "opening = { file = \"pictures/Shl00.gif\", fit = \"stretch\" }"),
     "make.manifest", "catalogue.toml", 3, 48, "stretch"},
    {"BadColour",
     edit("opening = \"pictures/Shl00.gif\"",
          "opening = { file = \"pictures/Shl00.gif\", background = \"red\" }"),
     "make.manifest", "catalogue.toml", 3, 55, "#RRGGBB"},
    {"NumberAsText", edit("x = 84", "x = \"84\""), "make.manifest", "catalogue.toml", 18, 5,
     "整数"},
    {"UnclosedString", edit("\"pictures/Shl00.gif\"", "\"pictures/Shl00.gif"), "make.manifest",
     "catalogue.toml", 3, 30, "閉じていません"},
    {"KeyTwice", edit("y = 52", "y = 52\ny = 53"), "make.manifest", "catalogue.toml", 20, 1,
     "二度"},
    {"PlaceWithoutTheOther", edit("y = 52\n", "\n"), "make.manifest", "catalogue.toml", 11, 1,
     "x と y"},
    {"TextNotUtf8", write("texts/Story02.txt", "\x82\xA0\n"), "make.text-not-cp932",
     "texts/Story02.txt", 1, 1, "UTF-8"},
    {"TextOutsideCp932", write("texts/Buy03.txt", "定価\n七百円 \xF0\x9F\x98\x80\n"),
     "make.text-not-cp932", "texts/Buy03.txt", 2, 5, "U+1F600"},
    {"TitleOutsideCp932", edit("～試し読み", "\xF0\xA0\xAE\xB7"), "make.title", "catalogue.toml", 2,
     9, "U+20BB7"},
};

void PrintTo(const BrokenSource& row, std::ostream* out) {
    *out << row.name;
}

class BrokenSourceTest : public testing::TestWithParam<BrokenSource> {};

TEST_P(BrokenSourceTest, ReportsItsMistakeAndWritesNothing) {
    guiApplication();
    const BrokenSource& row = GetParam();
    TempDir folder;
    copySource(folder);
    row.damage(folder);
    // An earlier catalogue stays as it was.
    folder.write("out/Koma.ini", "earlier");
    TCheckReport report;
    EXPECT_FALSE(MakeCatalogue(systemPath(folder.path() / "source"),
                               systemPath(folder.path() / "out"), report));
    ASSERT_EQ(report.Count(TSeverity::Error), 1) << errors(report);
    const TFinding& finding =
        *std::find_if(report.Findings().begin(), report.Findings().end(),
                      [](const TFinding& f) { return f.Severity == TSeverity::Error; });
    EXPECT_EQ(finding.Kind, row.kind);
    EXPECT_EQ(finding.File, row.file);
    EXPECT_EQ(finding.Line, row.line);
    EXPECT_EQ(finding.Column, row.column);
    EXPECT_NE(finding.Message.find(row.message), std::string::npos) << finding.Message;
    EXPECT_EQ(contents(folder.path() / "out"),
              (std::vector<std::pair<std::string, std::string>>{{"Koma.ini", "earlier"}}));
    // Nothing is left beside it either.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 2u);
}

INSTANTIATE_TEST_SUITE_P(Make, BrokenSourceTest, testing::ValuesIn(brokenSources),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Make, MistakesAreReportedTogether) {
    guiApplication();
    TempDir folder;
    copySource(folder);
    fs::remove(folder.path() / "source/pictures/Ph01.gif");
    fs::remove(folder.path() / "source/texts/Data02.txt");
    edit("x = 84", "x = 84\nz = 1")(folder);
    TCheckReport report;
    EXPECT_FALSE(MakeCatalogue(systemPath(folder.path() / "source"),
                               systemPath(folder.path() / "out"), report));
    EXPECT_EQ(report.Count(TSeverity::Error), 3) << errors(report);
    EXPECT_FALSE(fs::exists(folder.path() / "out"));
}

// A photograph as a camera gives one: smooth gradients, soft shapes and
// sensor noise, larger than its box and of another shape.
QImage photograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0, 6);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const double d = std::hypot(u - 0.6, v - 0.4);
            const auto level = [&](double value) {
                return std::clamp(static_cast<int>(value + noise(random)), 0, 255);
            };
            image.setPixel(x, y,
                           qRgb(level(60 + 150 * u + 40 * std::sin(9 * v)),
                                level(200 * (1 - v) * (d < 0.25 ? 0.6 : 1.0) + 30),
                                level(120 + 100 * std::cos(6 * d))));
        }
    return image;
}

TEST(MakePicture, PhotographBecomesAGifOfItsBoxWithinTheStatedQuality) {
    guiApplication();
    TempDir folder;
    const std::string path = systemPath(folder.path() / "photo.png");
    ASSERT_TRUE(photograph(1000, 1500).save(QString::fromStdString(path)));
    const TPictureSource cover;
    const TMadePicture made = MakePicture(path, cover, 296, 420);
    EXPECT_FALSE(made.Unchanged);
    EXPECT_GE(made.Psnr, LowQualityPsnr);
    EXPECT_LT(made.Psnr, 100.0); // a photograph loses something in 256 colours
    const GifFacts facts = InspectGif(made.Gif);
    EXPECT_TRUE(facts.FirstImageDecodes);
    EXPECT_EQ(facts.Width, 296);
    EXPECT_EQ(facts.Height, 420);
    EXPECT_EQ(facts.ImageCount, 1);
    // Judged apart from the code's own figure: against Qt's smooth scaling of
    // the middle of the photograph (cover cuts its top and bottom).
    const QImage expected = photograph(1000, 1500)
                                .copy(0, (1500 - 1419) / 2, 1000, 1419)
                                .scaled(296, 420, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    TBitmap shown;
    LoadGifBytes(made.Gif, shown);
    double squares = 0;
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 296; ++x) {
            const TRGBQuad p = shown.Pixel(x, y);
            const QRgb q = expected.pixel(x, y);
            for (const double d :
                 {double(p.Red) - qRed(q), double(p.Green) - qGreen(q), double(p.Blue) - qBlue(q)})
                squares += d * d;
        }
    EXPECT_GE(10 * std::log10(255.0 * 255 / (squares / (3.0 * 296 * 420))), LowQualityPsnr);
}

// Colours at random, as no picture is: no 256 of them come near, and the
// report says so for that picture alone.
TEST(Make, AReductionThatShowsIsWarned) {
    guiApplication();
    TempDir folder;
    copySource(folder);
    QImage noise(296, 420, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, static_cast<QRgb>(random()) | 0xFF000000u);
    ASSERT_TRUE(noise.save(QString::fromStdString(systemPath(folder.path() / "source/noise.png"))));
    edit("pictures/C0203.gif", "noise.png")(folder);
    TCheckReport report;
    ASSERT_TRUE(MakeCatalogue(systemPath(folder.path() / "source"),
                              systemPath(folder.path() / "out"), report));
    ASSERT_EQ(report.Findings().size(), 1u) << report.Text();
    EXPECT_EQ(report.Findings()[0].Kind, "make.low-quality");
    EXPECT_EQ(report.Findings()[0].File, "Data/C0203.gif");
    EXPECT_EQ(report.ExitCode(), 1);
}

TEST(MakePicture, ContainLeavesTheBackgroundAroundThePicture) {
    guiApplication();
    TempDir folder;
    const std::string path = systemPath(folder.path() / "wide.png");
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(qRgb(0, 200, 0));
    ASSERT_TRUE(wide.save(QString::fromStdString(path)));
    TPictureSource contain;
    contain.Fit = TFit::Contain;
    contain.Background = {255, 0, 255};
    TBitmap shown;
    LoadGifBytes(MakePicture(path, contain, 200, 200).Gif, shown);
    ASSERT_EQ(shown.Width(), 200);
    // 400 × 100 in 200 × 200 is 200 × 50, from row 75 to row 124.
    for (const auto& [y, green] : {std::pair{0, false}, std::pair{74, false}, std::pair{75, true},
                                   std::pair{124, true}, std::pair{125, false}}) {
        const TRGBQuad pixel = shown.Pixel(100, y);
        EXPECT_EQ(pixel, (green ? TRGBQuad{0, 200, 0, 0} : TRGBQuad{255, 0, 255, 0}))
            << "row " << y;
    }
    // Cover fills the box with the picture's middle.
    TBitmap covered;
    LoadGifBytes(MakePicture(path, TPictureSource{}, 200, 200).Gif, covered);
    EXPECT_EQ(covered.Pixel(0, 0), (TRGBQuad{0, 200, 0, 0}));
}

// PNGs of every kind libpng reads a row at a time come out in their colours:
// grey, 16 bits a channel, a palette, one bit a pixel, with and without alpha.
TEST(MakePicture, EveryKindOfPngInItsColours) {
    guiApplication();
    TempDir folder;
    QImage picture(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            picture.setPixel(x, y, x < 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    for (const QImage::Format format :
         {QImage::Format_Grayscale8, QImage::Format_Grayscale16, QImage::Format_Indexed8,
          QImage::Format_Mono, QImage::Format_RGBA64, QImage::Format_RGB888,
          QImage::Format_ARGB32}) {
        const std::string path = systemPath(folder.path() / "kind.png");
        ASSERT_TRUE(picture.convertToFormat(format).save(QString::fromStdString(path), "png"));
        TBitmap shown;
        LoadGifBytes(MakePicture(path, {}, 8, 6).Gif, shown);
        ASSERT_EQ(shown.Width(), 8) << format;
        EXPECT_EQ(shown.Pixel(1, 2), (TRGBQuad{0, 0, 0, 0})) << format;
        EXPECT_EQ(shown.Pixel(6, 3), (TRGBQuad{255, 255, 255, 0})) << format;
    }
}

// A camera stores a photograph taken upright as it lay on its sensor, with a
// note to turn it: the GIF shows it upright.
TEST(MakePicture, APhotographIsTurnedAsItsFileSays) {
    guiApplication();
    TempDir folder;
    // Wide on the sensor, the left half red, the right blue; turned a quarter
    // clockwise it stands tall, red on top.
    QImage sensor(1600, 1000, QImage::Format_RGB32);
    sensor.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 800; ++x)
            sensor.setPixel(x, y, qRgb(255, 0, 0));
    const std::string path = systemPath(folder.path() / "upright.jpg");
    ASSERT_TRUE(sensor.save(QString::fromStdString(path), "jpeg"));
    // After the start of the image, an Exif segment (big-endian TIFF) whose
    // one entry is the orientation (0x0112, a SHORT): 6, turn a quarter clockwise.
    const std::string exif("\xFF\xE1\x00\x22"
                           "Exif\0\0"
                           "MM\x00\x2A\x00\x00\x00\x08"
                           "\x00\x01"
                           "\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                           "\x00\x00\x00\x00",
                           36);
    folder.write("upright.jpg", readFile(path).insert(2, exif));
    TBitmap shown;
    LoadGifBytes(MakePicture(path, {}, 100, 160).Gif, shown);
    const TRGBQuad top = shown.Pixel(50, 20), bottom = shown.Pixel(50, 140);
    EXPECT_GT(top.Red, 200);
    EXPECT_LT(top.Blue, 60);
    EXPECT_GT(bottom.Blue, 200);
    EXPECT_LT(bottom.Red, 60);
}

TEST(MakePicture, AGifAlreadyRightPassesUnchangedAndOneOfAnotherSizeDoesNot) {
    guiApplication();
    TempDir folder;
    const std::string gif = twoColourGif(30, 20);
    const std::string path = folder.write("right.gif", gif);
    const TMadePicture same = MakePicture(path, {}, 30, 20);
    EXPECT_TRUE(same.Unchanged);
    EXPECT_EQ(same.Gif, gif);
    const TMadePicture other = MakePicture(path, {}, 31, 20);
    EXPECT_FALSE(other.Unchanged);
    EXPECT_EQ(InspectGif(other.Gif).Width, 31);
}

TEST(MakePicture, AFileThatIsNoPictureIsRefused) {
    guiApplication();
    TempDir folder;
    for (const std::string& bytes :
         {std::string("not a picture"), std::string("\x89PNG\r\n\x1a\n")})
        EXPECT_THROW(MakePicture(folder.write("bad.png", bytes), {}, 10, 10), TPictureError);
}

// A format whose reader cannot scale while it decodes is decoded whole:
// one that would pass Qt's limit for one image is refused by its size, from
// its header alone (the pixels need not even be there).
TEST(MakePicture, APictureTooLargeToDecodeWholeIsRefusedBySize) {
    guiApplication();
    TempDir folder;
    const auto ppm = [](int side) {
        return "P6\n" + std::to_string(side) + " " + std::to_string(side) + "\n255\n";
    };
    try {
        MakePicture(folder.write("large.ppm", ppm(6000)), {}, 600, 420);
        ADD_FAILURE() << "no error";
    } catch (const TPictureError& error) {
        EXPECT_NE(std::string(error.what()).find("6000 × 6000 の PPM"), std::string::npos)
            << error.what();
    }
    // One within the limit is decoded: its pixels missing, as a picture that cannot be read.
    try {
        MakePicture(folder.write("small.ppm", ppm(100)), {}, 600, 420);
        ADD_FAILURE() << "no error";
    } catch (const TPictureError& error) {
        EXPECT_EQ(std::string(error.what()).find("× 100"), std::string::npos) << error.what();
    }
}

std::string qtEncoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        throw std::runtime_error(std::string("Qt cannot write ") + format);
    return bytes.toStdString();
}

// A BMP's rows turned to run from the top, as its height's sign says.
std::string topDownBmp(const QImage& image) {
    std::string bytes = qtEncoded(image.convertToFormat(QImage::Format_RGB888), "bmp");
    const auto at = [&](std::size_t i) {
        return static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[i]));
    };
    const std::size_t offset = at(10) | at(11) << 8 | at(12) << 16;
    const std::int32_t height = -image.height();
    for (int i = 0; i < 4; ++i)
        bytes[22 + static_cast<std::size_t>(i)] =
            static_cast<char>(static_cast<std::uint32_t>(height) >> (8 * i));
    const std::size_t row = (static_cast<std::size_t>(image.width()) * 3 + 3) / 4 * 4;
    std::string pixels;
    for (int y = image.height() - 1; y >= 0; --y)
        pixels += bytes.substr(offset + static_cast<std::size_t>(y) * row, row);
    return bytes.replace(offset, pixels.size(), pixels);
}

std::string encoded(const std::string& format, const QImage& image) {
    if (format == "interlaced png")
        return InterlacedPng(image);
    if (format == "gif" || format == "interlaced gif")
        return CubeGif(image, format != "gif");
    // A first image smaller than the screen, within it; one that reaches
    // beyond its right and bottom.
    if (format == "placed gif")
        return CubeGif(image.copy(0, 0, image.width() / 2, image.height() / 2), false, image.size(),
                       QPoint(image.width() / 4, image.height() / 3));
    if (format == "overhanging gif")
        return CubeGif(image, false, image.size(), QPoint(image.width() / 3, image.height() / 4));
    if (format == "top-down bmp")
        return topDownBmp(image);
    if (format == "8-bit bmp")
        return qtEncoded(image.convertToFormat(QImage::Format_Indexed8), "bmp");
    if (format == "32-bit bmp")
        return qtEncoded(image.convertToFormat(QImage::Format_ARGB32), "bmp");
    if (format == "lossless webp")
        return qtEncoded(image, "webp", 100);
    return qtEncoded(image, format.c_str(), 90);
}

const char* const everyFormat[] = {"png",       "interlaced png", "bmp", "top-down bmp",
                                   "8-bit bmp", "32-bit bmp",     "gif", "interlaced gif",
                                   "webp",      "lossless webp",  "jpeg"};

// However a format is read (a row at a time, pass by pass, scaled while it
// decodes), the picture in its box is the one its whole decode by Qt gives,
// made from a PNG of it: the same where each pixel is still read whole,
// within a level where the order of the sums changes, within a few where
// the decoder scales first.
TEST(MakePicture, EveryFormatMakesWhatItsWholeDecodeMakes) {
    guiApplication();
    TempDir folder;
    const QImage picture = photograph(360, 270);
    struct Case {
        const char* format;
        int largest; // difference of one channel
        double mean; // difference over every channel
    };
    for (const Case& row :
         {Case{"png", 0, 0}, Case{"interlaced png", 1, 0.01}, Case{"bmp", 0, 0},
          Case{"top-down bmp", 0, 0}, Case{"8-bit bmp", 0, 0}, Case{"32-bit bmp", 0, 0},
          Case{"gif", 0, 0}, Case{"interlaced gif", 1, 0.01}, Case{"placed gif", 0, 0},
          Case{"overhanging gif", 1, 0.01}, Case{"webp", 6, 0.5}, Case{"lossless webp", 0, 0}}) {
        const std::string path = folder.write("picture", encoded(row.format, picture));
        const QImage whole(QString::fromStdString(path));
        ASSERT_FALSE(whole.isNull()) << row.format;
        const std::string reference = systemPath(folder.path() / "whole.png");
        ASSERT_TRUE(whole.save(QString::fromStdString(reference)));
        for (const TFit fit : {TFit::Cover, TFit::Contain}) {
            TPictureSource source;
            source.Fit = fit;
            const std::vector<std::uint8_t> made = ReducePicture(path, source, 40, 40).Scaled;
            const std::vector<std::uint8_t> wanted =
                ReducePicture(reference, source, 40, 40).Scaled;
            ASSERT_EQ(made.size(), wanted.size());
            int largest = 0;
            double sum = 0;
            for (std::size_t i = 0; i < made.size(); ++i) {
                const int difference = std::abs(int(made[i]) - int(wanted[i]));
                largest = std::max(largest, difference);
                sum += difference;
            }
            EXPECT_LE(largest, row.largest) << row.format;
            EXPECT_LE(sum / double(made.size()), row.mean) << row.format;
        }
    }
}

// Qt's limit for one image made small: no format that is read a row at a
// time or scaled while it decodes comes near it, while one decoded whole is
// refused by it.
TEST(MakePicture, EveryFormatIsMadeWithoutDecodingItWhole) {
    guiApplication();
    TempDir folder;
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);
    const std::unique_ptr<void, std::function<void(void*)>> restore(
        &folder, [limit](void*) { QImageReader::setAllocationLimit(limit); });
    // 4 bytes a pixel whole: 1.9 MB.
    const QImage picture = photograph(800, 600);
    for (const char* format : everyFormat) {
        const std::string path = folder.write("large", encoded(format, picture));
        try {
            const TMadePicture made = MakePicture(path, {}, 60, 45);
            EXPECT_GE(made.Psnr, LowQualityPsnr) << format;
        } catch (const TPictureError& error) {
            ADD_FAILURE() << format << ": " << error.what();
        }
    }
    const std::string ppm = folder.write("large.ppm", qtEncoded(picture, "ppm"));
    EXPECT_THROW(MakePicture(ppm, {}, 60, 45), TPictureError);
}

// A file of each format cut short, or holding little more than its header,
// is refused with a message, never decoded in part.
TEST(MakePicture, ADamagedFileOfEveryFormatIsRefused) {
    guiApplication();
    TempDir folder;
    const QImage picture = photograph(120, 90);
    for (const char* format : everyFormat) {
        if (std::string(format) == "jpeg")
            continue; // Qt shows a cut JPEG in part, grey below the cut
        const std::string bytes = encoded(format, picture);
        for (const std::size_t size : {bytes.size() / 2, std::size_t{40}, std::size_t{14}}) {
            const std::string path = folder.write("damaged", bytes.substr(0, size));
            EXPECT_THROW(MakePicture(path, {}, 60, 45), TPictureError)
                << format << " cut at " << size;
        }
    }
}

// A BMP's header may say what no BMP holds.
TEST(MakePicture, ABmpWhoseHeaderCannotBeIsRefused) {
    guiApplication();
    TempDir folder;
    const std::string good = encoded("8-bit bmp", photograph(30, 20));
    const auto with = [&](std::size_t at, std::uint32_t value, int size) {
        std::string bytes = good;
        for (int i = 0; i < size; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::string>>{
             {"no width", with(18, 0, 4)},
             {"a width too large", with(18, 0x7FFFFFFF, 4)},
             {"a height too large", with(22, 0x80000000, 4)},
             {"3 bits a pixel", with(28, 3, 2)},
             {"pixels beyond the end", with(10, 0xFFFFFF, 4)},
             {"a palette larger than 8 bits hold", with(46, 0xFFFFFFFF, 4)}}) {
        const std::string path = folder.write("bad.bmp", bytes);
        // A palette said to be larger is read as 256 colours: the pixels then
        // start where the file says.
        if (std::string(name).find("palette") != std::string::npos)
            EXPECT_NO_THROW(MakePicture(path, {}, 30, 20)) << name;
        else
            EXPECT_THROW(MakePicture(path, {}, 30, 20), TPictureError) << name;
    }
}

// A header may say what cannot be read: each is refused saying what it says.
TEST(MakePicture, AHeaderThatCannotBeReadIsRefusedSayingWhy) {
    guiApplication();
    TempDir folder;
    const QImage picture = photograph(30, 20);
    const auto with = [](std::string bytes, std::size_t at, std::uint32_t value, int size,
                         bool bigEndian = false) {
        for (int i = 0; i < size; ++i)
            bytes[at + static_cast<std::size_t>(i)] =
                static_cast<char>(value >> (8 * (bigEndian ? size - 1 - i : i)));
        return bytes;
    };
    // The PNG's width in its header, the header's checksum made again.
    std::string png = with(qtEncoded(picture, "png"), 16, 2000000, 4, true);
    png = with(
        png, 29,
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)),
        4, true);
    const std::string webp = encoded("lossless webp", picture);
    const std::string lossyWebp = encoded("webp", picture);
    GifPicture screen;
    screen.width = screen.height = 65535;
    screen.globalColors = {{1, 2, 3}, {4, 5, 6}};
    screen.frames.push_back(GifFrame{.left = 7, .top = 9, .width = 1, .height = 1, .pixels = {1}});
    for (const auto& [name, bytes, said] :
         std::vector<std::tuple<const char*, std::string, const char*>>{
             {"a BMP of negative width",
              with(encoded("8-bit bmp", picture), 18, static_cast<std::uint32_t>(-30), 4),
              "BMP の大きさが -30 × 20 とあり、画像になりません"},
             {"a PNG too wide", png, "PNG の大きさが 2000000 × 20 とあり、読める大きさを超えます"},
             {"a GIF's screen far larger than its image", writeGif(screen),
              "GIF の画面が 65535 × 65535 とあり、画像の周りが広すぎて読めません"},
             // A lossy WebP is read whole, a lossless one a row at a time
             // however large: it must then be as long as it says.
             {"a lossy WebP larger than is read", with(lossyWebp, 4, 0xFFFFFFF0, 4),
              "WebP の大きさが 4095 MB とあり、読める 256 MB を超えます"},
             {"a lossless WebP of 4 GB", with(webp, 4, 0xFFFFFFF0, 4),
              "WebP が壊れているか、途中で切れています"},
             {"a WebP longer than its file", with(webp, 4, 0x100000, 4),
              "WebP が壊れているか、途中で切れています"}}) {
        try {
            MakePicture(folder.write("bad", bytes), {}, 30, 20);
            ADD_FAILURE() << name << ": no error";
        } catch (const TPictureError& error) {
            EXPECT_EQ(std::string(error.what()), said) << name;
        }
    }
}

// An interlaced image reaching below its GIF's screen loses the same rows as
// one stored in order (Qt's reader, which draws its rows closer, is no
// reference here).
TEST(MakePicture, AnInterlacedGifBeyondItsScreenIsCutAsAPlainOneIs) {
    guiApplication();
    TempDir folder;
    const QImage picture = photograph(60, 45);
    const TPictureSource source;
    std::vector<std::uint8_t> made[2];
    for (const bool interlaced : {false, true})
        made[interlaced] =
            ReducePicture(folder.write("beyond.gif",
                                       CubeGif(picture, interlaced, QSize(70, 50), QPoint(20, 15))),
                          source, 70, 50)
                .Scaled;
    EXPECT_EQ(made[true], made[false]);
}

// A WebP is what its RIFF header says: bytes after it are no part of it.
TEST(MakePicture, AWebpIsReadAsFarAsItsHeaderSays) {
    guiApplication();
    TempDir folder;
    const std::string webp = encoded("lossless webp", photograph(30, 20));
    const TPictureSource source;
    const std::vector<std::uint8_t> alone =
        ReducePicture(folder.write("alone", webp), source, 30, 20).Scaled;
    const std::vector<std::uint8_t> followed =
        ReducePicture(folder.write("followed", webp + std::string(100000, '\xFF')), source, 30, 20)
            .Scaled;
    EXPECT_EQ(followed, alone);
}

// A BMP's channels by their masks, of any width up to all 32 bits.
TEST(MakePicture, ABmpsChannelOfAnyMaskGivesItsLevel) {
    guiApplication();
    TempDir folder;
    struct Case {
        std::uint32_t mask, pixel;
        int red; // the other channels have no mask: 0
    };
    for (const Case& row : {Case{0xFFFFFFFF, 0x80808080, 128}, Case{0xFFFFFFFF, 0xFFFFFFFF, 255},
                            Case{0xFF000000, 0x7F000000, 127}, Case{0x000000FF, 0xFFFFFF33, 51},
                            Case{0x0000FFFF, 0x00008000, 127}, Case{0x00000001, 1, 255}}) {
        // One pixel of 32 bits, its masks after a 40-byte header.
        std::string bmp = "BM";
        const auto put = [&](std::uint32_t value, int size) {
            for (int i = 0; i < size; ++i)
                bmp += static_cast<char>(value >> (8 * i));
        };
        put(14 + 40 + 12 + 4, 4), put(0, 4), put(14 + 40 + 12, 4);
        put(40, 4), put(1, 4), put(1, 4), put(1, 2), put(32, 2), put(3, 4);
        put(4, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
        put(row.mask, 4), put(0, 4), put(0, 4);
        put(row.pixel, 4);
        TPictureSource source;
        source.Background = {9, 9, 9};
        const std::vector<std::uint8_t> made =
            ReducePicture(folder.write("one.bmp", bmp), source, 1, 1).Scaled;
        ASSERT_EQ(made.size(), 4u);
        EXPECT_EQ(std::vector<int>(made.begin(), made.begin() + 3),
                  (std::vector<int>{row.red, 0, 0}))
            << std::hex << row.mask << " " << row.pixel;
    }
}

TEST(ConvertText, ShiftJisWithCrLf) {
    struct Case {
        const char* utf8;
        const char* sjis;
    } cases[] = {
        {"", ""},
        {"a\nb", "a\r\nb"},
        {"a\r\nb\rc\n", "a\r\nb\r\nc\r\n"},
        {"\xEF\xBB\xBF"
         "あ",
         "\x82\xA0"},
        {"～－", "\x81\x60\x81\x7C"},
    };
    for (const Case& c : cases) {
        TCheckReport report;
        EXPECT_EQ(ConvertText("t.txt", c.utf8, report), std::optional<std::string>(c.sjis))
            << c.utf8;
        EXPECT_TRUE(report.Findings().empty());
    }
}

TEST(ConvertText, ACharacterOutsideCodePage932IsRefusedWithItsPlace) {
    TCheckReport report;
    EXPECT_EQ(ConvertText("story.txt", "一行目\nあい\xF0\xA0\xAE\xB7う\n", report), std::nullopt);
    ASSERT_EQ(report.Findings().size(), 1u);
    const TFinding& finding = report.Findings()[0];
    EXPECT_EQ(finding.Severity, TSeverity::Error);
    EXPECT_EQ(finding.File, "story.txt");
    EXPECT_EQ(finding.Line, 2);
    EXPECT_EQ(finding.Column, 3);
    EXPECT_NE(finding.Message.find("「\xF0\xA0\xAE\xB7」（U+20BB7）"), std::string::npos)
        << finding.Message;
}

TEST(Make, ACharacterOnlyWindowsHasGetsKomaChecksNote) {
    guiApplication();
    TempDir folder;
    copySource(folder);
    folder.write("source/texts/Data01.txt", "作者\n第①話\n");
    TCheckReport made;
    ASSERT_TRUE(MakeCatalogue(systemPath(folder.path() / "source"),
                              systemPath(folder.path() / "out"), made))
        << errors(made);
    EXPECT_EQ(readFile(folder.path() / "out/Data/Data01.txt"), "作者\r\n第①話\r\n"_sjis);
    const TCheckReport checked = CheckCatalogue(systemPath(folder.path() / "out"), "koma");
    ASSERT_EQ(checked.Findings().size(), 1u) << checked.Text();
    const TFinding& note = checked.Findings()[0];
    EXPECT_EQ(note.Severity, TSeverity::Note);
    EXPECT_EQ(note.Kind, "text.outside-jis-x-0208");
    EXPECT_EQ(note.File, "Data/Data01.txt");
    EXPECT_EQ(note.Line, 2);
    EXPECT_EQ(note.Column, 2);
}

TEST(ConvertText, ATextOverTheTextBoxIsRefused) {
    TCheckReport fits, over;
    EXPECT_TRUE(ConvertText("t.txt", std::string(32767, 'a') + std::string(16384, '\n'), fits));
    EXPECT_EQ(ConvertText("t.txt", std::string(32768, 'a') + std::string(16384, '\n'), over),
              std::nullopt);
    EXPECT_EQ(over.Count(TSeverity::Error), 1);
}

} // namespace

namespace {

TEST(Toml, ValuesAsWritten) {
    const TTomlValue root = ParseToml("\xEF\xBB\xBF# a comment\n"
                                      "a = \"x\\ty\\u3042\\U0001F600\\\"\"  # after\n"
                                      "b = 'C:\\path'\n"
                                      "c = -1_000\n"
                                      "d = [1, 2,\n  3, ]\n"
                                      "e = { f = true, g = \"h\" }\r\n"
                                      "[t]\n"
                                      "k = +9223372036854775807\n"
                                      "[[r]]\n[[r]]\nm = false\n");
    EXPECT_EQ(root.Find("a")->Text, "x\ty\xE3\x81\x82\xF0\x9F\x98\x80\"");
    EXPECT_EQ(root.Find("a")->Line, 2);
    EXPECT_EQ(root.Find("a")->Column, 5);
    EXPECT_EQ(root.Find("b")->Text, "C:\\path");
    EXPECT_EQ(root.Find("c")->Number, -1000);
    ASSERT_EQ(root.Find("d")->Items.size(), 3u);
    EXPECT_EQ(root.Find("d")->Items[2].Number, 3);
    EXPECT_EQ(root.Find("d")->Items[2].Line, 6);
    EXPECT_TRUE(root.Find("e")->Find("f")->Flag);
    EXPECT_EQ(root.Find("e")->Find("g")->Text, "h");
    EXPECT_EQ(root.Find("t")->Find("k")->Number, INT64_MAX);
    ASSERT_EQ(root.Find("r")->Items.size(), 2u);
    EXPECT_FALSE(root.Find("r")->Items[1].Find("m")->Flag);
    EXPECT_EQ(root.Find("r")->Items[1].Line, 11);
    // Arrays and inline tables nested as deeply as they may be.
    std::string deep = "a = ";
    for (int i = 0; i < 16; ++i)
        deep += "[{b = ";
    deep += "1";
    for (int i = 0; i < 16; ++i)
        deep += "}]";
    const TTomlValue nested = ParseToml(deep + "\n");
    const TTomlValue* inner = nested.Find("a");
    for (int i = 0; i < 16; ++i)
        inner = inner->Items.at(0).Find("b");
    EXPECT_EQ(inner->Number, 1);
}

TEST(Toml, MistakesAtTheirPlace) {
    struct Case {
        std::string text;
        int line, column;
    } cases[] = {
        {"a = 1\nb = \n", 2, 5},                // no value
        {"a = 1 2\n", 1, 7},                    // more after the value
        {"a.b = 1\n", 1, 2},                    // a dotted key
        {"\"a\" = 1\n", 1, 1},                  // a quoted key
        {"a = 1\na = 2\n", 2, 1},               // a key twice
        {"[[t]]\na = 1\nb = 2\na = 3\n", 4, 1}, // a key twice in a table
        {"a = {b = 1, b = 2}\n", 1, 13},        // a key twice in an inline table
        {"[t]\n[t]\n", 2, 1},                   // a table twice
        {"a = 1\n[a]\n", 2, 1},                 // a table over a key
        {"a = \"x\n", 1, 7},                    // a string not closed
        {"a = \"\\q\"\n", 1, 7},                // an unknown escape
        {"a = \"\"\"x\"\"\"\n", 1, 6},          // a multi-line string
        {"a = 1.5\n", 1, 6},                    // a float
        {"a = 0x10\n", 1, 6},                   // hexadecimal
        {"a = 012\n", 1, 5},                    // a leading zero
        {"a = 1__0\n", 1, 7},                   // two underscores
        {"a = 9223372036854775808\n", 1, 5},    // one past the largest
        {"a = [1 2]\n", 1, 8},                  // no comma
        {"a = tru\n", 1, 5},                    // not a boolean
        {"a = \"\xC3\x28\"\n", 1, 6},           // no UTF-8
        {"a = 1\rb = 2\n", 1, 7},               // a lone CR
        {"[t\n", 1, 3},                         // a header not closed
        // Nested one level too deep, and far too deep, both at the first
        // opening past the limit.
        {"a = " + std::string(33, '[') + std::string(33, ']') + "\n", 1, 37},
        {"a = {b = " + std::string(31, '[') + "{c = 1}" + std::string(31, ']') + "}\n", 1, 41},
        {"title = " + std::string(200000, '['), 1, 41},
    };
    for (const Case& c : cases) {
        try {
            ParseToml(c.text);
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const TTomlError& error) {
            EXPECT_EQ(error.Line, c.line) << c.text << ": " << error.what();
            EXPECT_EQ(error.Column, c.column) << c.text << ": " << error.what();
        }
    }
}

// The README's complete example is a manifest as koma-make reads it.
TEST(Manifest, TheReadmesExampleReadsWithoutAMistake) {
    const std::string readme = readFile(KOMA_README);
    const std::size_t start = readme.find("```toml\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("```\n", start + 8);
    TCheckReport report;
    const TManifest manifest = ReadManifest(readme.substr(start + 8, end - start - 8), report);
    EXPECT_TRUE(report.Findings().empty()) << report.Text();
    ASSERT_EQ(manifest.Comics.size(), 2u);
    EXPECT_EQ(manifest.Shelf.Fit, TFit::Contain);
    EXPECT_EQ(manifest.Shelf.Background, (TRgb{0x5c, 0x3a, 0x22}));
    EXPECT_EQ(manifest.Comics[0].Pages[3].File, "comic1/p4.jpg");
    EXPECT_EQ(manifest.Comics[0].Pages[3].Background, (TRgb{255, 255, 255}));
    EXPECT_EQ(manifest.Comics[0].Pages[2].Fit, TFit::Cover);
    EXPECT_EQ(manifest.Comics[1].X, 252);
}

TEST(MakeSettings, EveryKeyTheManifestGivesAndNothingElse) {
    TManifest manifest;
    manifest.Title = " 見本 ";
    manifest.ThumbnailWidth = 120;
    manifest.Comics.resize(2);
    manifest.Comics[0].X = 10;
    manifest.Comics[0].Y = -20;
    manifest.Comics[1].X = 300;
    manifest.Comics[1].Y = 40;
    TCheckReport report;
    EXPECT_EQ(MakeSettings(manifest, report),
              "[Application]\r\nTitle=\" 見本 \"\r\nMaxComicNum=2\r\n\r\n[FileName]\r\n"
              "Data1=Data01.txt\r\nStory1=Story01.txt\r\nData2=Data02.txt\r\nStory2=Story02.txt\r\n"
              "\r\n[Size]\r\nWidth=120\r\n\r\n[Position]\r\nComic1_X=10\r\nComic1_Y=-20\r\n"
              "Comic2_X=300\r\nComic2_Y=40\r\n"_sjis);
    EXPECT_TRUE(report.Findings().empty());
    // No title, no size: none written, the viewer's defaults stand.
    TManifest bare;
    bare.Comics.resize(1);
    EXPECT_EQ(MakeSettings(bare, report), "[Application]\r\nMaxComicNum=1\r\n\r\n[FileName]\r\n"
                                          "Data1=Data01.txt\r\nStory1=Story01.txt\r\n\r\n"
                                          "[Position]\r\nComic1_X=252\r\nComic1_Y=126\r\n");
}

TEST(MakeSettings, TitlesThatTheReadWouldChangeAreQuotedOrRefused) {
    struct Case {
        const char* title;
        const char* written; // "" when refused
    } cases[] = {
        {"\"A\"", "Title=\"\"A\"\"\r\n"},
        {"'A'", "Title=\"'A'\"\r\n"},
        {"A\"", "Title=A\"\r\n"},
        {"", "Title=\r\n"},
        {"a\nb", ""},
    };
    for (const Case& c : cases) {
        TManifest manifest;
        manifest.Title = c.title;
        manifest.Comics.resize(1);
        TCheckReport report;
        const std::string ini = MakeSettings(manifest, report);
        if (*c.written == '\0') {
            EXPECT_EQ(ini, "") << c.title;
            EXPECT_EQ(report.Count(TSeverity::Error), 1) << c.title;
        } else {
            EXPECT_NE(ini.find(c.written), std::string::npos) << c.title << "\n" << ini;
        }
    }
    TManifest longest, over;
    longest.Title = std::string(1023, 'a');
    over.Title = std::string(1022, 'a') + "あ";
    longest.Comics.resize(1);
    over.Comics.resize(1);
    TCheckReport fits, cut;
    EXPECT_NE(MakeSettings(longest, fits), "");
    EXPECT_EQ(MakeSettings(over, cut), "");
    EXPECT_EQ(cut.Count(TSeverity::Error), 1);
}

// A spoken title goes to [Speech] under its comic's number, only for the
// comics that have one, quoted or refused as the title is.
TEST(MakeSettings, SpokenTitlesAreWrittenForTheComicsThatHaveThem) {
    TManifest manifest;
    manifest.Comics.resize(3);
    manifest.Comics[0].SpokenTitle = "星の町";
    manifest.Comics[2].SpokenTitle = " 海 ";
    TCheckReport report;
    const std::string ini = MakeSettings(manifest, report);
    EXPECT_TRUE(report.Findings().empty());
    const std::string speech = "\r\n[Speech]\r\nTitle1=星の町\r\nTitle3=\" 海 \"\r\n"_sjis;
    ASSERT_GE(ini.size(), speech.size());
    EXPECT_EQ(ini.substr(ini.size() - speech.size()), speech) << ini;
    TManifest none;
    none.Comics.resize(2);
    EXPECT_EQ(MakeSettings(none, report).find("[Speech]"), std::string::npos);
    TManifest broken;
    broken.Comics.resize(1);
    broken.Comics[0].SpokenTitle = "星\nの町";
    broken.Comics[0].SpokenTitlePlace = {7, 16};
    TCheckReport refused;
    EXPECT_EQ(MakeSettings(broken, refused), "");
    ASSERT_EQ(refused.Findings().size(), 1u);
    EXPECT_EQ(refused.Findings()[0].Line, 7);
    EXPECT_NE(refused.Findings()[0].Message.find("読み上げる題名"), std::string::npos);
}

// The automatic grid, for every count of comics and thumbnails of the
// default size and larger: koma-check finds nothing to say of the places.
TEST(MakeSettings, TheGridFitsTheSelectionScreen) {
    guiApplication();
    for (int count = 1; count <= 6; ++count)
        for (const int height : {134, 180}) {
            TManifest manifest;
            manifest.ThumbnailHeight = height;
            manifest.Comics.resize(static_cast<std::size_t>(count));
            for (TComicSource& comic : manifest.Comics)
                comic.SpokenTitle = "見本";
            TCheckReport report;
            TempDir folder;
            folder.write("Koma.ini", MakeSettings(manifest, report));
            ASSERT_TRUE(report.Findings().empty());
            const TCheckReport checked = CheckCatalogue(systemPath(folder.path()), "koma");
            for (const TFinding& finding : checked.Findings())
                EXPECT_FALSE(finding.Kind.starts_with("settings."))
                    << count << " comics, " << height << ": " << finding.Message;
        }
    TManifest tooLarge;
    tooLarge.ThumbnailWidth = 201;
    tooLarge.Comics.resize(3);
    TCheckReport report;
    EXPECT_EQ(MakeSettings(tooLarge, report), "");
    EXPECT_EQ(report.Findings().at(0).Kind, "make.grid");
}

TEST(MakePicture, TransparencyShowsTheBackground) {
    guiApplication();
    TempDir folder;
    QImage half(40, 20, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            half.setPixel(x, y, qRgba(0, 0, 255, 255));
    const std::string path = systemPath(folder.path() / "half.png");
    ASSERT_TRUE(half.save(QString::fromStdString(path)));
    TPictureSource source;
    source.Background = {250, 250, 0};
    TBitmap shown;
    LoadGifBytes(MakePicture(path, source, 40, 20).Gif, shown);
    EXPECT_EQ(shown.Pixel(5, 10), (TRGBQuad{0, 250, 250, 0}));
    EXPECT_EQ(shown.Pixel(35, 10), (TRGBQuad{255, 0, 0, 0}));
}

// Around a GIF's first image its screen shows the GIF's background colour,
// or the manifest's where that colour is the transparent one.
TEST(MakePicture, AroundAGifsImageIsItsBackgroundColour) {
    guiApplication();
    TempDir folder;
    TPictureSource source;
    source.Background = {250, 250, 0};
    const TRGBQuad red{0, 0, 200, 0}, blue{255, 0, 0, 0}, green{0, 200, 0, 0},
        manifest{0, 250, 250, 0};
    // The background's index 0 is the global table's red, also where the
    // image has a table of its own (green, blue).
    struct Case {
        int transparent;
        bool ownTable;
        TRGBQuad around;
        TRGBQuad corner; // the image's colour 0, at its corner
        TRGBQuad image;  // its colour 1
    };
    for (const auto& [transparent, ownTable, around, corner, image] :
         {Case{-1, false, red, red, blue}, Case{0, false, manifest, manifest, blue},
          Case{1, false, red, red, manifest}, Case{-1, true, red, green, blue}}) {
        GifPicture picture;
        picture.width = 40;
        picture.height = 20;
        picture.globalColors = {{200, 0, 0}, {0, 0, 255}};
        picture.frames.push_back(GifFrame{.left = 20, .width = 20, .height = 20});
        if (ownTable)
            picture.frames[0].localColors = {{0, 200, 0}, {0, 0, 255}};
        picture.frames[0].pixels.assign(400, 1);
        picture.frames[0].pixels[0] = 0;
        picture.frames[0].control = GifControl{.transparentIndex = transparent};
        const std::string path = folder.write("placed.gif", writeGif(picture));
        TBitmap shown;
        LoadGifBytes(MakePicture(path, source, 40, 20).Gif, shown);
        EXPECT_EQ(shown.Pixel(5, 10), around) << transparent << ownTable;
        EXPECT_EQ(shown.Pixel(35, 10), image) << transparent << ownTable;
        EXPECT_EQ(shown.Pixel(20, 0), corner) << transparent << ownTable;
    }
}

} // namespace

namespace {

TEST(WriteCatalogue, AnOutThatIsNoFolderIsLeftAsItIs) {
    TempDir folder;
    const std::string out = folder.write("out", "a file");
    EXPECT_THROW(WriteCatalogue({{"Koma.ini", "x"}}, out), std::runtime_error);
    EXPECT_EQ(readFile(out), "a file");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(WriteCatalogue, AFinishThatFailsLeavesTheEarlierOut) {
    TempDir folder;
    folder.write("out/Koma.ini", "earlier");
    EXPECT_THROW(WriteCatalogue({{"Koma.ini", "new"}}, systemPath(folder.path() / "out"),
                                [](const fs::path&) { throw std::runtime_error("no bundle"); }),
                 std::runtime_error);
    EXPECT_EQ(readFile(folder.path() / "out/Koma.ini"), "earlier");
    WriteCatalogue({{"Koma.ini", "new"}, {"Data/Buy01.txt", "b"}},
                   systemPath(folder.path() / "out"));
    EXPECT_EQ(contents(folder.path()), (std::vector<std::pair<std::string, std::string>>{
                                           {"out/Data/Buy01.txt", "b"}, {"out/Koma.ini", "new"}}));
}

} // namespace

namespace {

TEST(WriteCatalogue, AFolderOfOtherFilesIsNotReplaced) {
    TempDir folder;
    folder.write("out/Koma.ini", "earlier");
    folder.write("out/holiday.jpg", "a photograph");
    EXPECT_THROW(WriteCatalogue({{"Koma.ini", "new"}}, systemPath(folder.path() / "out")),
                 std::runtime_error);
    EXPECT_EQ(contents(folder.path()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"out/Koma.ini", "earlier"}, {"out/holiday.jpg", "a photograph"}}));
}

// Makes the file at `path` immutable, or not: not even root removes it then.
bool setImmutable(const fs::path& path, bool on) {
    const int file = open(path.c_str(), O_RDONLY);
    if (file < 0)
        return false;
    int flags = 0;
    bool done = ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    close(file);
    return done;
}

TEST(WriteCatalogue, AnEarlierOutThatWillNotGoIsLeftOverAndTheNewOneStands) {
    TempDir folder;
    const fs::path stuck = folder.write("out/Data/Buy01.txt", "earlier");
    if (!setImmutable(stuck, true))
        GTEST_SKIP() << "no immutable files here (FS_IOC_SETFLAGS needs CAP_LINUX_IMMUTABLE)";
    std::string leftOver;
    EXPECT_NO_THROW(leftOver =
                        WriteCatalogue({{"Koma.ini", "new"}}, systemPath(folder.path() / "out")));
    fs::path old;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().filename() != "out")
            old = entry.path();
    ASSERT_FALSE(old.empty());
    EXPECT_TRUE(setImmutable(old / "Data/Buy01.txt", false));
    EXPECT_NE(leftOver.find(old.string()), std::string::npos) << leftOver;
    EXPECT_EQ(contents(folder.path() / "out"),
              (std::vector<std::pair<std::string, std::string>>{{"Koma.ini", "new"}}));
}

TEST(MakeCatalogue, AnOutThatHoldsTheSourceIsRefusedBeforeAnythingIsRead) {
    TempDir folder;
    folder.write("source/catalogue.toml", "not even TOML");
    for (const fs::path& out :
         {folder.path() / "source", folder.path(), folder.path() / "source/."}) {
        TCheckReport report;
        EXPECT_THROW(MakeCatalogue(systemPath(folder.path() / "source"), systemPath(out), report),
                     std::runtime_error)
            << out;
        EXPECT_TRUE(report.Findings().empty());
    }
    EXPECT_EQ(readFile(folder.path() / "source/catalogue.toml"), "not even TOML");
}

TEST(MakeCatalogue, AnOutThatCannotBeFollowedIsRefusedForItsCause) {
    TempDir folder;
    folder.write("source/catalogue.toml", "not even TOML");
    // A name longer than any file system's.
    const std::string out = systemPath(folder.path() / std::string(300, 'x'));
    TCheckReport report;
    try {
        MakeCatalogue(systemPath(folder.path() / "source"), out, report);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(out + " をたどれません"), std::string::npos) << message;
        EXPECT_NE(message.find(std::make_error_code(std::errc::filename_too_long).message()),
                  std::string::npos)
            << message;
    }
    EXPECT_TRUE(report.Findings().empty());
}

} // namespace
