// TWinControl: a control with a window of its own, one window of the window
// system's nested as the controls are nested. It paints its background and
// itself, then its visible graphic children in creation order; its windowed
// children lie above them.
//
// Ownership: the control owns its window and deletes it; nothing else does.
#pragma once

#include "Control.h"

#include <memory>
#include <vector>

// The border of a window or text box.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

class NativeWindow;

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<std::size_t>(index)); }
    // The topmost visible graphic child at `point` (in this control's
    // pixels), or this control itself.
    TControl* ControlAtPos(TPoint point) const;

    void Invalidate() override;
    void Repaint() override;
    void InvalidateRect(const TRect& rect);
    void RepaintRect(const TRect& rect);
    bool Showing() const override;

    // The control's window on the window system's side; for the platform's
    // own use.
    NativeWindow& Window() const { return *window_; }
    // Paints the window within `dirty`: background, Paint, graphic children,
    // the focus mark. Called when the window system paints it.
    void PaintWindow(TCanvas& canvas, const TRect& dirty);

    void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) override;
    // Where children aligned to the client area go: the client rectangle, less
    // what a subclass draws around it (a panel's bevel).
    virtual TRect AlignRect() const { return ClientRect(); }
    // Gives the children aligned to the client area the align rectangle.
    void AlignControls();

protected:
    // For subclasses with a window of another kind (a top-level window, a
    // text box), which give it with SetWindow in their constructor.
    struct WindowGivenLater {};
    TWinControl(TComponent* owner, WindowGivenLater);
    void SetWindow(std::unique_ptr<NativeWindow> window);

    // Fills the background with Color; a control that paints all of itself,
    // or wants what was there before, overrides it to do nothing.
    virtual void EraseBackground(TCanvas& canvas);

    void BoundsChanged(const TRect& previous) override;
    void VisibleChanged() override;
    void ParentChanged(TWinControl* previous) override;

private:
    friend class TControl;
    void insertControl(TControl* control);
    void removeControl(TControl* control);

    std::unique_ptr<NativeWindow> window_;
    std::vector<TControl*> controls_;
};
