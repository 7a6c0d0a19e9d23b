// What the viewer's screens show of characters that are no plain text, as
// koma-check's findings tell a publisher: on Linux a control character shows
// as the box of a missing shape, NUL included, a form feed as nothing, a
// character of the user-defined area as that box too; the story's label draws
// a tab as one space. Each is judged by comparing the pixels of one text with
// those of another, in the text box as the data box is set up and in the
// story label's font.
#include "Bitmap.h"
#include "Canvas.h"
#include "CaseName.h"
#include "CodePage.h"
#include "Form.h"
#include "GuiApplication.h"
#include "Memo.h"
#include "Places.h"
#include "QtWidgets.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

// Two texts and whether they look alike.
struct Look {
    const char* name;
    std::string text;
    std::string other;
    bool alike;
};

void PrintTo(const Look& look, std::ostream* out) {
    *out << look.name;
}

class ShownCharacters : public testing::TestWithParam<Look> {
protected:
    void SetUp() override {
        guiApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(0, 0, 141, 107);
        memo->SetReadOnly(true);
        memo->SetBorderStyle(bsNone);
        memo->Font().SetName("ＭＳ ゴシック"_sjis);
        memo->Font().SetHeight(-13);
        form->Show();
        guiApplication().ProcessMessages();
    }

    void TearDown() override {
        form.reset();
        guiApplication().ProcessMessages();
    }

    QImage inTextBox(const std::string& text) const {
        memo->SetText(text);
        guiApplication().ProcessMessages();
        return viewOf(*memo).grab().toImage();
    }

    // One line as the story's label draws it.
    static std::vector<TRGBQuad> inStoryLabel(const std::string& text) {
        TBitmap pixels;
        PaintOffscreen(
            Places::Story.Width, 20,
            [&](TCanvas& canvas) {
                canvas.Font().SetName("ＭＳ ゴシック"_sjis);
                canvas.Font().SetHeight(-15);
                canvas.FillRect(Bounds(0, 0, Places::Story.Width, 20), clWhite);
                canvas.TextRect(
                    Bounds(0, 0, Places::Story.Width, 20), text,
                    {.Alignment = taLeftJustify, .CentredVertically = false, .SingleLine = true});
            },
            pixels);
        std::vector<TRGBQuad> shown;
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x)
                shown.push_back(pixels.Pixel(x, y));
        return shown;
    }

    std::unique_ptr<TForm> form;
    TMemo* memo = nullptr;
};

TEST_P(ShownCharacters, InTheTextBox) {
    EXPECT_EQ(inTextBox(GetParam().text) == inTextBox(GetParam().other), GetParam().alike);
}

TEST_P(ShownCharacters, InTheStoryLabel) {
    EXPECT_EQ(inStoryLabel(GetParam().text) == inStoryLabel(GetParam().other), GetParam().alike);
}

// 0x01 and 0x1F both show the one box; 0xF040 is the first user-defined
// character.
INSTANTIATE_TEST_SUITE_P(Texts, ShownCharacters,
                         testing::Values(Look{"ControlCharacterIsShown",
                                              "a\x01"
                                              "b",
                                              "ab", false},
                                         Look{"ControlCharactersShowTheSameBox",
                                              "a\x01"
                                              "b",
                                              "a\x1F"
                                              "b",
                                              true},
                                         Look{"NulShowsThatBox", std::string("a\0b", 3),
                                              "a\x01"
                                              "b",
                                              true},
                                         Look{"DeleteShowsThatBox",
                                              "a\x7F"
                                              "b",
                                              "a\x01"
                                              "b",
                                              true},
                                         Look{"FormFeedShowsNothing",
                                              "a\x0C"
                                              "b",
                                              "ab", true},
                                         Look{"UserDefinedCharacterShowsThatBox",
                                              "a\xF0\x40"
                                              "b",
                                              "a\x01"
                                              "b",
                                              true},
                                         Look{"ReplacementForABadByte",
                                              "a\x80"
                                              "b",
                                              "a\x01"
                                              "b",
                                              false}),
                         CaseName());

// The label draws a tab as one space; the text box takes it to a tab stop.
TEST_F(ShownCharacters, StoryLabelDrawsATabAsOneSpace) {
    EXPECT_EQ(inStoryLabel("a\tb"), inStoryLabel("a b"));
    EXPECT_NE(inTextBox("a\tb"), inTextBox("a b"));
}

} // namespace
