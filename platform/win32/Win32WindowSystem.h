// The window system on Win32 and GDI alone: top-level and child windows of
// the backend's own window classes, GDI for painting, the system's EDIT
// control for text boxes, its message loop, timers on a hidden window, and
// message boxes of the backend's own.
//
// A hidden top-level window, never shown, serves the loop: work posted to the
// loop and the timers' ticks come to it, and child windows made without a
// parent wait in it (Parking).
#pragma once

#include "DeviceScale.h"
#include "PaintBuffer.h"
#include "Win32Api.h"
#include "Win32Fonts.h"
#include "WindowSystem.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class Win32Form;
class Win32TextBox;
class Win32Timer;
class Win32Window;

class Win32WindowSystem : public WindowSystem {
public:
    // Registers the window classes and makes the hidden window; a failure
    // raises an Exception.
    Win32WindowSystem();
    ~Win32WindowSystem() override;

    static Win32WindowSystem& Instance();

    // The hidden window that child windows made without a parent lie in.
    HWND Parking() const { return host_; }
    Win32Fonts& Fonts() { return fonts_; }
    PaintBuffer& Buffer() { return buffer_; }
    // The class of the controls' child windows and of the forms' top-level
    // ones.
    static const wchar_t* ControlClass();
    static const wchar_t* FormClass();

    std::unique_ptr<NativeWindow> CreateWindow(TWinControl& control) override;
    std::unique_ptr<NativeForm> CreateForm(TForm& form) override;
    std::unique_ptr<NativeTextBox> CreateTextBox(TMemo& memo) override;
    std::unique_ptr<NativeTimer> CreateTimer(std::function<void()> tick) override;

    void Run() override;
    void Quit() override;
    void ProcessEvents() override;
    void Post(std::function<void()> work) override;
    void WaitFor(const std::function<bool()>& done, int milliseconds) override;
    // Puts what the windows painted on the screen now.
    void ShowPainted();

    TMsgBoxResult MessageBox(const TMsgBoxRequest& request) override;
    bool ModalBoxOpen() const override { return boxesOpen_ > 0; }

    // The screen in the platform's pixels: its device pixels over the scale.
    std::optional<ScreenGeometry> Screen() const override;
    // The display's dots an inch over 96: the program declares itself aware
    // of each display's (its manifest), so Windows scales none of its windows
    // and the backend draws them at the display's resolution.
    double DesktopScale() const override { return desktopScale_; }
    // Every window is sized, placed and painted anew at `factor`.
    void SetScale(double factor) override;
    // The forms show without their frames, centred over a black window that
    // covers the screen, or back with their frames.
    void SetFullScreen(bool on, double factor) override;
    bool Zooms() const override { return true; }
    // The device pixels of the windows to a pixel of the platform's.
    DeviceScale Scale() const { return scale_; }
    // The black window behind the forms in full screen, or null.
    HWND FullScreenHost() const { return fullScreen_; }
    // The display of `form` is now one of `dpi` dots an inch (WM_DPICHANGED),
    // and Windows suggests the window's new place with its frame,
    // `suggested`: the desktop's scale follows, the zoom's multiple is kept,
    // and the form goes to the suggested place (in full screen it stays
    // centred).
    void DisplayChanged(Win32Form& form, int dpi, const RECT& suggested);
    // For the forms: `form` is made; and goes.
    void AddForm(Win32Form& form) { forms_.push_back(&form); }
    void RemoveForm(Win32Form& form) { std::erase(forms_, &form); }
    // The dots an inch of the display that `window` shows on, or of the
    // primary one as it is now.
    static int DpiOf(HWND window);
    // The size the frame of `style` adds to a client area at `dpi`.
    static POINT FrameExtent(DWORD style, DWORD exStyle, int dpi);

    void CapturePointer(NativeWindow& window) override;
    void ReleasePointer() override;
    // `window` no longer has the pointer's capture, or goes.
    void CaptureLost(HWND window);
    TWinControl* WindowAt(TPoint screen) const override;

    int TextWidth(const TFont& font, const std::string& line) override;
    int TextHeight(const TFont& font) override;
    std::vector<std::string> LayOut(const std::vector<std::string>& paragraphs, const TFont& font,
                                    bool wordWrap, int width) override;
    void PaintOffscreen(int width, int height, const std::function<void(TCanvas&)>& paint,
                        TBitmap& pixels) override;

    // Screen readers, through Microsoft Active Accessibility (Win32Accessible).
    void TellScreenReader(TControl& control, AccessibleChange change) override;
    bool ScreenReaderListens() const override;
    bool ScreenReaderGetsTextWithChange() const override { return false; }
    void ForgetControl(TControl& control) override;

    // For the timers: a tick of timer `id` comes to `timer` from now on; and
    // no longer.
    void AddTimer(UINT_PTR id, Win32Timer& timer) { timers_[id] = &timer; }
    void RemoveTimer(UINT_PTR id) { timers_.erase(id); }

    // For the text boxes: `box` changed its style while it did not show, and
    // takes it before it shows (Realise); no longer.
    void AwaitShowing(Win32TextBox& box);
    void ForgetShowing(Win32TextBox& box);
    // Realises the text boxes waiting that are in the top-level window
    // `root`, or, without one, that show now.
    void RealiseShowing(HWND root);

private:
    static LRESULT CALLBACK hostProcedure(HWND handle, UINT message, WPARAM wParam,
                                          LPARAM lParam) noexcept;
    static LRESULT CALLBACK fullScreenProcedure(HWND handle, UINT message, WPARAM wParam,
                                                LPARAM lParam) noexcept;
    // Every window takes the scale: sized and placed anew, its fonts made
    // for it, and painted again.
    void rescale(double factor);
    // Dispatches one message, the form hearing of a key or a mouse press in
    // it first; false for WM_QUIT.
    void dispatch(MSG& message);
    void runPosted();
    // Calls Idle unless a message waits.
    void idleIfEmpty();

    Win32Fonts fonts_;
    PaintBuffer buffer_;
    HWND host_ = nullptr;
    HWND fullScreen_ = nullptr;
    double desktopScale_ = 1;
    DeviceScale scale_;
    std::vector<Win32Form*> forms_;
    std::deque<std::function<void()>> posted_;
    std::map<UINT_PTR, Win32Timer*> timers_;
    std::vector<Win32TextBox*> awaitingShowing_;
    HWND captured_ = nullptr;
    int boxesOpen_ = 0;
    bool quit_ = false;
};
