// The seam between the controls and a window system. The controls reach the
// window system only through these classes; a backend (Qt, Win32, the tests'
// in-memory one) implements them and hands what happens on its side back
// through WindowEvents. A backend translates and draws: every rule a reader
// could notice (which control takes the mouse, the keys and the focus, what
// a screen reader is told, how large the windows show) is decided above it.
//
// A program picks its backend by the library it links: each registers
// itself with RegisterWindowSystem as the program starts.
#pragma once

#include "Canvas.h"
#include "Colors.h"
#include "Form.h"
#include "MessageBox.h"
#include "Types.h"
#include "WindowZoom.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TBitmap;
class TMemo;

// A bitmap of more pixels than this is not stretched whole but sampled, one
// pixel for each pixel painted, so that a huge picture in a small control
// costs only the control's area.
inline constexpr std::int64_t MaxStretchedWhole = std::int64_t{1} << 20;
// The source positions, one for each of `count` painted pixels from `first`
// on, of a `length` pixel long bitmap stretched over `span` pixels from
// `start`: the source pixel under each painted pixel's centre.
std::vector<int> StretchSamples(int first, int count, int start, int span, int length);

// Where a control paints: the canvas's operations on the window system's
// surface, in the coordinates of the control being painted.
class PaintSurface {
public:
    virtual ~PaintSurface() = default;

    virtual void FillRect(const TRect& rect, TColor color) = 0;
    // A line from `from` up to, not including, `to`.
    virtual void Line(TPoint from, TPoint to, TColor color) = 0;
    // At its own size, opaque; only the part being repainted is converted.
    virtual void Draw(TPoint at, const TBitmap& bitmap) = 0;
    // Scaled to fill `rect`, smoothly (sampled when it is very large).
    virtual void StretchDraw(const TRect& rect, const TBitmap& bitmap) = 0;
    virtual void Text(const TRect& rect, const std::string& text, const TFont& font,
                      const TTextFormat& format) = 0;
    // Runs `paint` with the origin at the top-left corner of `bounds` and
    // clipped to them, then puts both back.
    virtual void Within(const TRect& bounds, const std::function<void()>& paint) = 0;
};

// A window of the window system: a windowed control's own, nested as the
// controls are nested, or a top-level one for a form.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    // Nests the window in `parent`, or with none makes it a top-level one.
    virtual void SetParent(NativeWindow* parent) = 0;
    // In the parent's pixels (a top-level window: see NativeForm::Place).
    virtual void SetBounds(const TRect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Shown, and so are the windows it lies in.
    virtual bool Visible() const = 0;
    // Painted later, through the event loop; all of it without an area.
    virtual void Invalidate(const std::optional<TRect>& area) = 0;
    // Painted now.
    virtual void Repaint(const std::optional<TRect>& area) = 0;
    virtual void SetCursor(TCursor cursor) = 0;
    // A point of the screen in the window's pixels.
    virtual TPoint FromScreen(TPoint screen) const = 0;
    virtual TPoint ToScreen(TPoint local) const = 0;
};

// The top-level window of a form.
class NativeForm : public virtual NativeWindow {
public:
    // The frame from the border icons and style (a frame change hides the
    // window on some systems: the form shows it again).
    virtual void SetFrame(TBorderIcons icons, TFormBorderStyle style) = 0;
    // Moves the window to `bounds` and sizes its client area, fixed unless
    // `sizeable`.
    virtual void Place(const TRect& bounds, bool sizeable) = 0;
    virtual void SetTitle(const std::string& title) = 0;
    // The window with its frame, on the screen.
    virtual TRect FrameBounds() const = 0;
    // Whether it is the window that takes the keys.
    virtual bool Active() const = 0;
    // Its pixels as they paint now, 24 bits a pixel, in device pixels.
    virtual void Grab(TBitmap& bitmap) = 0;
};

// The window of a read-only text box.
class NativeTextBox : public virtual NativeWindow {
public:
    // Text in code page 932, its lines broken by line feeds.
    virtual void ShowText(const std::string& text) = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    virtual void SetWordWrap(bool wordWrap) = 0;
    virtual void SetScrollBars(bool vertical, bool horizontal) = 0;
    virtual void SetBorder(bool border) = 0;
    virtual void SetAppearance(const TFont& font, TColor background) = 0;
    // The width left for the text in a box `width` pixels wide, with or
    // without its border and vertical scroll bar.
    virtual int TextWidth(int width, bool border, bool verticalScrollBar) = 0;
};

// Calls its function every interval while started.
class NativeTimer {
public:
    virtual ~NativeTimer() = default;
    // Starts the count anew.
    virtual void Start(int milliseconds) = 0;
    virtual void Stop() = 0;
};

// The screen the windows show on.
struct ScreenGeometry {
    TRect Whole;            // in the platform's pixels
    TRect Available;        // less the desktop's panels
    double DeviceRatio = 1; // device pixels to a pixel of the platform's
};

// What a screen reader is told of a control. Description: the sentence the
// window announces on it (Accessibility::Announce) came or went. Children:
// the controls that show under it (Accessibility::Children) may have changed.
enum class AccessibleChange { Name, Text, Visibility, Availability, Focus, Description, Children };

class WindowSystem {
public:
    virtual ~WindowSystem();
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // The one the application started; the controls' windows are made by it.
    static WindowSystem& Current();
    static bool Running();

    // How large its windows show.
    WindowZoom& Zoom() { return zoom_; }

    virtual std::unique_ptr<NativeWindow> CreateWindow(TWinControl& control) = 0;
    virtual std::unique_ptr<NativeForm> CreateForm(TForm& form) = 0;
    virtual std::unique_ptr<NativeTextBox> CreateTextBox(TMemo& memo) = 0;
    virtual std::unique_ptr<NativeTimer> CreateTimer(std::function<void()> tick) = 0;

    // The event loop: runs until Quit; processes what waits and returns;
    // runs `work` at its next turn; processes events, the user's input left
    // waiting, until `done` holds or `milliseconds` pass.
    virtual void Run() = 0;
    virtual void Quit() = 0;
    virtual void ProcessEvents() = 0;
    virtual void Post(std::function<void()> work) = 0;
    virtual void WaitFor(const std::function<bool()>& done, int milliseconds) = 0;

    // A box modal to the whole application, with Japanese button texts.
    virtual TMsgBoxResult MessageBox(const TMsgBoxRequest& request) = 0;
    // Whether a modal box is open.
    virtual bool ModalBoxOpen() const = 0;

    // The primary screen, if there is one.
    virtual std::optional<ScreenGeometry> Screen() const = 0;
    // The desktop's own scale, as the window system takes it.
    virtual double DesktopScale() const = 0;
    // Every window shows at `factor` device pixels to a pixel, each keeping
    // its size in the platform's pixels; a top-level one is told
    // WindowEvents::Rescaled once it has its new size, to be placed anew.
    virtual void SetScale(double factor) = 0;
    // Full screen at `factor`: the forms show in one black window over the
    // whole screen, centred in it; or back as windows of their own at
    // `factor`, placed anew.
    virtual void SetFullScreen(bool on, double factor) = 0;
    // Whether it carries out SetScale and SetFullScreen; where it does not,
    // the application offers neither the zoom nor full screen.
    virtual bool Zooms() const = 0;

    // Every mouse event goes to `window` until ReleasePointer, wherever the
    // pointer is.
    virtual void CapturePointer(NativeWindow& window) = 0;
    virtual void ReleasePointer() = 0;
    // The windowed control whose window lies under `screen` and shows, if any.
    virtual TWinControl* WindowAt(TPoint screen) const = 0;

    // The width and height of text (code page 932) in `font`.
    virtual int TextWidth(const TFont& font, const std::string& line) = 0;
    virtual int TextHeight(const TFont& font) = 0;
    // The lines of `paragraphs` laid out in `font` at `width` pixels, as a
    // text box shows them: each wrapped line a line of its own, an empty
    // paragraph one empty line.
    virtual std::vector<std::string> LayOut(const std::vector<std::string>& paragraphs,
                                            const TFont& font, bool wordWrap, int width) = 0;
    // Runs `paint` with a canvas on a surface of its own, `width` x `height`
    // and black until painted, and gives what it painted as a 24-bit bitmap:
    // pictures made for files rather than for a window. A size below 1 gives
    // an empty bitmap without painting; a surface that cannot be allocated
    // throws std::bad_alloc.
    virtual void PaintOffscreen(int width, int height, const std::function<void(TCanvas&)>& paint,
                                TBitmap& pixels) = 0;

    // Publishes a change to screen readers (the controls decide which).
    virtual void TellScreenReader(TControl& control, AccessibleChange change) = 0;
    // Whether a screen reader listens.
    virtual bool ScreenReaderListens() const = 0;
    // Whether a screen reader is given a description's new text with the
    // change told (AT-SPI), rather than asking for it once the change reaches
    // it, later (Active Accessibility): there a window's sentence stays on its
    // carrier until the focus moves, the next sentence comes or the window
    // goes inactive.
    virtual bool ScreenReaderGetsTextWithChange() const { return true; }
    // `control` is being destroyed: what the backend made for it goes too.
    virtual void ForgetControl(TControl& control) = 0;

protected:
    WindowSystem();

private:
    WindowZoom zoom_;
};

// Makes `start` the way the application starts its window system.
void RegisterWindowSystem(std::unique_ptr<WindowSystem> (*start)());
// Starts the registered window system; without one, as in a program that
// links no backend, raises an Exception.
std::unique_ptr<WindowSystem> StartWindowSystem();

// Registers `Backend` as it is made: a backend defines one, as a static
// object, in a source compiled into each program that links it.
template <typename Backend>
struct RegisteredWindowSystem {
    RegisteredWindowSystem() {
        RegisterWindowSystem(
            []() -> std::unique_ptr<WindowSystem> { return std::make_unique<Backend>(); });
    }
};
