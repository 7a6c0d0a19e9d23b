// How large the windows show: a zoom in whole multiples of the desktop's own
// scale, the same for every window, and full screen, where the windows show
// at the largest whole multiple that fits, centred on black. Nothing of it is
// kept between runs. For the platform's own sources only.
#pragma once

#include <QWidget>
#include <memory>

class FormWidget;

class WindowScale {
public:
    WindowScale();
    ~WindowScale();
    WindowScale(const WindowScale&) = delete;
    WindowScale& operator=(const WindowScale&) = delete;

    // The one of the running window system.
    static WindowScale& instance();

    int zoom() const { return zoom_; }
    // The largest zoom at which a 600 x 420 window fits the screen's
    // available area (its whole area for full screen); at least 1.
    int largestZoom(bool wholeScreen) const;
    // Scales every window to `zoom` (from 1 to largestZoom) times the
    // desktop's scale, each keeping its size in the platform's pixels and
    // centred on the screen again. Ignored in full screen.
    void setZoom(int zoom);

    bool fullScreen() const { return host_ != nullptr; }
    void setFullScreen(bool on);
    // The form shown in full screen, if any.
    FormWidget* shownForm() const;
    // Lays a form out in the full-screen window: centred.
    void centre(FormWidget& form) const;
    bool isHost(const QWidget* widget) const { return widget && widget == host_.get(); }

private:
    void applyFactor(int zoom);

    const double desktopFactor_;
    int zoom_ = 1;
    int zoomBeforeFullScreen_ = 1;
    std::unique_ptr<QWidget> host_;
};
