// The view of a text box's text beside Qt's plain text editor, which the
// boxes were before and whose look they keep: the same pixels at every
// scroll, the same scroll bars, the same places under the mouse and the same
// selections, on texts that fit, that scroll, that wrap anywhere or not at
// all; and selecting with the mouse, by characters and by words.
#include "TextView.h"

#include "CaseName.h"
#include "GuiApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TextCase {
    const char* name;
    const char* text; // UTF-8
    bool wrap;
    bool verticalBar;
    bool horizontalBar;
    int pixelSize;
};

const TextCase textCases[] = {
    {"DataThatFits", "作者：天野 ほたる\r\n掲載：月刊コマ見本\r\nページ数：32", true, true, false,
     13},
    {"StoryThatScrolls",
     "流れ星がよく降る小さな町で、見習い郵便屋のリコは今日も自転車を走らせる。\r\nある夜、宛名の"
     "ない手紙が空から落ちてきた。\r\n\r\n差出人を探して、リコの不思議な配達が始まる。\r\n一\r\n二"
     "\r\n三\r\n四\r\n五\r\n六\r\n七\r\n八",
     true, true, false, 15},
    {"LatinWordsAndALongWord",
     "A quick brown fox jumps over the lazy dog.\nSupercalifragilisticexpialidociousness "
     "again\rthird paragraph after a lone CR",
     true, true, false, 16},
    {"TabsAndEmptyParagraphs", "\t字下げ\r\n\r\n\r\n終わり\t。", true, false, false, 15},
    {"NotWrapped", "折り返さない長い一行の文章がここにあって箱の幅を超える\r\n短い行", false, true,
     true, 15},
    {"Empty", "", true, true, false, 15},
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

// The two side by side, set up as a text box sets them up.
class BesideTheEditor : public testing::TestWithParam<TextCase> {
protected:
    void SetUp() override {
        guiApplication();
        const TextCase& c = GetParam();
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(c.pixelSize);
        QPalette colours;
        colours.setColor(QPalette::Base, QColor(255, 255, 224));
        colours.setColor(QPalette::Text, QColor(0, 0, 160));
        const auto setUp = [&](QAbstractScrollArea& box) {
            box.setFont(font);
            box.setPalette(colours);
            box.setFrameShape(QFrame::NoFrame);
            box.setVerticalScrollBarPolicy(c.verticalBar ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
            box.setHorizontalScrollBarPolicy(c.horizontalBar ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
            box.setFocusPolicy(Qt::NoFocus);
            box.setGeometry(0, 0, 160, 110);
        };
        editor = std::make_unique<QPlainTextEdit>();
        editor->document()->setDocumentMargin(TextView::Margin);
        editor->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        editor->setLineWrapMode(c.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        editor->setReadOnly(true);
        setUp(*editor);
        editor->setPlainText(QString::fromUtf8(c.text));
        view = std::make_unique<TextView>(nullptr);
        setUp(*view);
        view->setWordWrap(c.wrap);
        view->setPlainText(QString::fromUtf8(c.text));
        editor->show();
        view->show();
        guiApplication().ProcessMessages();
        measureTheEditor();
    }

    // The editor measures a paragraph only when it first shows it and counts
    // one line for each it has not measured yet; measured, it scrolls as the
    // view does from the start.
    void measureTheEditor() {
        guiApplication().ProcessMessages();
        for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
            editor->document()->documentLayout()->blockBoundingRect(block);
        guiApplication().ProcessMessages();
    }

    static QImage shown(QWidget& widget) {
        return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The pixels where the view differs from the editor, and the first.
    std::string difference(const char* when) const {
        const QImage a = shown(*view), b = shown(*editor);
        if (a.size() != b.size())
            return std::string(when) + ": sizes differ";
        int count = 0;
        QPoint first;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                    first = QPoint(x, y);
        if (count == 0)
            return {};
        return std::string(when) + ": " + std::to_string(count) + " pixels differ, first at " +
               std::to_string(first.x()) + "," + std::to_string(first.y());
    }

    // Both scrolled to `line`, and `pixels` across where they scroll so.
    void scrollTo(int line, int pixels) {
        for (QAbstractScrollArea* box : {static_cast<QAbstractScrollArea*>(editor.get()),
                                         static_cast<QAbstractScrollArea*>(view.get())}) {
            box->verticalScrollBar()->setValue(line);
            box->horizontalScrollBar()->setValue(pixels);
        }
        guiApplication().ProcessMessages();
    }

    std::unique_ptr<QPlainTextEdit> editor;
    std::unique_ptr<TextView> view;
};

// At every height from a little less than six lines to seven, so that the
// last line fits by less than a pixel, by its margin, or not at all.
TEST_P(BesideTheEditor, ShowsTheSamePixelsAndScrollBarsAtEveryScroll) {
    for (int height = 96; height <= 122; ++height) {
        editor->resize(160, height);
        view->resize(160, height);
        guiApplication().ProcessMessages();
        const QScrollBar& editorBar = *editor->verticalScrollBar();
        const QScrollBar& viewBar = *view->verticalScrollBar();
        EXPECT_EQ(viewBar.maximum(), editorBar.maximum()) << "height " << height;
        EXPECT_EQ(viewBar.pageStep(), editorBar.pageStep()) << "height " << height;
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), editor->horizontalScrollBar()->maximum())
            << "height " << height;
        for (int line = 0; line <= editorBar.maximum(); ++line) {
            scrollTo(line, line * 7);
            EXPECT_EQ(difference(("height " + std::to_string(height) + ", scrolled to line " +
                                  std::to_string(line))
                                     .c_str()),
                      "");
        }
    }
    EXPECT_EQ(view->toPlainText(), editor->toPlainText());
}

TEST_P(BesideTheEditor, FindsThePlaceUnderThePointAndShowsASelectionAlike) {
    scrollTo(GetParam().verticalBar ? 1 : 0, 0);
    int differences = 0;
    for (int y = -4; y < 120; y += 3)
        for (int x = -4; x < 170; x += 5) {
            const int expected = editor->cursorForPosition(QPoint(x, y)).position();
            if (view->placeAt(QPoint(x, y)) != expected && differences++ < 3)
                ADD_FAILURE() << x << "," << y << ": " << view->placeAt(QPoint(x, y)) << " for "
                              << expected;
        }
    EXPECT_EQ(differences, 0);

    const int end = int(view->toPlainText().size());
    QTextCursor cursor(editor->document());
    cursor.setPosition(std::min(3, end));
    cursor.setPosition(std::max(0, end - 4), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor); // which scrolls the editor to the cursor
    view->select(std::min(3, end), std::max(0, end - 4));
    scrollTo(0, 0);
    EXPECT_EQ(difference("selected"), "");
    EXPECT_EQ(view->selectedText(),
              cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
}

// A box shown at one width and then another, and in another font.
TEST_P(BesideTheEditor, LaysOutAgainAsTheEditorDoesWhenTheWidthOrFontChanges) {
    for (const int width : {120, 147, 200}) {
        editor->resize(width, 110);
        view->resize(width, 110);
        measureTheEditor();
        EXPECT_EQ(view->verticalScrollBar()->maximum(), editor->verticalScrollBar()->maximum())
            << "width " << width;
        EXPECT_EQ(difference(("width " + std::to_string(width)).c_str()), "");
    }
    QFont larger = view->font();
    larger.setPixelSize(larger.pixelSize() + 3);
    editor->setFont(larger);
    view->setFont(larger);
    measureTheEditor();
    EXPECT_EQ(difference("in a larger font"), "");
}

// A double click on any character selects the word the editor selects, and
// a third click the paragraph with its end.
TEST_P(BesideTheEditor, SelectsTheEditorsWordAndParagraphByClicks) {
    const QFontMetrics metrics(view->font());
    int words = 0;
    for (int y = 4; y < 60; y += metrics.height())
        for (int x = 1; x < 150; x += 6) {
            const QPoint at(x, y);
            QTest::mouseDClick(editor->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            const QString word =
                editor->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
            EXPECT_EQ(view->selectedText(), word) << "double click at " << x << "," << y;
            words += !word.isEmpty();
            QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            const QString paragraph =
                editor->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
            EXPECT_EQ(view->selectedText(), paragraph) << "third click at " << x << "," << y;
        }
    if (!view->toPlainText().isEmpty()) {
        EXPECT_GT(words, 10) << "the clicks selected nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, BesideTheEditor, testing::ValuesIn(textCases), CaseName());

// Selecting with the mouse: a drag from one place to another, a double click
// on a word and a drag on from it by words, Shift with a click to extend.
class MouseSelection : public testing::Test {
protected:
    void SetUp() override {
        guiApplication();
        QFont font(QStringLiteral("IPAGothic"));
        font.setPixelSize(15);
        view = std::make_unique<TextView>(nullptr);
        view->setFont(font);
        view->setGeometry(0, 0, 300, 60);
        view->setPlainText(QString::fromUtf8("one two three\r\nfour five"));
        view->show();
        guiApplication().ProcessMessages();
    }

    // The viewport's point at the left edge of character `place` of the first
    // paragraph.
    QPoint before(int place) const {
        const QFontMetrics metrics(view->font());
        return {TextView::Margin + metrics.horizontalAdvance(view->toPlainText().left(place)) + 1,
                TextView::Margin + metrics.height() / 2};
    }

    QWidget* viewport() const { return view->viewport(); }

    std::unique_ptr<TextView> view;
};

TEST_F(MouseSelection, ADragSelectsFromThePressToTheRelease) {
    QTest::mousePress(viewport(), Qt::LeftButton, {}, before(4));
    QTest::mouseMove(viewport(), before(11));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, before(11));
    EXPECT_EQ(view->selectedText(), "two thr");
    if (QApplication::clipboard()->supportsSelection()) {
        EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), "two thr");
    }

    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::ShiftModifier, before(2));
    EXPECT_EQ(view->selectedText(), "e ") << "Shift and a click reach from the same start";
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, before(6));
    EXPECT_FALSE(view->hasSelection()) << "a click alone selects nothing";
}

TEST_F(MouseSelection, ADoubleClickSelectsAWordAndADragFromItWholeWords) {
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, before(5));
    EXPECT_EQ(view->selectedText(), "two");
    QTest::mouseMove(viewport(), before(9));
    EXPECT_EQ(view->selectedText(), "two three");
    QTest::mouseMove(viewport(), before(1));
    EXPECT_EQ(view->selectedText(), "one two");
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, before(1));
}

// The wheel scrolls three lines a notch, as in the editor; with Ctrl it does
// nothing, where the editor grew the box's font alone.
TEST_F(MouseSelection, TheWheelScrollsThreeLinesAndWithCtrlNothing) {
    QString lines;
    for (int line = 0; line < 20; ++line)
        lines += QString::number(line) + u'\n';
    view->setPlainText(lines);
    guiApplication().ProcessMessages();
    const auto turn = [&](Qt::KeyboardModifiers modifiers) {
        const QPointF at(20, 20);
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
        return view->verticalScrollBar()->value();
    };
    ASSERT_GT(view->verticalScrollBar()->maximum(), 6);
    EXPECT_EQ(turn({}), 3);
    const QFont font = view->font();
    EXPECT_EQ(turn(Qt::ControlModifier), 3);
    EXPECT_EQ(view->font(), font);
}

TEST_F(MouseSelection, CopyPutsTheSelectionWithLineFeedsOnTheClipboard) {
    view->selectAll();
    view->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "one two three\nfour five");
    view->setPlainText(QStringLiteral("new"));
    EXPECT_FALSE(view->hasSelection()) << "a new text starts unselected";
}

} // namespace
