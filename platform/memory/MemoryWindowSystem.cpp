/*
 * Stands in for a desktop: windows, timers, posted work and message boxes live in plain
 * containers, and a test drives them by calls. Each window and timer enters itself in the system's
 * lists when made and leaves them when destroyed, so the system must outlive both. Input goes from
 * the test through a search of the window list, or the captured window, to WindowEvents, which
 * hands it to the control. Painting runs the other way: WindowEvents draws through a
 * SurfacePainter into an array of colours the test can read. Time stands still except in WaitFor
 * and Advance, which step the clock from one due timer to the next.
 */
#include "MemoryWindowSystem.h"

#include "Accessibility.h"
#include "Bitmap.h"
#include "Font.h"
#include "Form.h"
#include "Memo.h"
#include "WindowEvents.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Rectangles that do not meet give one whose Left is not below its Right, or Top not below its
// Bottom. The painting loops then run zero times, and intersecting it further keeps it empty.
TRect intersection(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

TPoint offset(TPoint point, TPoint by) {
    return {point.X + by.X, point.Y + by.Y};
}

// Paints into a MemorySurface, clipped to what is being painted.
class SurfacePainter : public PaintSurface {
public:
    explicit SurfacePainter(MemorySurface& surface)
        : SurfacePainter(surface, Bounds(0, 0, surface.Width, surface.Height)) {}
    // Clipped to `area` of the surface.
    SurfacePainter(MemorySurface& surface, const TRect& area)
        : surface_(surface),
          clip_(intersection(Bounds(0, 0, surface.Width, surface.Height), area)) {}

    // `rect` is relative to the current origin, while `clip_` is in surface coordinates, so the
    // rectangle is moved before the two are intersected.
    void FillRect(const TRect& rect, TColor color) override {
        const TRect area = intersection(moved(rect), clip_);
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                set(x, y, color);
    }
    // Steps one pixel at a time towards `to`, which is itself left unpainted: (0,0) to (3,0) sets
    // x 0, 1 and 2. The step is the sign of each difference, so the line must be horizontal,
    // vertical or at 45 degrees to arrive at `to`.
    void Line(TPoint from, TPoint to, TColor color) override {
        const int dx = (to.X > from.X) - (to.X < from.X);
        const int dy = (to.Y > from.Y) - (to.Y < from.Y);
        for (TPoint at = from; at != to; at = {at.X + dx, at.Y + dy})
            FillRect(Bounds(at.X, at.Y, 1, 1), color);
    }
    void Draw(TPoint at, const TBitmap& bitmap) override {
        StretchDraw(Bounds(at.X, at.Y, bitmap.Width(), bitmap.Height()), bitmap);
    }
    // Nearest pixel; a 24-bit bitmap gives its colours, any other black.
    void StretchDraw(const TRect& rect, const TBitmap& bitmap) override {
        // Keeps the divisions by the target's size below from dividing by zero.
        if (rect.Width() <= 0 || rect.Height() <= 0)
            return;
        const TRect area = intersection(moved(rect), clip_);
        // The unclipped target sets the scale, so clipping part of a picture away does not squeeze
        // the rest.
        const TRect target = moved(rect);
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x) {
                // Two source pixels over a target four wide give 0, 0, 1, 1. As x stays left of
                // the target's right edge, the result stays below the bitmap's width.
                const int sx = (x - target.Left) * bitmap.Width() / target.Width();
                const int sy = (y - target.Top) * bitmap.Height() / target.Height();
                TColor color = clBlack;
                if (bitmap.PixelFormat() == pf24bit) {
                    const std::uint8_t* pixel = bitmap.ScanLine(sy) + 3 * sx;
                    // The bitmap's three bytes run opposite to TColor's, whose lowest byte is the
                    // pixel's third: bytes 1, 2, 3 become 0x010203. toBitmap does the reverse.
                    color = static_cast<TColor>(pixel[2] | pixel[1] << 8 | pixel[0] << 16);
                }
                set(x, y, color);
            }
    }
    // Nothing is drawn; the string is kept for the test to read, even where the clip would hide
    // it.
    void Text(const TRect&, const std::string& text, const TFont&, const TTextFormat&) override {
        surface_.Texts.push_back(text);
    }
    // Nested calls add up: a child at (5,5) in one at (10,10) paints from (15,15), and can only
    // narrow the clip it was given.
    void Within(const TRect& bounds, const std::function<void()>& paint) override {
        const TPoint origin = origin_;
        const TRect clip = clip_;
        // Must come before the origin changes, since `bounds` is relative to the outer origin that
        // moved() still uses here.
        clip_ = intersection(clip_, moved(bounds));
        origin_ = offset(origin_, {bounds.Left, bounds.Top});
        paint();
        origin_ = origin;
        clip_ = clip;
    }

private:
    TRect moved(const TRect& rect) const {
        return {rect.Left + origin_.X, rect.Top + origin_.Y, rect.Right + origin_.X,
                rect.Bottom + origin_.Y};
    }
    // Takes surface coordinates and checks no range: callers loop within `clip_`, which the
    // constructor confines to the surface.
    void set(int x, int y, TColor color) {
        surface_.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface_.Width) +
                        static_cast<std::size_t>(x)] = color;
    }

    MemorySurface& surface_;
    TRect clip_;
    TPoint origin_;
};

MemorySurface blankSurface(int width, int height) {
    MemorySurface surface{width, height, {}, {}};
    surface.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                          clBlack);
    return surface;
}

void toBitmap(const MemorySurface& surface, TBitmap& bitmap) {
    bitmap.SetSize(surface.Width, surface.Height, pf24bit);
    // Reads the surface by At and writes each row through ScanLine, splitting a colour into the
    // byte order StretchDraw reads.
    for (int y = 0; y < surface.Height; ++y)
        for (int x = 0; x < surface.Width; ++x) {
            const TColor color = surface.At(x, y);
            std::uint8_t* pixel = bitmap.ScanLine(y) + 3 * x;
            pixel[0] = static_cast<std::uint8_t>(color >> 16);
            pixel[1] = static_cast<std::uint8_t>(color >> 8);
            pixel[2] = static_cast<std::uint8_t>(color);
        }
    bitmap.Changed();
}

} // namespace

// Every kind of window at once: a plain one, a form's and a text box's.
class MemoryWindow : public NativeForm, public NativeTextBox {
public:
    MemoryWindow(MemoryWindowSystem& system, TWinControl& control)
        : system_(system), control_(control) {
        // Added at the end, so a new window lies above its earlier siblings.
        system_.windows_.push_back(this);
    }
    ~MemoryWindow() override {
        std::erase(system_.windows_, this);
        // The system and other windows hold plain pointers to this one. Clearing them here keeps
        // the mouse from going to a destroyed window and ToScreen from following a destroyed
        // parent; the children left behind count as top-level.
        if (system_.captured_ == this)
            system_.captured_ = nullptr;
        for (MemoryWindow* window : system_.windows_)
            if (window->parent_ == this)
                window->parent_ = nullptr;
    }

    // A null parent, or one that is no MemoryWindow, makes this window top-level.
    void SetParent(NativeWindow* parent) override { parent_ = dynamic_cast<MemoryWindow*>(parent); }
    void SetBounds(const TRect& bounds) override { bounds_ = bounds; }
    void SetVisible(bool visible) override {
        // True only for a hidden window without a parent, so showing a visible one again neither
        // raises it nor reports it twice.
        const bool shown = !visible_ && visible && !parent_;
        // Set before the event below, so a handler of Shown already finds the window visible.
        visible_ = visible;
        if (shown) {
            // A window shown comes to the top.
            std::erase(system_.windows_, this);
            system_.windows_.push_back(this);
            if (auto* form = dynamic_cast<TForm*>(&control_))
                WindowEvents::Shown(*form);
        }
    }
    bool Visible() const override { return visible_ && (!parent_ || parent_->Visible()); }
    // The same area goes into two lists because each has its own reader: TakeInvalidated empties
    // one and Shown the other, and neither may rob the other. Without an area the whole window is
    // meant, in its own coordinates.
    void Invalidate(const std::optional<TRect>& area) override {
        const TRect rect = area.value_or(Bounds(0, 0, bounds_.Width(), bounds_.Height()));
        invalidated_.push_back(rect);
        unpainted_.push_back(rect);
    }
    // Paints nothing at once; the area waits for the next Shown like any other.
    void Repaint(const std::optional<TRect>& area) override { Invalidate(area); }
    void SetCursor(TCursor cursor) override { cursor_ = cursor; }
    // Undoes ToScreen by subtracting where the window's own (0,0) lies.
    TPoint FromScreen(TPoint screen) const override {
        const TPoint origin = ToScreen({0, 0});
        return {screen.X - origin.X, screen.Y - origin.Y};
    }
    // A top-level window's place is its frame's, as the window systems
    // give it.
    TPoint ToScreen(TPoint local) const override {
        // Each level adds its place in its parent, and the top one adds the frame's left and top
        // widths. A child at (10,20) in a window at (100,50) with a frame of 4 and 30, at scale 1,
        // has its corner at (114,100).
        const TPoint here = offset(local, {bounds_.Left, bounds_.Top});
        if (parent_)
            return parent_->ToScreen(here);
        const TRect frame = system_.inPixels(system_.frame_);
        return offset(here, {frame.Left, frame.Top});
    }

    void SetFrame(TBorderIcons, TFormBorderStyle) override {}
    void Place(const TRect& bounds, bool) override { bounds_ = bounds; }
    void SetTitle(const std::string&) override {}
    // `bounds_` joins the frame's corner with the client area's size, so only the right and bottom
    // edges grow. A client area of 200 by 100 with widths 4, 30, 4, 4 gives 208 by 134.
    TRect FrameBounds() const override {
        const TRect widths = system_.inPixels(system_.frame_);
        return {bounds_.Left, bounds_.Top, bounds_.Right + widths.Left + widths.Right,
                bounds_.Bottom + widths.Top + widths.Bottom};
    }
    // No single active window is tracked: each visible form answers yes.
    bool Active() const override { return Visible(); }
    // Paints afresh, so the picture shows the control as it is now, and areas waiting for Shown go
    // on waiting.
    void Grab(TBitmap& bitmap) override { toBitmap(system_.Paint(control_), bitmap); }

    void ShowText(const std::string&) override {}
    void SetReadOnly(bool) override {}
    void SetWordWrap(bool) override {}
    void SetScrollBars(bool, bool) override {}
    void SetBorder(bool) override {}
    void SetAppearance(const TFont&, TColor) override {}
    // The border takes 4 and the scroll bar 16: a width of 100 with both leaves 80. At least 1 is
    // left however narrow the box.
    int TextWidth(int width, bool border, bool verticalScrollBar) override {
        return std::max(1, width - (border ? 4 : 0) - (verticalScrollBar ? 16 : 0));
    }

    TWinControl& Control() const { return control_; }
    const MemoryWindow* Parent() const { return parent_; }
    bool TopLevel() const { return parent_ == nullptr; }
    TRect ScreenBounds() const {
        const TPoint origin = ToScreen({0, 0});
        return Bounds(origin.X, origin.Y, bounds_.Width(), bounds_.Height());
    }

    std::vector<TRect> invalidated_; // since the test last took them
    std::vector<TRect> unpainted_;   // since the shown copy was last brought up to date
    std::optional<MemorySurface> shown_;
    TCursor cursor_ = crDefault;

private:
    MemoryWindowSystem& system_;
    TWinControl& control_;
    MemoryWindow* parent_ = nullptr;
    TRect bounds_;
    bool visible_ = false;
};

// Repeats on the system's clock: WaitFor and Advance find it through `timers_` and call Fire. An
// interval of 0 means stopped, so starting one with 0 is the same as stopping it.
class MemoryTimer : public NativeTimer {
public:
    MemoryTimer(MemoryWindowSystem& system, std::function<void()> tick)
        : system_(system), tick_(std::move(tick)) {
        system_.timers_.push_back(this);
    }
    ~MemoryTimer() override { std::erase(system_.timers_, this); }
    void Start(int milliseconds) override {
        interval_ = milliseconds;
        // Counted from the clock's present time, so starting a running timer again puts off its
        // next tick.
        due_ = system_.now_ + milliseconds;
    }
    void Stop() override { interval_ = 0; }

    bool DueBy(long long time) const { return interval_ > 0 && due_ <= time; }
    long long Due() const { return due_; }
    void Fire() {
        // Moved on before the tick, so that a Start or Stop made inside the tick has the last
        // word. Adding to the due time rather than to the clock keeps the ticks evenly spaced.
        due_ += interval_;
        tick_();
    }

private:
    MemoryWindowSystem& system_;
    std::function<void()> tick_;
    int interval_ = 0;
    long long due_ = 0;
};

MemoryWindowSystem::MemoryWindowSystem() = default;

MemoryWindowSystem::~MemoryWindowSystem() = default;

MemoryWindowSystem& MemoryWindowSystem::Instance() {
    // Throws std::bad_cast when the current window system is of another kind.
    return dynamic_cast<MemoryWindowSystem&>(WindowSystem::Current());
}

std::unique_ptr<NativeWindow> MemoryWindowSystem::CreateWindow(TWinControl& control) {
    return std::make_unique<MemoryWindow>(*this, control);
}

std::unique_ptr<NativeForm> MemoryWindowSystem::CreateForm(TForm& form) {
    return std::make_unique<MemoryWindow>(*this, form);
}

std::unique_ptr<NativeTextBox> MemoryWindowSystem::CreateTextBox(TMemo& memo) {
    return std::make_unique<MemoryWindow>(*this, memo);
}

std::unique_ptr<NativeTimer> MemoryWindowSystem::CreateTimer(std::function<void()> tick) {
    return std::make_unique<MemoryTimer>(*this, std::move(tick));
}

// Returns once no work is posted, instead of waiting for more, and fires no timer. A Quit from
// before the call is forgotten; one made during it takes effect after the current batch.
void MemoryWindowSystem::Run() {
    quit_ = false;
    while (!quit_ && !posted_.empty())
        ProcessEvents();
}

void MemoryWindowSystem::ProcessEvents() {
    // The count is taken first, so work posted by this batch waits for the next call. The queue is
    // checked as well, since work that itself calls ProcessEvents may have emptied it.
    for (std::size_t count = posted_.size(); count > 0 && !posted_.empty(); --count) {
        // Taken off the queue before it runs, so a nested call cannot run it a second time.
        std::function<void()> work = std::move(posted_.front());
        posted_.pop_front();
        work();
    }
}

// Posted work takes no time; with none left, the clock moves to the next
// timer due by the deadline, or to the deadline, where the wait ends.
void MemoryWindowSystem::WaitFor(const std::function<bool()>& done, int milliseconds) {
    // A negative wait counts as 0: posted work and timers already due still run.
    const long long deadline = now_ + std::max(milliseconds, 0);
    while (!done()) {
        if (!posted_.empty()) {
            ProcessEvents();
            continue;
        }
        MemoryTimer* next = nextTimerBy(deadline);
        // With a 20 ms timer and a wait of 50 from time 0, it ticks at 20 and 40, then the clock
        // goes to 50 and the wait ends.
        if (!next) {
            now_ = deadline;
            return;
        }
        now_ = next->Due();
        next->Fire();
    }
}

void MemoryWindowSystem::AnswerBoxes(std::vector<TMsgBoxResult> answers) {
    // Replaces answers still unused from an earlier call.
    answers_.assign(answers.begin(), answers.end());
}

TMsgBoxResult MemoryWindowSystem::MessageBox(const TMsgBoxRequest& request) {
    // Recorded before answering, so boxes that fall back on the default are listed too.
    boxes_.push_back(request);
    if (answers_.empty())
        return request.Buttons == TMsgBoxButtons::YesNo ? TMsgBoxResult::No : TMsgBoxResult::Ok;
    const TMsgBoxResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<ScreenGeometry> MemoryWindowSystem::Screen() const {
    return ScreenGeometry{inPixels(whole_), inPixels(available_), scale_};
}

TRect MemoryWindowSystem::inPixels(const TRect& device) const {
    // Fractions are cut off: at scale 1.5, 1920 becomes 1280 and 1040 becomes 693.
    const auto scaled = [this](int value) { return static_cast<int>(value / scale_); };
    return {scaled(device.Left), scaled(device.Top), scaled(device.Right), scaled(device.Bottom)};
}

// As a window system does: the windows take the new scale, then each
// top-level one is told, to be placed anew.
void MemoryWindowSystem::SetScale(double factor) {
    // The scale holds at once, but the forms hear of it only when posted work runs. Two changes
    // before that tell them twice, both times with the later scale in force.
    scale_ = factor;
    Post([this] {
        // Goes through a copy, because a handler that shows a window reorders `windows_`.
        for (MemoryWindow* window : std::vector(windows_))
            if (auto* form = dynamic_cast<TForm*>(&window->Control()); form && window->TopLevel())
                WindowEvents::Rescaled(*form);
    });
}

// Posts no Rescaled to the forms, unlike SetScale.
void MemoryWindowSystem::SetFullScreen(bool on, double factor) {
    fullScreen_ = on;
    scale_ = factor;
}

void MemoryWindowSystem::CapturePointer(NativeWindow& window) {
    // Lasts until ReleasePointer or the window's destruction; letting go of the mouse button does
    // not end it by itself.
    captured_ = dynamic_cast<MemoryWindow*>(&window);
}

TWinControl* MemoryWindowSystem::Captured() const {
    return captured_ ? &captured_->Control() : nullptr;
}

// The deepest showing window under the point, the later of siblings on top.
TWinControl* MemoryWindowSystem::WindowAt(TPoint screen) const {
    const MemoryWindow* found = nullptr;
    // Each round looks for a child of the window found last, beginning with the top-level ones,
    // whose parent is null, and going backwards so that the topmost wins. The search ends when a
    // round finds none. A part of a child outside its parent is never hit, as the parent must
    // contain the point first.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (auto window = windows_.rbegin(); window != windows_.rend(); ++window)
            if ((*window)->Parent() == found && (*window)->Visible() &&
                (*window)->ScreenBounds().Contains(screen)) {
                found = *window;
                deeper = true;
                break;
            }
    }
    return found ? &found->Control() : nullptr;
}

void MemoryWindowSystem::Press(TPoint screen, TMouseButton button, TShiftState shift) {
    mouse(MouseAction::Press, screen, button, shift);
}

void MemoryWindowSystem::DoubleClick(TPoint screen, TMouseButton button) {
    mouse(MouseAction::DoubleClick, screen, button, {});
}

void MemoryWindowSystem::Move(TPoint screen) {
    mouse(MouseAction::Move, screen, std::nullopt, {});
}

void MemoryWindowSystem::Release(TPoint screen, TMouseButton button, TShiftState shift) {
    mouse(MouseAction::Release, screen, button, shift);
}

void MemoryWindowSystem::mouse(MouseAction action, TPoint screen,
                               std::optional<TMouseButton> button, TShiftState shift) {
    // Indexed by the button's value, so the order here must match that of TMouseButton.
    constexpr TShiftStateFlag held[] = {ssLeft, ssRight, ssMiddle};
    // Updated before the input is built, so a press carries its own button's flag and a release no
    // longer does. It also happens when no window is under the point, so a release over bare
    // screen is not missed.
    if (button && action != MouseAction::Move) {
        if (action == MouseAction::Release)
            buttons_.Exclude(held[*button]);
        else
            buttons_.Include(held[*button]);
    }
    TWinControl* receiver = captured_ ? &captured_->Control() : WindowAt(screen);
    if (!receiver)
        return;
    MouseInput input{action, button, shift, !(buttons_ == TShiftState{}), screen};
    // Buttons held from earlier calls are added to the caller's flags: a Move after a left Press
    // reports ssLeft.
    for (TShiftStateFlag flag : held)
        if (buttons_.Contains(flag))
            input.Shift.Include(flag);
    // The form hears of the press before the control receives it.
    if (action == MouseAction::Press || action == MouseAction::DoubleClick)
        if (TForm* form = receiver->ParentForm())
            WindowEvents::MousePressed(*form);
    WindowEvents::Mouse(*receiver, input);
}

bool MemoryWindowSystem::Key(TForm& form, TKeyCode key, TShiftState shift) {
    return WindowEvents::Key(form, key, shift);
}

void MemoryWindowSystem::Close(TForm& form) {
    WindowEvents::CloseRequested(form);
}

void MemoryWindowSystem::MoveWindow(TForm& form, TPoint topLeft) {
    MemoryWindow& window = windowOf(form);
    const TRect bounds = BoundsOf(form);
    // BoundsOf serves for the size alone, as its corner lies inside the frame while `topLeft` is
    // the frame's. The window is moved before the form is told, so a handler reads the new place.
    window.SetBounds(Bounds(topLeft.X, topLeft.Y, bounds.Width(), bounds.Height()));
    WindowEvents::Moved(form, topLeft);
}

void MemoryWindowSystem::Advance(int milliseconds) {
    const long long until = now_ + milliseconds;
    // The next timer is sought anew after each tick, since a tick may start, stop or destroy
    // timers. A 20 ms timer advanced by 50 from 0 ticks at 20 and 40, each time with the clock at
    // that moment, and is next due at 60. Posted work is left in the queue.
    while (MemoryTimer* next = nextTimerBy(until)) {
        now_ = next->Due();
        next->Fire();
    }
    now_ = until;
}

MemoryTimer* MemoryWindowSystem::nextTimerBy(long long time) const {
    MemoryTimer* next = nullptr;
    for (MemoryTimer* timer : timers_)
        if (timer->DueBy(time) && (!next || timer->Due() < next->Due()))
            next = timer;
    return next;
}

// Uses a surface of its own, leaving the copy kept for Shown and both lists of areas as they were.
MemorySurface MemoryWindowSystem::Paint(TWinControl& control) {
    MemorySurface surface = blankSurface(control.Width(), control.Height());
    SurfacePainter painter(surface);
    WindowEvents::Paint(control, painter, control.ClientRect());
    return surface;
}

MemorySurface MemoryWindowSystem::Shown(TWinControl& control) {
    MemoryWindow& window = windowOf(control);
    // Taken out before painting, so a repaint asked for while painting is kept for the next call.
    std::vector<TRect> areas = std::exchange(window.unpainted_, {});
    if (!window.shown_ || window.shown_->Width != control.Width() ||
        window.shown_->Height != control.Height()) {
        window.shown_ = blankSurface(control.Width(), control.Height());
        // The new surface is blank, so the areas asked for would not be enough; the whole client
        // area replaces them.
        areas = {control.ClientRect()};
    }
    // Cleared on each call, so the texts are those painted by this one, and there are none if no
    // area was waiting. The pixels outside the areas stay as they were.
    window.shown_->Texts.clear();
    for (const TRect& area : areas) {
        SurfacePainter painter(*window.shown_, area);
        WindowEvents::Paint(control, painter, area);
    }
    return *window.shown_;
}

std::vector<TRect> MemoryWindowSystem::TakeInvalidated(TWinControl& control) {
    return std::exchange(windowOf(control).invalidated_, {});
}

MemoryWindow& MemoryWindowSystem::windowOf(const TWinControl& control) const {
    return dynamic_cast<MemoryWindow&>(control.Window());
}

TCursor MemoryWindowSystem::CursorOf(const TWinControl& control) const {
    return windowOf(control).cursor_;
}

TRect MemoryWindowSystem::BoundsOf(const TWinControl& control) const {
    return windowOf(control).ScreenBounds();
}

// Counts bytes, not characters: 5 bytes in a font 12 high are 30 wide.
int MemoryWindowSystem::TextWidth(const TFont& font, const std::string& line) {
    return static_cast<int>(line.size()) * TextHeight(font) / 2;
}

int MemoryWindowSystem::TextHeight(const TFont& font) {
    // A font's height may be negative, the sign saying how it is measured; only its size matters
    // here.
    return std::abs(font.Height());
}

std::vector<std::string> MemoryWindowSystem::LayOut(const std::vector<std::string>& paragraphs,
                                                    const TFont& font, bool wordWrap, int width) {
    // At height 12 a byte is 6 wide, so a width of 60 holds 10. The inner maximum avoids dividing
    // by zero for heights below 2, and the outer one keeps the loop below moving forward.
    const std::size_t perLine = std::max<std::size_t>(
        1, static_cast<std::size_t>(width / std::max(1, TextHeight(font) / 2)));
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs) {
        // An empty paragraph comes this way too and stays as an empty line.
        if (!wordWrap || paragraph.size() <= perLine) {
            lines.push_back(paragraph);
            continue;
        }
        // Cuts by count, without looking for spaces: 25 bytes at 10 a line give 10, 10 and 5.
        for (std::size_t start = 0; start < paragraph.size(); start += perLine)
            lines.push_back(paragraph.substr(start, perLine));
    }
    return lines;
}

void MemoryWindowSystem::PaintOffscreen(int width, int height,
                                        const std::function<void(TCanvas&)>& paint,
                                        TBitmap& pixels) {
    // An empty picture becomes a 0 by 0 bitmap, and `paint` is not called.
    if (width < 1 || height < 1) {
        pixels.SetSize(0, 0, pf24bit);
        return;
    }
    MemorySurface surface = blankSurface(width, height);
    SurfacePainter painter(surface);
    TCanvas canvas(painter);
    paint(canvas);
    toBitmap(surface, pixels);
}

void MemoryWindowSystem::TellScreenReader(TControl& control, AccessibleChange change) {
    told_.push_back({&control, change});
    if (change == AccessibleChange::Description) {
        // The description is read now, because it may have changed by the time the test asks; an
        // empty one is told but not listed.
        if (std::string text = Accessibility::Description(control); !text.empty())
            described_.push_back(text);
    }
}
