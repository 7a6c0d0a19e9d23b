/*
 * Checks the picture buttons, panel and image on a real Qt form built from a window description.
 * Mouse events sent to the form's window run through the controls' press tracking, which hides a
 * pressed control while the pointer is over it and calls the form's handlers; counters and a text
 * log on the form record these calls. Other tests load GIF files into the panel and compare
 * pixels. The last ones write the form back to text and load it again, to see which pictures are
 * stored compressed. The fixture gives each test a new form.
 */
#include "Bitmap.h"
#include "CaseName.h"
#include "ClassBuilder.h"
#include "CmprsBtn.h"
#include "CmprsImg.h"
#include "CodePage.h"
#include "ComponentClasses.h"
#include "Form.h"
#include "GifWriter.h"
#include "GuiApplication.h"
#include "Icon.h"
#include "MemoryStream.h"
#include "Pictures.h"
#include "QtWidgets.h"
#include "TechBtn.h"
#include "TechPnl.h"
#include "TempDir.h"
#include "WindowDescription.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The names given to the class builder tie the description to this class: handlers are looked up
// by method name, and the controls are put into the fields of the same name when the form is
// created. A renamed handler or control must therefore change in both places.
class TPictureForm : public TForm {
public:
    explicit TPictureForm(TComponent* owner) : TForm(owner) {}
    static const TClass& StaticClass() {
        static const TClass formClass =
            TClassBuilder<TPictureForm>("TPictureForm", TForm::StaticClass())
                .Method("ControlMouseDown", &TPictureForm::ControlMouseDown)
                .Method("ControlMouseUp", &TPictureForm::ControlMouseUp)
                .Method("ButtonEnter", &TPictureForm::ButtonEnter)
                .Method("ButtonLeave", &TPictureForm::ButtonLeave)
                .Field("PBack", &TPictureForm::PBack)
                .Field("BTech", &TPictureForm::BTech)
                .Field("BCmprs", &TPictureForm::BCmprs)
                .Field("PPress", &TPictureForm::PPress)
                .Field("IDisabled", &TPictureForm::IDisabled)
                .Build();
        return formClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }

    void ControlMouseDown(TObject*, TMouseButton, TShiftState, int, int) { ++downs; }
    void ControlMouseUp(TObject* sender, TMouseButton, TShiftState, int, int) {
        ++ups;
        // Read inside the handler, because the control must be visible again before OnMouseUp is
        // called, not just after it. The unchecked cast requires that only controls are given this
        // handler.
        visibleInHandler = static_cast<TControl*>(sender)->Visible();
        if (duringMouseUp)
            duringMouseUp();
    }
    void ButtonEnter(TObject*) { pointer += "enter "; }
    void ButtonLeave(TObject*) { pointer += "leave "; }

    TTechPanel* PBack = nullptr;
    TTechButton* BTech = nullptr;
    TCmprsBtn* BCmprs = nullptr;
    TTechPanel* PPress = nullptr;
    TCompressedImage* IDisabled = nullptr;
    int downs = 0;
    int ups = 0;
    bool visibleInHandler = false;
    std::string pointer;
    std::function<void()> duringMouseUp;
};

// PBack covers the whole client area and has DoVisibleChange off, so a press on it cannot hide the
// controls it holds. The tests use these positions as fixed coordinates: (30, 30) is on BTech,
// (110, 30) on BCmprs, (190, 30) on PPress and (250, 150) on bare background. AutoSize is off so
// that PPress keeps its 40 x 30 without a picture.
const char* const pictureDescription = R"(object PictureForm: TPictureForm
  ClientWidth = 300
  ClientHeight = 200
  object PBack: TTechPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 200
    AutoSize = False
    Color = clNavy
    DoVisibleChange = False
    object BTech: TTechButton
      Left = 20
      Top = 20
      Width = 40
      Height = 30
      OnMouseDown = ControlMouseDown
      OnMouseUp = ControlMouseUp
      OnMouseEnter = ButtonEnter
      OnMouseLeave = ButtonLeave
    end
    object BCmprs: TCmprsBtn
      Left = 100
      Top = 20
      Width = 40
      Height = 30
      OnMouseDown = ControlMouseDown
      OnMouseUp = ControlMouseUp
    end
    object PPress: TTechPanel
      Left = 180
      Top = 20
      Width = 40
      Height = 30
      AutoSize = False
      OnMouseDown = ControlMouseDown
      OnMouseUp = ControlMouseUp
    end
    object IDisabled: TCompressedImage
      Left = 20
      Top = 100
      Width = 35
      Height = 25
    end
  end
end
)";

class PictureControls : public testing::Test {
protected:
    void SetUp() override {
        // The application has to exist before any widget, and the classes and the description must
        // be registered before CreateForm looks them up. The pointer is then parked on the
        // background so that no test begins with an enter event.
        guiApplication();
        RegisterComponentClasses();
        RegisterWindowDescription("TPictureForm", pictureDescription, "Picture.form");
        guiApplication().CreateForm(form);
        form->Show();
        pointAt({250, 150});
    }
    void TearDown() override {
        delete form;
        // Lets events still queued for the deleted form run out before the next test.
        guiApplication().ProcessMessages();
    }

    // Events go to the window, not to a control's widget, so Qt itself decides who receives them
    // and the coordinates are those of the form. Qt has this handle only once the window is
    // created, hence after Show.
    QWindow* handle() const { return widgetOf(*form).windowHandle(); }
    void pointAt(QPoint at) {
        // Enter and leave are not told by the move itself but by a later check, which runs while
        // messages are processed.
        QTest::mouseMove(handle(), at);
        guiApplication().ProcessMessages();
    }

    TPictureForm* form = nullptr;
};

// ---- press tracking, the same for both buttons and the panel ----

struct Step {
    char action; // 'p' press, 'm' move, 'r' release
    int x, y;    // relative to the control; the width or height where 'W', 'H'
    Qt::MouseButton button = Qt::LeftButton;
};

struct PressCase {
    const char* name;
    std::vector<Step> steps;
    std::string visibility; // after each step: 'v' shown, 'h' hidden
    int ups;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

// Far outside any real coordinate, so they cannot be mistaken for one. run() replaces W in x, and
// H and H + 1 in y; another sum, such as W + 1, would be used as a plain number.
constexpr int W = 10000, H = 10001; // stand for the control's width and height

// A press hides the control, leaving shows it and coming back hides it; OnMouseUp follows only a
// left press released inside. The far edges count as inside: on a 40 x 30 control a release at
// (40, 30) fires, but one at y = 31 or x = -1 does not. In the last case "hhhvvv" shows one
// change, at the first move outside, and none for the moves after it.
const std::vector<PressCase> pressCases = {
    {"LeftClick", {{'p', 5, 5}, {'r', 5, 5}}, "hv", 1},
    {"RightPressBeginsNoPress",
     {{'p', 5, 5, Qt::RightButton}, {'r', 5, 5, Qt::RightButton}},
     "vv",
     0},
    {"MiddlePressBeginsNoPress",
     {{'p', 5, 5, Qt::MiddleButton}, {'r', 5, 5, Qt::MiddleButton}},
     "vv",
     0},
    {"ReleaseOnTheFarCornerIsInside", {{'p', 5, 5}, {'r', W, H}}, "hv", 1},
    {"ReleaseLeftOfTheEdge", {{'p', 5, 5}, {'m', -1, 0}, {'r', -1, 0}}, "hvv", 0},
    {"ReleaseBelowTheEdge", {{'p', 5, 5}, {'m', 0, H + 1}, {'r', 0, H + 1}}, "hvv", 0},
    {"OutAndBackIn", {{'p', 5, 5}, {'m', 60, 5}, {'m', 6, 6}, {'r', 6, 6}}, "hvhv", 1},
    {"MovesInsideAndOutsideChangeOnce",
     {{'p', 5, 5}, {'m', 6, 6}, {'m', 7, 7}, {'m', -20, 5}, {'m', -30, 5}, {'r', -30, 5}},
     "hhhvvv",
     0},
};

class PressTrackingTest : public PictureControls, public testing::WithParamInterface<PressCase> {
protected:
    // Control positions are relative to PBack, which lies at (0, 0), so they serve as form
    // coordinates too. The visibility is read directly after each event, without processing
    // messages: the change must happen within the event. A hidden control must go on receiving the
    // moves and the release.
    void run(TControl& control) {
        const QPoint origin(control.Left(), control.Top());
        std::string visibility;
        for (const Step& step : GetParam().steps) {
            const QPoint at = origin + QPoint(step.x == W ? control.Width() : step.x,
                                              step.y == H       ? control.Height()
                                              : step.y == H + 1 ? control.Height() + 1
                                                                : step.y);
            if (step.action == 'p')
                QTest::mousePress(handle(), step.button, {}, at);
            else if (step.action == 'm')
                QTest::mouseMove(handle(), at);
            else
                QTest::mouseRelease(handle(), step.button, {}, at);
            visibility += control.Visible() ? 'v' : 'h';
        }
        EXPECT_EQ(visibility, GetParam().visibility) << control.Name();
        EXPECT_EQ(form->ups, GetParam().ups) << control.Name();
        // Right and middle presses count here as well, although they begin no press.
        EXPECT_EQ(form->downs, 1) << control.Name() << ": OnMouseDown for every press";
        if (form->ups > 0) {
            EXPECT_TRUE(form->visibleInHandler) << "shown before OnMouseUp";
        }
    }
};

TEST_P(PressTrackingTest, TechButton) {
    run(*form->BTech);
}
TEST_P(PressTrackingTest, CmprsBtn) {
    run(*form->BCmprs);
}
TEST_P(PressTrackingTest, TechPanel) {
    run(*form->PPress);
}

// Each sequence runs on all three controls, so the 8 cases make 24 tests.
INSTANTIATE_TEST_SUITE_P(Sequences, PressTrackingTest, testing::ValuesIn(pressCases), CaseName());

TEST_F(PictureControls, PanelWithoutVisibleChangeStaysShown) {
    // Only the hiding is switched off. The press is still tracked, so going out and returning
    // before the release fires OnMouseUp once.
    form->PPress->SetDoVisibleChange(false);
    QTest::mousePress(handle(), Qt::LeftButton, {}, {190, 30});
    EXPECT_TRUE(form->PPress->Visible());
    QTest::mouseMove(handle(), {150, 30});
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, {190, 30});
    EXPECT_TRUE(form->PPress->Visible());
    EXPECT_EQ(form->ups, 1);
}

// A control shown by someone else while it is pressed and the pointer is over
// it: a button hides again only once the pointer has left it and come back,
// the panel on the very next move.
TEST_F(PictureControls, ShownDuringAPressButtonsWaitForTheEdgePanelDoesNot) {
    // For a button: the move inside leaves it shown, moving out changes nothing, coming back hides
    // it and the release shows it, "vvhv". The panel decides from the pointer's place on each move
    // and hides at once, "hvhv". The release is inside in each row, so three OnMouseUp calls add
    // up.
    const struct {
        TControl* control;
        const char* visibility; // after the next move inside, out, back in, release
    } rows[] = {
        {form->BTech, "vvhv"},
        {form->BCmprs, "vvhv"},
        {form->PPress, "hvhv"},
    };
    for (const auto& row : rows) {
        TControl& control = *row.control;
        const QPoint origin(control.Left(), control.Top());
        QTest::mousePress(handle(), Qt::LeftButton, {}, origin + QPoint(5, 5));
        ASSERT_FALSE(control.Visible()) << control.Name();
        control.Show();
        std::string visibility;
        for (const QPoint at : {QPoint(6, 6), QPoint(60, 5), QPoint(6, 6)}) {
            QTest::mouseMove(handle(), origin + at);
            visibility += control.Visible() ? 'v' : 'h';
        }
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, origin + QPoint(6, 6));
        visibility += control.Visible() ? 'v' : 'h';
        EXPECT_EQ(visibility, row.visibility) << control.Name();
    }
    EXPECT_EQ(form->ups, 3);
}

TEST_F(PictureControls, PressDuringTheHandlerIsRefused) {
    int innerUps = -1;
    form->duringMouseUp = [&] {
        form->duringMouseUp = nullptr;
        // The flag is set for as long as the handler runs, and a press that arrives meanwhile is
        // turned away.
        EXPECT_TRUE(form->BTech->Press().FInMouseUp);
        // A double click during a slow handler.
        QTest::mousePress(handle(), Qt::LeftButton, {}, {30, 30});
        EXPECT_TRUE(form->BTech->Visible()) << "no press begins";
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, {30, 30});
        innerUps = form->ups;
    };
    QTest::mousePress(handle(), Qt::LeftButton, {}, {30, 30});
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, {30, 30});
    // The outer and the inner press each count as a down. The outer release was counted before the
    // inner events began, so innerUps is 1, and it stays 1 because the refused press has no
    // release of its own.
    EXPECT_EQ(form->downs, 2) << "OnMouseDown still fires";
    EXPECT_EQ(innerUps, 1) << "the refused press's release fires nothing";
    EXPECT_EQ(form->ups, 1);
    EXPECT_FALSE(form->BTech->Press().FInMouseUp);
    EXPECT_FALSE(form->BTech->Press().FPressed);
}

TEST_F(PictureControls, HandlerThatRaisesLeavesTheButtonIdle) {
    std::vector<std::string> boxes;
    // Takes the place of the real box, which would wait for a click. The error leaves the handler,
    // reaches the application and is shown there, with a full stop added to its text.
    const ScopedMessageBoxHandler box([&](const TMsgBoxRequest& request) {
        boxes.push_back(request.Text);
        return TMsgBoxResult::Ok;
    });
    form->duringMouseUp = [] { throw Exception("broken"); };
    QTest::mousePress(handle(), Qt::LeftButton, {}, {110, 30});
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, {110, 30});
    EXPECT_EQ(boxes, std::vector<std::string>{"broken."});
    EXPECT_TRUE(form->BCmprs->Visible());
    // The state must be reset even when the handler throws. If FInMouseUp stayed set, the button
    // would refuse every later press.
    EXPECT_FALSE(form->BCmprs->Press().FPressed);
    EXPECT_FALSE(form->BCmprs->Press().FHidden);
    EXPECT_FALSE(form->BCmprs->Press().FInMouseUp);
}

TEST_F(PictureControls, TechButtonTellsEnterAndLeave) {
    pointAt({30, 30});
    EXPECT_EQ(form->pointer, "enter ");
    QTest::mousePress(handle(), Qt::LeftButton, {}, {30, 30});
    // The press hides the button under a pointer that has not moved, so only this check can notice
    // that the pointer is no longer over it. After the release the button is back in the same
    // place and the next check reports an enter.
    guiApplication().ProcessMessages();
    EXPECT_EQ(form->pointer, "enter leave ") << "pressed and hidden: left at the next check";
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, {30, 30});
    guiApplication().ProcessMessages();
    EXPECT_EQ(form->pointer, "enter leave enter ");
    pointAt({250, 150});
    EXPECT_EQ(form->pointer, "enter leave enter leave ");
    // The compressed button has no enter or leave events; nothing happens.
    pointAt({110, 30});
    pointAt({250, 150});
    EXPECT_EQ(form->pointer, "enter leave enter leave ");
}

// ---- GIF pictures on the panel ----

TEST_F(PictureControls, PanelLoadsGifsAndSizesItself) {
    TempDir dir;
    const std::string gif = dir.write("Shl01.gif", twoColourGif(30, 20));
    TTechPanel& panel = *form->PPress;
    // Must be on before the file is loaded, because the panel takes the picture's size during the
    // assignment. The panel stays at (180, 20), so that is where the picture's first pixel
    // appears.
    panel.SetAutoSize(true);
    panel.SetGifFileName(gif);
    EXPECT_EQ(panel.Width(), 30);
    EXPECT_EQ(panel.Height(), 20);
    guiApplication().ProcessMessages();
    const QImage screen = shownOnScreen(*form);
    EXPECT_EQ(screen.pixelColor(180, 20), QColor(0, 255, 0))
        << "the picture at the top-left corner";
    EXPECT_EQ(screen.pixelColor(181, 21), QColor(255, 0, 0));

    // A picture of the same size: the panel keeps its size and repaints.
    panel.SetGifFileName(dir.write("Shl02.gif", oneColourGif(30, 20, 0, 0, 255)));
    // No change of size causes a repaint here, so the panel has to ask for one itself when the
    // picture changes.
    guiApplication().ProcessMessages();
    EXPECT_EQ(shownOnScreen(*form).pixelColor(180, 20), QColor(0, 0, 255))
        << "the new picture shows";

    panel.SetGifFileName("");
    EXPECT_EQ(panel.Picture().Width(), 30) << "an empty path keeps the picture";

    // A link to itself exists but cannot be opened, which sets it apart from a missing file. The
    // assignment raises an error and keeps the new name, while the picture and the panel's width
    // stay as they were.
    const std::string loop = dir.folder() + "loop.gif";
    ASSERT_EQ(symlink("loop.gif", loop.c_str()), 0);
    EXPECT_THROW(panel.SetGifFileName(loop), EFOpenError);
    EXPECT_EQ(panel.GifFileName(), loop);
    EXPECT_EQ(panel.Picture().Width(), 30) << "unchanged";

    // A missing file is no error. The picture becomes an empty graphic, not null, and AutoSize
    // shrinks the panel to nothing.
    panel.SetGifFileName(dir.folder() + "none.gif");
    EXPECT_EQ(panel.Width(), 0) << "a missing file: an empty picture, and 0 x 0";
    EXPECT_EQ(panel.Height(), 0);
    ASSERT_NE(panel.Picture().Graphic(), nullptr);
    EXPECT_TRUE(panel.Picture().Graphic()->Empty());
}

TEST_F(PictureControls, PanelWithoutBitmapPaintsAsAPanel) {
    guiApplication().ProcessMessages();
    const QImage screen = widgetOf(*form).grab().toImage();
    EXPECT_EQ(screen.pixelColor(200, 35), QColor(212, 208, 200)) << "button face";
    EXPECT_EQ(screen.pixelColor(180, 20), QColor(255, 255, 255)) << "raised bevel";

    form->PPress->SetDrawing(false);
    // Grabs the panel's own widget, so (20, 15) is the point that was (200, 35) on the form. Only
    // the absence of face and bevel is checked, since the colour left there is not fixed.
    const QImage nothing = widgetOf(*form->PPress).grab().toImage();
    EXPECT_NE(nothing.pixelColor(20, 15), QColor(212, 208, 200)) << "with Drawing off no face";
    EXPECT_NE(nothing.pixelColor(0, 0), QColor(255, 255, 255)) << "and no bevel";
}

// ---- storing and loading the compressed controls ----

class TMyBitmap : public TBitmap {
public:
    static const TClass& StaticClass() {
        static const TClass myBitmapClass =
            TClassBuilder<TMyBitmap>("TMyBitmap", TBitmap::StaticClass()).Build();
        return myBitmapClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }
};

TEST_F(PictureControls, BitmapIsStoredCompressedAndComesBackTheSame) {
    fillPattern(form->BCmprs->Picture().Bitmap(), 35, 25, pf8bit);
    fillPattern(form->IDisabled->Picture().Bitmap(), 65, 26, pf24bit);
    const std::string before = savedBytes(*form->BCmprs->Picture().Graphic());
    const std::string text = WriteWindowDescription(*form);
    EXPECT_NE(text.find("CompressedData = {"), std::string::npos);
    EXPECT_EQ(text.find("Picture.Data"), std::string::npos) << text;
    EXPECT_EQ(savedBytes(*form->BCmprs->Picture().Graphic()), before) << "the picture is back";
    // The compressed stream exists only while the form is written or loaded. Left in place
    // afterwards, it would hold the picture's data a second time.
    EXPECT_EQ(form->BCmprs->CompressedStream(), nullptr);

    // Replaces the description under the same class name, so the next form is built from the text
    // just written, pictures included.
    RegisterWindowDescription("TPictureForm", text, "Stored.form");
    TPictureForm* again = nullptr;
    guiApplication().CreateForm(again);
    EXPECT_EQ(savedBytes(*again->BCmprs->Picture().Graphic()), before);
    EXPECT_EQ(again->IDisabled->Picture().Width(), 65);
    EXPECT_EQ(again->BCmprs->CompressedStream(), nullptr);
    EXPECT_EQ(again->IDisabled->CompressedStream(), nullptr);
    delete again;
    // The registration outlives this test, so the plain description is put back and later forms do
    // not start with the stored pictures.
    RegisterWindowDescription("TPictureForm", pictureDescription, "Picture.form");
}

TEST_F(PictureControls, OtherGraphicsAreStoredAsOrdinaryPictureData) {
    RegisterClass(TMyBitmap::StaticClass());
    TMyBitmap subclass;
    fillPattern(subclass, 3, 3, pf24bit);
    // One control gets the bitmap subclass and the other an icon. Neither is exactly a TBitmap, so
    // both take the ordinary path and no CompressedData appears anywhere in the text.
    form->BCmprs->Picture().SetGraphic(&subclass);
    const std::string iconFile("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\0\0\0\0\x16\0\0\0", 22);
    TIcon icon;
    TMemoryStream stream(iconFile);
    icon.LoadFromStream(stream);
    form->IDisabled->Picture().SetGraphic(&icon);
    const std::string text = WriteWindowDescription(*form);
    EXPECT_EQ(text.find("CompressedData"), std::string::npos) << text;
    EXPECT_NE(text.find("Picture.Data = {\n        09544D79426974"), std::string::npos)
        << "TMyBitmap";
    EXPECT_NE(text.find("Picture.Data = {\n        055449636F6E"), std::string::npos) << "TIcon";

    // Without a graphic neither property is written, rather than one with empty data.
    form->BCmprs->Picture().SetGraphic(nullptr);
    form->IDisabled->Picture().SetGraphic(nullptr);
    const std::string none = WriteWindowDescription(*form);
    EXPECT_EQ(none.find("CompressedData"), std::string::npos);
    EXPECT_EQ(none.find("Picture.Data"), std::string::npos);
}

TEST_F(PictureControls, EmptyBitmapCannotBeStoredAndStaysInPlace) {
    // Asking a picture without a graphic for its bitmap makes an empty one. Writing the form then
    // fails as compressing an empty bitmap does, and the check compares addresses: the very same
    // object must be back in the picture after the error, not a copy and not null.
    TBitmap& empty = form->BCmprs->Picture().Bitmap();
    EXPECT_THROW(WriteWindowDescription(*form), EReadError);
    EXPECT_EQ(form->BCmprs->Picture().Graphic(), &empty);
}

} // namespace
