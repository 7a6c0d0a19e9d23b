// A window system in memory, for testing the platform's rules without one:
// windows are rectangles, a paint goes into a surface of colours, timers run
// on a clock the test moves, and the mouse, the keys, the close box and the
// boxes' answers are the test's script. It decides nothing: what it is told
// it records, what it would report it reports through WindowEvents as a
// real window system does.
#pragma once

#include "WindowEvents.h"
#include "WindowSystem.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MemoryWindow;
class MemoryTimer;

// The colours a window painted, a row after another, and the text it drew.
struct MemorySurface {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Pixels;
    std::vector<std::string> Texts;

    TColor At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

// What the controls told a screen reader.
struct ToldScreenReader {
    TControl* Control;
    AccessibleChange Change;
    bool operator==(const ToldScreenReader&) const = default;
};

class MemoryWindowSystem : public WindowSystem {
public:
    MemoryWindowSystem();
    ~MemoryWindowSystem() override;

    // The one running; a test's program starts it through its application.
    static MemoryWindowSystem& Instance();

    // The mouse, at a point of the screen: to the window that holds the
    // capture, else to the window under it.
    void Press(TPoint screen, TMouseButton button = mbLeft, TShiftState shift = {});
    void DoubleClick(TPoint screen, TMouseButton button = mbLeft);
    void Move(TPoint screen);
    void Release(TPoint screen, TMouseButton button = mbLeft, TShiftState shift = {});
    // A key to the form's window; true when the window took it.
    bool Key(TForm& form, TKeyCode key, TShiftState shift = {});
    // The close box of the form's window, and the user moving it.
    void Close(TForm& form);
    void MoveWindow(TForm& form, TPoint topLeft);
    // The clock: fires every timer that comes due, in order. WaitFor moves
    // it too, as the wait lasts.
    void Advance(int milliseconds);
    // Milliseconds since the window system started.
    long long Now() const { return now_; }
    // Paints the control's window whole, as the window system would now.
    MemorySurface Paint(TWinControl& control);
    // What the control's window shows, as a window system keeps it: painted
    // whole the first time it is asked for (or at a new size), afterwards only
    // where the window was asked to repaint, so that a change that asks for
    // no repaint does not show. Its texts are those of its last repaint.
    MemorySurface Shown(TWinControl& control);
    // What the control's window was asked to repaint since the last call.
    std::vector<TRect> TakeInvalidated(TWinControl& control);

    // The screen, whole and less the desktop's panels, in device pixels,
    // the desktop's own scale, and the frame a top-level window gets around
    // its client area (left, top, right and bottom widths in device pixels).
    // As a window system does, it gives the screen in pixels of the current
    // scale.
    void SetScreen(const TRect& whole, const TRect& available) {
        whole_ = whole;
        available_ = available;
    }
    void SetDesktopScale(double scale) { desktopScale_ = scale_ = scale; }
    void SetWindowFrame(const TRect& widths) { frame_ = widths; }
    // The answers the next boxes give; without one a box gives its default.
    void AnswerBoxes(std::vector<TMsgBoxResult> answers);
    void SetScreenReaderListens(bool listens) { screenReader_ = listens; }

    // What the controls asked of it.
    const std::vector<TMsgBoxRequest>& Boxes() const { return boxes_; }
    const std::vector<ToldScreenReader>& Told() const { return told_; }
    // The descriptions a screen reader was told as they were made (the
    // window's sentences), in order.
    const std::vector<std::string>& Described() const { return described_; }
    void ForgetTold() {
        told_.clear();
        described_.clear();
    }
    double Scale() const { return scale_; }
    bool FullScreen() const { return fullScreen_; }
    TWinControl* Captured() const;
    TCursor CursorOf(const TWinControl& control) const;
    TRect BoundsOf(const TWinControl& control) const;

    std::unique_ptr<NativeWindow> CreateWindow(TWinControl& control) override;
    std::unique_ptr<NativeForm> CreateForm(TForm& form) override;
    std::unique_ptr<NativeTextBox> CreateTextBox(TMemo& memo) override;
    std::unique_ptr<NativeTimer> CreateTimer(std::function<void()> tick) override;

    void Run() override;
    void Quit() override { quit_ = true; }
    void ProcessEvents() override;
    void Post(std::function<void()> work) override { posted_.push_back(std::move(work)); }
    void WaitFor(const std::function<bool()>& done, int milliseconds) override;

    TMsgBoxResult MessageBox(const TMsgBoxRequest& request) override;
    bool ModalBoxOpen() const override { return false; }

    std::optional<ScreenGeometry> Screen() const override;
    double DesktopScale() const override { return desktopScale_; }
    void SetScale(double factor) override;
    void SetFullScreen(bool on, double factor) override;
    bool Zooms() const override { return true; }

    void CapturePointer(NativeWindow& window) override;
    void ReleasePointer() override { captured_ = nullptr; }
    TWinControl* WindowAt(TPoint screen) const override;

    // Every byte half the font's height wide; a line the font's height.
    int TextWidth(const TFont& font, const std::string& line) override;
    int TextHeight(const TFont& font) override;
    // Broken where the next byte would pass the width.
    std::vector<std::string> LayOut(const std::vector<std::string>& paragraphs, const TFont& font,
                                    bool wordWrap, int width) override;
    // Into a MemorySurface, whose texts are not drawn.
    void PaintOffscreen(int width, int height, const std::function<void(TCanvas&)>& paint,
                        TBitmap& pixels) override;

    void TellScreenReader(TControl& control, AccessibleChange change) override;
    bool ScreenReaderListens() const override { return screenReader_; }
    void ForgetControl(TControl&) override {}

private:
    friend class MemoryWindow;
    friend class MemoryTimer;
    void mouse(MouseAction action, TPoint screen, std::optional<TMouseButton> button,
               TShiftState shift);
    MemoryWindow& windowOf(const TWinControl& control) const;
    // The timer due first by `time`, if any.
    MemoryTimer* nextTimerBy(long long time) const;
    // Device pixels in those of the current scale.
    TRect inPixels(const TRect& device) const;

    std::vector<MemoryWindow*> windows_; // in creation order, the last on top
    std::vector<MemoryTimer*> timers_;
    std::deque<std::function<void()>> posted_;
    std::deque<TMsgBoxResult> answers_;
    std::vector<TMsgBoxRequest> boxes_;
    std::vector<ToldScreenReader> told_;
    std::vector<std::string> described_;
    TRect whole_ = Bounds(0, 0, 1920, 1080);
    TRect available_ = Bounds(0, 0, 1920, 1040);
    TRect frame_{};
    MemoryWindow* captured_ = nullptr;
    TShiftState buttons_;
    double desktopScale_ = 1;
    double scale_ = 1;
    bool fullScreen_ = false;
    bool screenReader_ = true;
    bool quit_ = false;
    long long now_ = 0;
};
