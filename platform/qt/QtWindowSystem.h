// The window system on Qt 6 (X11 and Wayland): Qt's application object and
// event loop, its widgets as the controls' windows, its painter as their
// surface, and the black window of full screen.
#pragma once

#include "WindowSystem.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class FormWidget;
class QApplication;
class WindowKeys;

class QtWindowSystem : public WindowSystem {
public:
    // Starts Qt, unless it runs already (tests start their own), makes the
    // pointer be checked whenever the event loop waits, hands the keys to the
    // windows and shows the controls to screen readers. With no window
    // system to reach, says why on the standard error and ends the process
    // with a failure status rather than Qt's abort.
    QtWindowSystem();
    ~QtWindowSystem() override;

    static QtWindowSystem& Instance();
    // Whether Qt draws on a Wayland compositor.
    static bool OnWayland();

    std::unique_ptr<NativeWindow> CreateWindow(TWinControl& control) override;
    std::unique_ptr<NativeForm> CreateForm(TForm& form) override;
    std::unique_ptr<NativeTextBox> CreateTextBox(TMemo& memo) override;
    std::unique_ptr<NativeTimer> CreateTimer(std::function<void()> tick) override;

    void Run() override;
    void Quit() override;
    void ProcessEvents() override;
    void Post(std::function<void()> work) override;
    void WaitFor(const std::function<bool()>& done, int milliseconds) override;

    TMsgBoxResult MessageBox(const TMsgBoxRequest& request) override;
    bool ModalBoxOpen() const override;

    std::optional<ScreenGeometry> Screen() const override;
    double DesktopScale() const override { return desktopScale_; }
    void SetScale(double factor) override;
    void SetFullScreen(bool on, double factor) override;
    bool Zooms() const override { return true; }

    void CapturePointer(NativeWindow& window) override;
    void ReleasePointer() override;
    TWinControl* WindowAt(TPoint screen) const override;

    int TextWidth(const TFont& font, const std::string& line) override;
    int TextHeight(const TFont& font) override;
    std::vector<std::string> LayOut(const std::vector<std::string>& paragraphs, const TFont& font,
                                    bool wordWrap, int width) override;
    void PaintOffscreen(int width, int height, const std::function<void(TCanvas&)>& paint,
                        TBitmap& pixels) override;

    void TellScreenReader(TControl& control, AccessibleChange change) override;
    bool ScreenReaderListens() const override;
    void ForgetControl(TControl& control) override;

    // Full screen: whether `widget` is its black window, and the form shown
    // in it.
    bool IsFullScreenHost(const QWidget* widget) const { return widget && widget == host_.get(); }
    FormWidget* FullScreenForm() const;

private:
    std::unique_ptr<QApplication> application_;
    std::unique_ptr<WindowKeys> keys_;
    const double desktopScale_;
    std::unique_ptr<QWidget> host_;
    QPointer<QWidget> grabber_; // holds Qt's mouse for a capture; null once destroyed
};
