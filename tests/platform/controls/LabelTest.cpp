// TLabel's AutoSize: a label read from a window description takes its text's
// size only once loading has ended, so that a stored AutoSize = False, which
// comes after the caption and font, keeps the stored size.
#include "Label.h"

#include "BoundsText.h"
#include "CaseName.h"
#include "CodePage.h"
#include "Form.h"
#include "GuiApplication.h"
#include "WindowDescription.h"

#include <QFontMetrics>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

// The size of the label's caption, `lines` lines broken at CR LF, in its font.
std::string textBounds(TLabel& label, int lines) {
    // The installed font that stands in for the label's, at its pixel height.
    QFont font(QString::fromStdString(TFont::FamilyFor(label.Font().Name())));
    font.setPixelSize(std::abs(label.Font().Height()));
    const QFontMetrics metrics(font);
    const std::string& caption = label.Caption();
    int width = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = caption.find("\r\n", start);
        const std::string line = caption.substr(start, end - start);
        width = std::max(width, metrics.horizontalAdvance(QString::fromLatin1(line.c_str())));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return boundsText(Bounds(label.Left(), label.Top(), width, metrics.height() * lines));
}

struct LoadCase {
    const char* name;
    const char* properties; // the label's stored lines after its bounds
    bool fitted;            // takes its text's size rather than the stored 61 x 20
    int lines;
};

void PrintTo(const LoadCase& row, std::ostream* out) {
    *out << row.name;
}

// The first row is the order in which windows store a label: AutoSize after
// the caption and font.
const LoadCase loadCases[] = {
    {"AutoSizeOffAfterCaptionAndFontKeepsStoredSize",
     "Caption = 'Koma'\n Font.Height = -16\n Font.Name = 'Arial'\n AutoSize = False\n", false, 1},
    {"AutoSizeOffBeforeCaptionKeepsStoredSize",
     "AutoSize = False\n Caption = 'Koma'\n Font.Height = -16\n", false, 1},
    {"AutoSizeOnByDefaultFitsText", "Caption = 'Koma'\n", true, 1},
    {"AutoSizeOnFitsTextInTheFontReadLast",
     "Caption = 'Koma'\n Font.Height = -30\n Font.Name = 'Arial'\n", true, 1},
    {"AutoSizeOnFitsEveryLine", "Caption = 'Koma'#13#10'30/30'\n Font.Height = -20\n", true, 2},
};

class LabelLoading : public testing::TestWithParam<LoadCase> {
protected:
    void SetUp() override { guiApplication(); }
};

TEST_P(LabelLoading, SizesItselfOnlyAfterLoading) {
    const LoadCase& row = GetParam();
    const std::string text = std::string("object Form: TForm\n"
                                         " object LText: TLabel\n"
                                         " Left = 7\n Top = 9\n Width = 61\n Height = 20\n") +
                             row.properties + " end\nend\n";
    auto form = std::make_unique<TForm>(nullptr);
    ReadWindowDescription(*form, text, "Label.form");
    auto* label = dynamic_cast<TLabel*>(form->FindComponent("LText"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->ComponentState().Contains(csLoading));
    EXPECT_EQ(label->AutoSize(), row.fitted);
    if (row.fitted) {
        EXPECT_EQ(boundsText(label->BoundsRect()), textBounds(*label, row.lines));
        EXPECT_NE(boundsText(label->BoundsRect()), "7, 9, 61 x 20")
            << "the fixture must tell them apart";
    } else {
        EXPECT_EQ(boundsText(label->BoundsRect()), "7, 9, 61 x 20");
    }
}

INSTANTIATE_TEST_SUITE_P(Label, LabelLoading, testing::ValuesIn(loadCases), CaseName());

// Outside loading a label follows its caption at once, or keeps its size.
TEST(Label, OutsideLoadingFollowsItsCaptionWhenAutoSized) {
    guiApplication();
    TForm form(nullptr);
    auto* fitted = new TLabel(&form);
    fitted->SetParent(&form);
    fitted->SetCaption("Koma");
    EXPECT_EQ(boundsText(fitted->BoundsRect()), textBounds(*fitted, 1));
    fitted->Font().SetHeight(-30);
    EXPECT_EQ(boundsText(fitted->BoundsRect()), textBounds(*fitted, 1));

    auto* fixed = new TLabel(&form);
    fixed->SetParent(&form);
    fixed->SetAutoSize(false);
    fixed->SetBounds(7, 9, 61, 20);
    fixed->SetCaption("Koma");
    fixed->Font().SetHeight(-30);
    EXPECT_EQ(boundsText(fixed->BoundsRect()), "7, 9, 61 x 20");
}

} // namespace
