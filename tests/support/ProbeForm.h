// A small window for tests of the platform's windows: a panel with a probe
// image that reports what the mouse does to it, a label, a text box and a
// timer, described as a window description is. What the probe sees goes
// into `events`.
#pragma once

#include "Application.h"
#include "ClassBuilder.h"
#include "CodePage.h"
#include "Form.h"
#include "Image.h"
#include "Label.h"
#include "Memo.h"
#include "Panel.h"
#include "Timer.h"

#include <string>
#include <vector>

// Ties a window written as text to C++ members and logs what happens to it. The description at the
// end names classes, handlers and fields, and the two class tables map those names to members, so
// that loading it can fill the pointers and connect the handlers. The image's overrides and the
// form's mouse handlers append to one list in the order they run. The list outlives each window,
// so a test has to clear it before its own steps.
inline std::vector<std::string> events; // what the test window and its controls saw

// An image that also reports the pointer notifications it gets for itself.
class TProbeImage : public TImage {
public:
    explicit TProbeImage(TComponent* owner) : TImage(owner) {}
    static const TClass& StaticClass() {
        // Built at the first call and kept for the process; the class has to be registered before
        // the description, which creates IProbe by class name, is loaded.
        static const TClass probeClass =
            TClassBuilder<TProbeImage>("TProbeImage", TImage::StaticClass()).Build();
        return probeClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }

    // A notification about another control is not logged, but still goes on to the base class.
    void PointerEntered(TControl* control) override {
        if (control == this)
            events.push_back("enter");
        TImage::PointerEntered(control);
    }
    void PointerLeft(TControl* control) override {
        if (control == this)
            events.push_back("leave");
        TImage::PointerLeft(control);
    }
};

class TTestForm : public TForm {
public:
    explicit TTestForm(TComponent* owner) : TForm(owner) {}
    static const TClass& StaticClass() {
        // Each name has to match its spelling in testDescription: "OnClick = ProbeClick" finds its
        // handler here, "object PBack" its pointer.
        static const TClass formClass = TClassBuilder<TTestForm>("TTestForm", TForm::StaticClass())
                                            .Method("ProbeMouseDown", &TTestForm::ProbeMouseDown)
                                            .Method("ProbeMouseMove", &TTestForm::ProbeMouseMove)
                                            .Method("ProbeMouseUp", &TTestForm::ProbeMouseUp)
                                            .Method("ProbeClick", &TTestForm::ProbeClick)
                                            .Method("TickTimer", &TTestForm::TickTimer)
                                            .Method("FormCloseQuery", &TTestForm::FormCloseQuery)
                                            .Field("PBack", &TTestForm::PBack)
                                            .Field("IProbe", &TTestForm::IProbe)
                                            .Field("LText", &TTestForm::LText)
                                            .Field("MText", &TTestForm::MText)
                                            .Field("Tick", &TTestForm::Tick)
                                            .Build();
        return formClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }

    // The button's value is the index, so the names have to stay in the enum's order: value 0 at
    // 3, 4 gives "L 3,4".
    static std::string describe(TMouseButton button, int x, int y) {
        const char* names[] = {"L", "R", "M"};
        return std::string(names[button]) + " " + std::to_string(x) + "," + std::to_string(y);
    }
    std::string shown() const { return IProbe->Visible() ? " shown" : " hidden"; }

    void ProbeMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
        events.push_back("down " + describe(button, x, y));
        if (button == mbLeft)
            IProbe->Hide(); // as a picture button does while pressed
    }
    // After a left press has hidden the probe, a move to 5, 6 with the button held logs "move 5,6
    // L hidden".
    void ProbeMouseMove(TObject*, TShiftState shift, int x, int y) {
        events.push_back("move " + std::to_string(x) + "," + std::to_string(y) +
                         (shift.Contains(ssLeft) ? " L" : "") + shown());
    }
    void ProbeMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
        IProbe->Show();
        events.push_back("up " + describe(button, x, y));
    }
    void ProbeClick(TObject*) { events.push_back("click" + shown()); }
    void TickTimer(TObject*) { ++ticks; }
    // Only Yes lets the window close. The handler that guiApplication() installs answers No here,
    // which keeps it open.
    void FormCloseQuery(TObject*, bool& canClose) {
        canClose =
            Application->MessageBox("終了しますか？"_sjis, "テスト"_sjis, TMsgBoxIcon::Question,
                                    TMsgBoxButtons::YesNo) == TMsgBoxResult::Yes;
    }

    // Null until the description is loaded; the mouse handlers use IProbe without a check.
    TPanel* PBack = nullptr;
    TProbeImage* IProbe = nullptr;
    TLabel* LText = nullptr;
    TMemo* MText = nullptr;
    TTimer* Tick = nullptr;
    int ticks = 0;
};

// Positions count from the parent: the probe covers x 20 to 59 and y 30 to 49 of the panel, and of
// the form's client area too, as the panel sits at 0, 0. The memo starts at y 100, where the panel
// ends, and leaves x 120 to 199 beside it bare. The timer starts disabled, so ticks stays 0 until
// a test enables it.
inline const char* const testDescription = R"(object TestForm: TTestForm
  Left = 10
  Top = 10
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'テスト'
  ClientWidth = 200
  ClientHeight = 150
  Color = clWhite
  OnCloseQuery = FormCloseQuery
  object PBack: TPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 100
    Color = clNavy
    object IProbe: TProbeImage
      Left = 20
      Top = 30
      Width = 40
      Height = 20
      OnClick = ProbeClick
      OnMouseDown = ProbeMouseDown
      OnMouseMove = ProbeMouseMove
      OnMouseUp = ProbeMouseUp
    end
    object LText: TLabel
      Left = 100
      Top = 10
      Width = 80
      Height = 20
      AutoSize = False
      Caption = 'abc'
      Color = clYellow
      Font.Color = clRed
      Font.Height = -14
      Font.Name = 'ＭＳ ゴシック'
    end
  end
  object MText: TMemo
    Left = 0
    Top = 100
    Width = 120
    Height = 50
    BorderStyle = bsNone
    ReadOnly = True
    ScrollBars = ssVertical
    Font.Height = -15
    Font.Name = 'ＭＳ ゴシック'
  end
  object Tick: TTimer
    Enabled = False
    Interval = 10
    OnTimer = TickTimer
  end
end
)";
