// The fonts the view of a text box's text loads as it is made: its own alone.
#include "CodePage.h"
#include "Form.h"
#include "GuiApplication.h"
#include "Memo.h"
#include "QtWidgets.h"

#include <QGuiApplication>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace {

bool isFontFile(const std::string& file) {
    for (const char* suffix : {".ttf", ".otf", ".ttc", ".pfb"})
        if (file.ends_with(suffix))
            return true;
    return false;
}

// The font files the process has open now: read through a descriptor, as
// the program's FreeType reads them, or mapped, as FreeType alone would.
std::set<std::string> openFontFiles() {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        const std::string file = std::filesystem::read_symlink(entry.path(), unreadable).string();
        if (!unreadable && isFontFile(file))
            files.insert(file);
    }
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && isFontFile(line.substr(path)))
            files.insert(line.substr(path));
    }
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
