// The fonts the view of a text box's text loads as it is made: its own alone.
#include "CodePage.h"
#include "FontFiles.h"
#include "Form.h"
#include "GuiApplication.h"
#include "Memo.h"
#include "QtWidgets.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

// The font files the process holds now, read or mapped.
std::set<std::string> openFontFiles() {
    std::set<std::string> files = fontFilesOpen();
    files.merge(fontFilesMapped());
    return files;
}

// The view lays out its (empty) text as it is made; in the application's
// font, it would load that font (DejaVu Sans here) only to take the box's
// font next. Seen in a process of its own, as ctest runs each test: a font
// loaded by an earlier test in the same process hides the fault.
TEST(MemoView, IsMadeLoadingNoFontButTheBoxs) {
    guiApplication();
    const QFont application = QGuiApplication::font();
    const std::set<std::string> before = openFontFiles();
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBounds(0, 0, 200, 150);
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    memo->SetBounds(10, 10, 141, 107);
    memo->Font().SetName("ＭＳ ゴシック"_sjis);
    memo->Font().SetHeight(-15);
    form->Show();
    const QWidget& view = viewOf(*memo);
    guiApplication().ProcessMessages();
    const QString boxFamily = view.font().family();
    ASSERT_NE(boxFamily, application.family()) << "the box's font is the application's: no test";

    std::set<std::string> loaded;
    for (const std::string& file : openFontFiles())
        if (!before.contains(file))
            loaded.insert(file);
    EXPECT_EQ(loaded.size(), 1u) << "fonts loaded: " << testing::PrintToString(loaded);
    EXPECT_EQ(QGuiApplication::font(), application) << "the application's font is unchanged";
}

} // namespace
