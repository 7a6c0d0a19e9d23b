// Keys as the window systems deliver them, sent to the window's QWindow so
// that Qt takes them as it takes the user's: Shift+Tab as Backtab, with Shift
// held on X11 and Wayland and without it from some input methods and remote
// desktops; "+" with the Shift that types it on most layouts; the keypad's
// keys with the keypad's modifier. The window hears each as the platform's
// key with Shift, Ctrl and Alt as held, whichever of its controls has Qt's
// focus.
#include "Form.h"
#include "GuiApplication.h"
#include "ProbeForm.h"
#include "QtWidgets.h"
#include "ScopedApplication.h"
#include "WindowDescription.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>

namespace {

// A key as the window heard it, written out: "Tab Shift", "+ Ctrl".
std::string heard(TKeyCode key, TShiftState shift) {
    const struct {
        TKeyCode code;
        const char* name;
    } named[] = {{vkBack, "Backspace"}, {vkTab, "Tab"},     {vkReturn, "Enter"},
                 {vkEscape, "Esc"},     {vkSpace, "Space"}, {vkPrior, "PageUp"},
                 {vkNext, "PageDown"},  {vkLeft, "Left"},   {vkUp, "Up"},
                 {vkRight, "Right"},    {vkDown, "Down"},   {vkF1, "F1"},
                 {vkF11, "F11"}};
    std::string text(1, static_cast<char>(key));
    for (const auto& name : named)
        if (name.code == key)
            text = name.name;
    for (const auto& [flag, name] :
         {std::pair{ssShift, " Shift"}, std::pair{ssCtrl, " Ctrl"}, std::pair{ssAlt, " Alt"}})
        if (shift.Contains(flag))
            text += name;
    return text;
}

struct Delivered {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* heard; // nullptr: the window hears nothing
};

const Delivered deliveries[] = {
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, "Tab Shift"},
    {"BacktabWithoutShift", Qt::Key_Backtab, Qt::NoModifier, "Tab Shift"},
    {"CtrlShiftBacktab", Qt::Key_Backtab, Qt::ShiftModifier | Qt::ControlModifier,
     "Tab Shift Ctrl"},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "Tab"},
    {"CtrlPlusTypedWithShift", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier,
     "+ Shift Ctrl"},
    {"CtrlPlusOnTheKeypad", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+ Ctrl"},
    {"CtrlEquals", Qt::Key_Equal, Qt::ControlModifier, "= Ctrl"},
    {"CtrlMinus", Qt::Key_Minus, Qt::ControlModifier, "- Ctrl"},
    {"CtrlMinusOnTheKeypad", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "- Ctrl"},
    {"CtrlZero", Qt::Key_0, Qt::ControlModifier, "0 Ctrl"},
    {"CtrlZeroOnTheKeypad", Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier, "0 Ctrl"},
    {"DigitOnTheKeypad", Qt::Key_3, Qt::KeypadModifier, "3"},
    {"EnterOnTheKeypad", Qt::Key_Enter, Qt::KeypadModifier, "Enter"},
    {"Return", Qt::Key_Return, Qt::NoModifier, "Enter"},
    {"ArrowOnTheKeypad", Qt::Key_Left, Qt::KeypadModifier, "Left"},
    {"ShiftRight", Qt::Key_Right, Qt::ShiftModifier, "Right Shift"},
    {"QuestionMarkTypedWithShift", Qt::Key_Question, Qt::ShiftModifier, "? Shift"},
    {"CapitalLetter", Qt::Key_B, Qt::ShiftModifier, "B Shift"},
    {"CtrlLetter", Qt::Key_Q, Qt::ControlModifier, "Q Ctrl"},
    {"AltLetter", Qt::Key_M, Qt::AltModifier, "M Alt"},
    {"F11", Qt::Key_F11, Qt::NoModifier, "F11"},
    {"PageDown", Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {"KeyTheWindowsDoNotKnow", Qt::Key_F5, Qt::NoModifier, nullptr},
    {"ShiftAlone", Qt::Key_Shift, Qt::ShiftModifier, nullptr},
};

class KeyDelivery : public testing::Test {
protected:
    void SetUp() override {
        RegisterClass(TProbeImage::StaticClass());
        RegisterWindowDescription("TTestForm", testDescription, "Test.form");
        application->CreateForm(form);
        form->OnKeyDown = TKeyEvent([this](TObject*, TKeyCode& key, TShiftState shift) {
            keys.push_back(heard(key, shift));
            key = vkNone;
        });
        form->Show();
        guiApplication().ProcessMessages();
    }
    void TearDown() override {
        delete form;
        guiApplication().ProcessMessages();
    }

    std::vector<std::string> deliver(const Delivered& row) {
        keys.clear();
        QTest::keyClick(widgetOf(*form).windowHandle(), row.key, row.modifiers);
        guiApplication().ProcessMessages();
        return keys;
    }

    ScopedApplication application;
    TTestForm* form = nullptr;
    std::vector<std::string> keys;
};

// One window for the whole table: each key is delivered twice, to the
// window and to its text box.
TEST_F(KeyDelivery, TheWindowHearsThePlatformsKeyAsWindowSystemsDeliverIt) {
    for (const Delivered& row : deliveries) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> expected =
            row.heard ? std::vector<std::string>{row.heard} : std::vector<std::string>{};
        viewOf(*form->MText).clearFocus();
        guiApplication().ProcessMessages();
        ASSERT_NE(QApplication::focusWidget(), &viewOf(*form->MText));
        EXPECT_EQ(deliver(row), expected) << "with the window focused";

        viewOf(*form->MText).setFocus();
        guiApplication().ProcessMessages();
        ASSERT_EQ(QApplication::focusWidget(), &viewOf(*form->MText));
        EXPECT_EQ(deliver(row), expected) << "with the text box focused";
    }
}

} // namespace
