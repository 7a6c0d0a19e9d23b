// Font files read a piece at a time rather than mapped: the glyphs are the
// file's own, a file that FreeType does not open as a font is refused with
// nothing left open, and a text drawn by Qt maps no font file.
#include "CaseName.h"
#include "FontFiles.h"
#include "GuiApplication.h"
#include "TempDir.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <ft2build.h>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>
#include FT_FREETYPE_H

namespace {

const std::string ipaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

struct Library {
    FT_Library handle = nullptr;
    Library() { EXPECT_EQ(FT_Init_FreeType(&handle), 0); }
    ~Library() { FT_Done_FreeType(handle); }
};

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

long openDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}

// The glyph of `character` at 15 pixels, rendered: its advance, size and
// coverage bytes, row by row.
std::vector<int> rendered(FT_Face face, FT_ULong character) {
    EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, 15), 0);
    EXPECT_EQ(FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::vector<int> glyph{int(face->glyph->advance.x), int(bitmap.width), int(bitmap.rows),
                           face->glyph->bitmap_left, face->glyph->bitmap_top};
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
            glyph.push_back(bitmap.buffer[row * unsigned(bitmap.pitch) + column]);
    return glyph;
}

TEST(FontFileStream, GivesTheGlyphsOfTheFileAndClosesItWithTheFace) {
    ASSERT_TRUE(std::filesystem::exists(ipaGothic));
    Library library;
    const std::string bytes = fileBytes(ipaGothic);
    FT_Face mapped = nullptr;
    ASSERT_EQ(FT_New_Memory_Face(library.handle, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 FT_Long(bytes.size()), 0, &mapped),
              0);
    const long descriptors = openDescriptors();
    FT_Face read = nullptr;
    ASSERT_EQ(FT_New_Face(library.handle, ipaGothic.c_str(), 0, &read), 0);
    EXPECT_TRUE(read->stream->read) << "the face is in memory, not read from its file";
    EXPECT_EQ(openDescriptors(), descriptors + 1);
    EXPECT_EQ(read->num_glyphs, mapped->num_glyphs);
    EXPECT_STREQ(read->family_name, mapped->family_name);
    // Latin, kana, kanji, full-width and a character of the font's last
    // pages, beyond the first tables.
    for (const FT_ULong character : {U'A', U'g', U'ア', U'ぺ', U'漢', U'購', U'？', U'１', U'鷗'})
        EXPECT_EQ(rendered(read, character), rendered(mapped, character))
            << "U+" << std::hex << character;
    FT_Done_Face(read);
    EXPECT_EQ(openDescriptors(), descriptors) << "the file stays open after its face";
    FT_Done_Face(mapped);
}

struct NoFontCase {
    const char* name;
    std::string (*file)(const TempDir&); // the path to open
    FT_Long index;
};

const NoFontCase noFontCases[] = {
    {"Missing", [](const TempDir& folder) { return folder.folder() + "none.ttf"; }, 0},
    {"Folder", [](const TempDir& folder) { return folder.folder(); }, 0},
    {"Empty", [](const TempDir& folder) { return folder.write("empty.ttf", ""); }, 0},
    {"Text", [](const TempDir& folder) { return folder.write("text.ttf", "not a font\n"); }, 0},
    {"CutShort",
     [](const TempDir& folder) {
         return folder.write("cut.ttf", fileBytes(ipaGothic).substr(0, 3000));
     },
     0},
    {"FaceBeyondTheFile", [](const TempDir&) { return ipaGothic; }, 1},
};

class NoFont : public testing::TestWithParam<NoFontCase> {};

// FreeType's own FT_New_Face, which maps the file, to compare with.
using NewFace = FT_Error (*)(FT_Library, const char*, FT_Long, FT_Face*);
const NewFace freeTypesNewFace = reinterpret_cast<NewFace>(dlsym(RTLD_NEXT, "FT_New_Face"));

TEST_P(NoFont, IsFreeTypesErrorWithNothingLeftOpen) {
    const NoFontCase& c = GetParam();
    ASSERT_TRUE(freeTypesNewFace);
    ASSERT_NE(freeTypesNewFace, &FT_New_Face) << "the program's FT_New_Face is FreeType's";
    const TempDir folder;
    const std::string path = c.file(folder);
    Library library;
    FT_Face face = reinterpret_cast<FT_Face>(&library); // not left as it was
    const FT_Error expected = freeTypesNewFace(library.handle, path.c_str(), c.index, &face);
    ASSERT_NE(expected, 0);
    const long descriptors = openDescriptors();
    // Which error depends on how far a driver got, which differs between a
    // file read and one in memory; Qt and fontconfig only ask whether.
    EXPECT_NE(FT_New_Face(library.handle, path.c_str(), c.index, &face), 0);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(openDescriptors(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(Files, NoFont, testing::ValuesIn(noFontCases), CaseName());

// What FreeType's own answers too, where it would wait or leak: how many faces
// a file holds, asked with no face to fill; a pipe, refused without waiting
// for a writer (FreeType's own waits); no library.
TEST(FontFileStream, CountsFacesAndRefusesAPipeAndNoLibraryWithNothingLeftOpen) {
    Library library;
    const long descriptors = openDescriptors();
    FT_Face counted = nullptr;
    ASSERT_EQ(FT_New_Face(library.handle, ipaGothic.c_str(), -1, &counted), 0);
    EXPECT_EQ(counted->num_faces, 1);
    FT_Done_Face(counted);
    EXPECT_EQ(FT_New_Face(library.handle, ipaGothic.c_str(), -1, nullptr), 0);
    EXPECT_NE(FT_New_Face(library.handle, ipaGothic.c_str(), 0, nullptr), 0);

    const TempDir folder;
    const std::string pipe = folder.folder() + "pipe.ttf";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    FT_Face face = nullptr;
    EXPECT_NE(FT_New_Face(library.handle, pipe.c_str(), 0, &face), 0);
    EXPECT_NE(FT_New_Face(nullptr, ipaGothic.c_str(), 0, &face), 0);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(openDescriptors(), descriptors);
}

// Qt opens the fonts a text needs by their paths; drawn, the text leaves its
// font open but maps none of it.
TEST(FontFileStream, IsHowQtOpensTheFontOfAText) {
    guiApplication();
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(15);
    painter.setFont(font);
    painter.drawText(4, 30, QString::fromUtf8("購入のご案内"));
    painter.end();
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(inked, 100) << "no text drawn";
    EXPECT_TRUE(fontFilesOpen().contains(ipaGothic))
        << "the text's font was not opened through its file";
    EXPECT_EQ(fontFilesMapped(), std::set<std::string>());
}

} // namespace
