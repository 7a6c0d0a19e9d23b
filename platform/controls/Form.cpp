#include "Form.h"

#include "Accessibility.h"
#include "Application.h"
#include "Canvas.h"
#include "ClassBuilder.h"
#include "FormWidget.h"
#include "NativeWidget.h"
#include "WindowDescription.h"
#include "WindowScale.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

struct Description {
    std::string text;
    std::string sourceName;
};

// Whether the user works the windows with the keyboard: from a key until
// the next mouse press, whichever window takes them.
bool keyboardInUse = false;

std::map<std::string, Description>& descriptions() {
    static std::map<std::string, Description> registered;
    return registered;
}

} // namespace

void RegisterWindowDescription(const std::string& className, std::string_view text,
                               const std::string& sourceName) {
    descriptions()[className] = {std::string(text), sourceName};
}

TForm::TForm(TComponent* owner)
    : TWinControl(owner, std::make_unique<NativeWidget>(std::make_unique<FormWidget>())) {
    SetVisible(false);
    applyWindowFlags();
}

TForm::~TForm() {
    if (Application)
        Application->FormDestroyed(this);
}

const TClass& TForm::StaticClass() {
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
    const auto found = descriptions().find(ClassName());
    if (found == descriptions().end())
        throw EReadError("No window description for " + ClassName());
    ReadWindowDescription(*this, found->second.text, found->second.sourceName);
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
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

bool TForm::Showing() const {
    return Visible() && Widget().visible();
}

void TForm::BoundsChanged(const TRect&) {
    window().place(BoundsRect(), borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin);
    AlignControls();
}

void TForm::VisibleChanged() {
    if (Visible() && !placed_) {
        // Centred the first time it is shown; afterwards where the user put it.
        placed_ = true;
        if (const std::optional<TRect> area = FormWidget::screenArea()) {
            const TRect frame = window().frameBounds();
            const int width = std::max(frame.Width(), Width());
            const int height = std::max(frame.Height(), Height());
            SetBounds(std::max(0, (area->Width() - width) / 2),
                      std::max(0, (area->Height() - height) / 2), Width(), Height());
        }
    }
    Widget().setVisible(Visible());
}

void TForm::AppearanceChanged() {
    window().setTitle(Caption());
    Invalidate();
}

void TForm::applyWindowFlags() {
    const bool visible = Widget().visible();
    window().setFrame(borderIcons_, borderStyle_);
    BoundsChanged(BoundsRect());
    if (visible)
        Widget().setVisible(true);
}

FormWidget& TForm::window() const {
    return static_cast<FormWidget&>(*Widget());
}

void TForm::shown() {
    if (OnShow)
        OnShow(this);
}

void TForm::KeyDown(TKeyCode& key, TShiftState shift) {
    if (!keyboardInUse) {
        keyboardInUse = true;
        invalidateFocusMark();
    }
    // The window's size is every window's, before any screen's keys.
    WindowScale& scale = WindowScale::instance();
    const bool control = shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (control && (key == '+' || key == '=' || key == '-' || key == '0')) {
        scale.setZoom(key == '0' ? 1 : scale.zoom() + (key == '-' ? -1 : 1));
        key = vkNone;
        return;
    }
    if (key == vkF11) {
        scale.setFullScreen(!scale.fullScreen());
        key = vkNone;
        return;
    }
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key == vkTab) {
        FocusNext(!shift.Contains(ssShift));
        key = vkNone;
    } else if ((key == vkReturn || key == vkSpace) && keyFocus_) {
        key = vkNone;
        keyFocus_->ClickAtCentre();
    }
}

void TForm::SetKeyFocus(TControl* control) {
    if (control == keyFocus_)
        return;
    invalidateFocusMark();
    keyFocus_ = control;
    invalidateFocusMark();
    if (keyFocus_)
        Accessibility::focusChanged(*keyFocus_);
}

void TForm::FocusNext(bool forward) {
    std::vector<TControl*> stops = tabStops();
    if (stops.empty())
        return;
    if (!forward)
        std::reverse(stops.begin(), stops.end());
    auto next = std::find(stops.begin(), stops.end(), keyFocus_);
    next = next == stops.end() || next + 1 == stops.end() ? stops.begin() : next + 1;
    SetKeyFocus(*next);
}

void TForm::FocusNearest(TFocusDirection direction, const std::vector<TControl*>& among) {
    const auto showing = [](const TControl* control) { return control->Showing(); };
    if (std::find(among.begin(), among.end(), keyFocus_) == among.end()) {
        if (const auto first = std::find_if(among.begin(), among.end(), showing);
            first != among.end())
            SetKeyFocus(*first);
        return;
    }
    const auto centre = [](const TControl& control) {
        const TRect bounds = control.BoundsRect();
        return TPoint{bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() / 2};
    };
    const TPoint from = centre(*keyFocus_);
    // One step in the direction, in the order of TFocusDirection.
    constexpr TPoint steps[] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    const TPoint step = steps[direction];
    TControl* nearest = nullptr;
    int best = std::numeric_limits<int>::max();
    for (TControl* control : among) {
        if (control == keyFocus_ || !showing(control))
            continue;
        const TPoint to = centre(*control);
        const int along = step.X * (to.X - from.X) + step.Y * (to.Y - from.Y);
        const int across = step.Y * (to.X - from.X) + step.X * (to.Y - from.Y);
        const int distance = along + 2 * std::abs(across);
        if (along > 0 && distance < best) {
            best = distance;
            nearest = control;
        }
    }
    if (nearest)
        SetKeyFocus(nearest);
}

bool TForm::FocusMarkShown() const {
    return keyboardInUse && keyFocus_;
}

void TForm::MousePressed() {
    if (!keyboardInUse)
        return;
    invalidateFocusMark();
    keyboardInUse = false;
}

void TForm::ControlLeaving(TControl* control) {
    if (control == keyFocus_)
        keyFocus_ = nullptr;
}

// Every stop of the window in creation order, then sorted by tab order.
std::vector<TControl*> TForm::tabStops() const {
    std::vector<TControl*> stops;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Components(i));
            control && control->TabStop() && control->Showing())
            stops.push_back(control);
    std::stable_sort(stops.begin(), stops.end(), [](const TControl* a, const TControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    return stops;
}

void TForm::invalidateFocusMark() {
    if (keyFocus_ && keyFocus_->Parent())
        keyFocus_->Parent()->InvalidateRect(FocusMarkRect(*keyFocus_));
}

TRect FocusMarkRect(const TControl& control) {
    const TRect bounds = control.BoundsRect();
    return {bounds.Left - 3, bounds.Top - 3, bounds.Right + 3, bounds.Bottom + 3};
}

void PaintFocusMark(TCanvas& canvas, const TRect& ring) {
    constexpr TColor gold = 0x00D7FF;
    const auto frame = [&canvas](const TRect& r, TColor color) {
        canvas.FillRect({r.Left, r.Top, r.Right, r.Top + 1}, color);
        canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
        canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, color);
        canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, color);
    };
    frame(ring, clBlack);
    frame({ring.Left + 1, ring.Top + 1, ring.Right - 1, ring.Bottom - 1}, gold);
    frame({ring.Left + 2, ring.Top + 2, ring.Right - 2, ring.Bottom - 2}, clBlack);
}
