/*
 * Connects a form to its native window and turns window events into form events. Property setters
 * and bounds changes go out through frame_, while WindowShown, WindowMoved and KeyDown bring news
 * the other way. All forms share one list, which the constructor and destructor keep and which is
 * used to repaint the focus mark everywhere.
 */
#include "Form.h"

#include "Application.h"
#include "ClassBuilder.h"
#include "FocusMark.h"
#include "WindowDescription.h"
#include "WindowSystem.h"
#include "WindowZoom.h"

#include <algorithm>

namespace {

// The list is built at first use, so it exists whenever a form adds itself.
std::vector<TForm*>& forms() {
    static std::vector<TForm*> all;
    return all;
}

} // namespace

TForm::TForm(TComponent* owner)
    : TWinControl(owner, WindowGivenLater{}), focus_(*this, [this] { invalidateFocusMark(); }) {
    // The frame needs the form to exist, so the base is constructed without a window and given one
    // here. SetWindow takes ownership; frame_ only points to it and must be set before
    // applyWindowFlags uses it.
    std::unique_ptr<NativeForm> frame = WindowSystem::Current().CreateForm(*this);
    frame_ = frame.get();
    SetWindow(std::move(frame));
    forms().push_back(this);
    SetVisible(false);
    applyWindowFlags();
}

TForm::~TForm() {
    std::erase(forms(), this);
    if (Application)
        Application->FormDestroyed(this);
}

const std::vector<TForm*>& TForm::All() {
    return forms();
}

const TClass& TForm::StaticClass() {
    // The BorderIcons names follow the order of TBorderIcon, and the BorderStyle default repeats
    // the initial value of borderStyle_; change them together.
    static const TClass formClass =
        TClassBuilder<TForm>("TForm", TWinControl::StaticClass())
            .Set("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons,
                 {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"})
            .Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle,
                  {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
                  bsSizeable)
            .Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
            .Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
            .Event("OnCreate", &TForm::OnCreate)
            .Event("OnShow", &TForm::OnShow)
            .Event("OnDestroy", &TForm::OnDestroy)
            .Event("OnCloseQuery", &TForm::OnCloseQuery)
            .Event("OnClose", &TForm::OnClose)
            .Event("OnKeyDown", &TForm::OnKeyDown)
            .Build();
    return formClass;
}

void TForm::ReadDescription() {
    ReadRegisteredDescription(*this);
}

void TForm::BeforeDestruction() {
    TWinControl::BeforeDestruction();
    if (OnDestroy)
        OnDestroy(this);
}

void TForm::DoCreate() {
    if (OnCreate)
        OnCreate(this);
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    applyWindowFlags();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    applyWindowFlags();
}

void TForm::Close() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    if (!canClose)
        return;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    // OnClose can still stop the closing here by setting caNone, after OnCloseQuery has agreed.
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

bool TForm::Showing() const {
    return Visible() && Window().Visible();
}

void TForm::BoundsChanged(const TRect&) {
    frame_->Place(BoundsRect(), borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin);
    AlignControls();
}

void TForm::VisibleChanged() {
    if (Visible() && !placed_) {
        // Centred the first time it is shown; afterwards where the user put it.
        placed_ = true;
        // Centring comes before the native window is made visible, so it first appears in its
        // final place.
        CentreOnScreen();
    }
    Window().SetVisible(Visible());
}

void TForm::CentreOnScreen() {
    const std::optional<ScreenGeometry> screen = WindowSystem::Current().Screen();
    if (!screen)
        return;
    // The frame's size, once the window has one; the client's before.
    const TRect frame = frame_->FrameBounds();
    // The larger of frame and client is centred: with a client 800 wide and a frame of 816, 816
    // counts.
    const TPoint corner = CentredIn(screen->Whole, std::max(frame.Width(), Width()),
                                    std::max(frame.Height(), Height()));
    // Placed even where the bounds already say so: after a change of scale
    // the window system may have moved the window without telling.
    const TRect previous = BoundsRect();
    StoreBounds(Bounds(corner.X, corner.Y, Width(), Height()));
    BoundsChanged(previous);
}

void TForm::AppearanceChanged() {
    frame_->SetTitle(Caption());
    Invalidate();
}

void TForm::applyWindowFlags() {
    // The visible state is read before SetFrame and set again at the end, so that a shown window
    // is shown after its frame changes. The bounds are sent again because Place also takes whether
    // the style is sizeable.
    const bool visible = Window().Visible();
    frame_->SetFrame(borderIcons_, borderStyle_);
    BoundsChanged(BoundsRect());
    if (visible)
        Window().SetVisible(true);
}

void TForm::WindowShown() {
    if (OnShow)
        OnShow(this);
}

void TForm::WindowMoved(TPoint topLeft) {
    // The user moved the window: remember where, so that it stays there.
    StoreBounds(Bounds(topLeft.X, topLeft.Y, Width(), Height()));
}

void TForm::KeyDown(TKeyCode& key, TShiftState shift) {
    if (FocusMark::KeyPressed())
        invalidateFocusMarks();
    // The window's size is every window's, before any screen's keys.
    if (Application && Application->Zoom().TakeKey(key, shift)) {
        key = vkNone;
        return;
    }
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    // The handler received the key by reference, so a key it set to vkNone matches neither test
    // below. Without a focused control, Enter and Space stay unused for the caller.
    if (key == vkTab) {
        FocusNext(!shift.Contains(ssShift));
        key = vkNone;
    } else if ((key == vkReturn || key == vkSpace) && KeyFocus()) {
        key = vkNone;
        KeyFocus()->ClickAtCentre();
    }
}

bool TForm::FocusMarkShown() const {
    return FocusMark::KeyboardInUse() && KeyFocus();
}

void TForm::MousePressed() {
    // Asked before FocusMark hears of the press, so the repaint is requested only if the keyboard
    // was in use until now.
    if (FocusMark::KeyboardInUse())
        invalidateFocusMarks();
    FocusMark::MousePressed();
}

// The mark shows in every window or in none: each repaints where its own
// mark lies.
void TForm::invalidateFocusMarks() {
    for (TForm* form : All())
        form->invalidateFocusMark();
}

void TForm::invalidateFocusMark() {
    // The repaint goes through the parent, so a focused control without a parent has nothing to
    // invalidate.
    if (TControl* focused = KeyFocus(); focused && focused->Parent())
        focused->Parent()->InvalidateRect(FocusMark::Ring(*focused));
}

void GrabWindow(TForm& form, TBitmap& bitmap) {
    form.Frame().Grab(bitmap);
}
