// The context menu of a text box: a right click opens it through the window
// system, in Japanese, and its entries do what they say.
#include "CaseName.h"
#include "CodePage.h"
#include "Form.h"
#include "GuiApplication.h"
#include "Memo.h"
#include "QtWidgets.h"
#include "TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct MenuEntry {
    std::string text; // UTF-8, with the mnemonic's "&"
    bool enabled;
    bool operator==(const MenuEntry&) const = default;
};

void PrintTo(const MenuEntry& entry, std::ostream* out) {
    *out << entry.text << (entry.enabled ? " (enabled)" : " (disabled)");
}

// A window with one text box set up as the viewer's data box.
class MemoMenu : public testing::Test {
protected:
    void SetUp() override {
        guiApplication();
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 200, 150);
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(10, 10, 141, 107);
        memo->SetReadOnly(true);
        memo->SetBorderStyle(bsNone);
        memo->SetScrollBars(ssVertical);
        form->Show();
        guiApplication().ProcessMessages();
    }
    void TearDown() override {
        form.reset();
        guiApplication().ProcessMessages();
    }

    TextView& view() const { return dynamic_cast<TextView&>(viewOf(*memo)); }

    // Right-clicks the box through its window and returns the entries of the
    // menu that opens (none when no menu opens). While the menu is open,
    // `choose` may trigger one of its actions; the menu is closed afterwards.
    std::vector<MenuEntry> rightClick(const std::function<void(QMenu&)>& choose = {}) {
        std::vector<MenuEntry> entries;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                entries.push_back({action->text().toStdString(), action->isEnabled()});
            if (choose)
                choose(*menu);
            menu->close();
        });
        QWidget* window = &widgetOf(*form);
        const QPoint at = view().viewport()->mapTo(window, QPoint(5, 5));
        QTest::mousePress(window->windowHandle(), Qt::RightButton, {}, at);
        QTest::mouseRelease(window->windowHandle(), Qt::RightButton, {}, at);
        // The timer has run by now, whether a menu opened or not.
        guiApplication().ProcessMessages();
        return entries;
    }

    std::unique_ptr<TForm> form;
    TMemo* memo = nullptr;
};

const MenuEntry copyEnabled{"コピー(&C)", true}, copyDisabled{"コピー(&C)", false};
const MenuEntry selectAllEnabled{"すべて選択(&A)", true},
    selectAllDisabled{"すべて選択(&A)", false};

const struct MenuCase {
    const char* name;
    const char* text; // UTF-8
    bool selected;    // the whole text selected before the click
    std::vector<MenuEntry> entries;
} menuCases[] = {
    {"TextWithoutSelection", "購入方法\r\n書店で", false, {copyDisabled, selectAllEnabled}},
    {"TextSelected", "購入方法\r\n書店で", true, {copyEnabled, selectAllEnabled}},
    {"NoText", "", false, {copyDisabled, selectAllDisabled}},
};

void PrintTo(const MenuCase& menuCase, std::ostream* out) {
    *out << menuCase.name;
}

class MemoMenuEntries : public MemoMenu, public testing::WithParamInterface<MenuCase> {};

TEST_P(MemoMenuEntries, AreJapaneseAndEnabledByWhatThereIsToCopy) {
    memo->SetText(fromUtf8(GetParam().text));
    if (GetParam().selected)
        view().selectAll();
    EXPECT_EQ(rightClick(), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoMenuEntries, testing::ValuesIn(menuCases), CaseName());

TEST_F(MemoMenu, SelectAllThenCopyPutsTheWholeTextOnTheClipboard) {
    memo->SetText("購入方法\r\n書店で"_sjis);
    QApplication::clipboard()->setText("before");
    ASSERT_EQ(rightClick([](QMenu& menu) { menu.actions().at(1)->trigger(); }).size(), 2u);
    EXPECT_EQ(view().selectedText(), QString::fromUtf8("購入方法\n書店で"))
        << "the whole text selected";
    EXPECT_EQ(QApplication::clipboard()->text(), "before") << "selecting copies nothing";

    ASSERT_EQ(rightClick([](QMenu& menu) { menu.actions().at(0)->trigger(); }).size(), 2u);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("購入方法\n書店で"));
    EXPECT_EQ(memo->Text(), "購入方法\r\n書店で"_sjis) << "the text itself is unchanged";
}

} // namespace

namespace {

// What the view of a text box's text shows, in the platform's terms.
void expectViewShows(TMemo& memo, const char* when) {
    auto& edit = dynamic_cast<TextView&>(viewOf(memo));
    EXPECT_EQ(edit.toPlainText(), QString::fromUtf8("一行目\n二行目")) << when;
    EXPECT_FALSE(edit.wordWrap()) << when;
    EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << when;
    EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << when;
    EXPECT_EQ(edit.frameShape(), QFrame::NoFrame) << when;
    EXPECT_EQ(edit.font().family(), QString("IPAGothic")) << when;
    EXPECT_EQ(edit.font().pixelSize(), 15) << when;
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 255, 0)) << when;
    EXPECT_EQ(edit.palette().color(QPalette::Text), QColor(0, 0, 255)) << when;
    // The keyboard's focus is the window's: a screen reader hears as focused
    // what Enter acts on, never the text.
    EXPECT_EQ(widgetOf(memo).focusPolicy(), Qt::NoFocus) << when;
    EXPECT_EQ(edit.focusPolicy(), Qt::NoFocus) << when;
}

void setUp(TMemo& memo) {
    memo.SetBounds(10, 10, 141, 107);
    memo.Lines().SetText("一行目\r\n二行目"_sjis);
    memo.SetReadOnly(true);
    memo.SetWordWrap(false);
    memo.SetScrollBars(ssVertical);
    memo.SetBorderStyle(bsNone);
    memo.SetColor(clYellow);
    memo.Font().SetName("ＭＳ ゴシック"_sjis);
    memo.Font().SetHeight(-15);
    memo.Font().SetColor(clBlue);
}

} // namespace

// The box makes the view of its text late (after the first frame, or when
// asked for it); whatever was set before reaches it, and so does what is set
// after.
TEST(TextBoxView, TakesEverySettingMadeBeforeOrAfterItIsMade) {
    guiApplication();
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 150);
    auto* early = new TMemo(&form);
    early->SetParent(&form);
    setUp(*early); // no event processed: the view is not made yet
    expectViewShows(*early, "set before the view was made");

    auto* late = new TMemo(&form);
    late->SetParent(&form);
    guiApplication().ProcessMessages(); // the view is made from the loop
    setUp(*late);
    expectViewShows(*late, "set after the view was made");

    form.Show();
    guiApplication().ProcessMessages();
    for (TMemo* memo : {early, late})
        EXPECT_EQ(viewOf(*memo).geometry(), QRect(0, 0, 141, 107)) << "the view fills the box";
}
