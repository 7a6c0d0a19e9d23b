#include "Form.h"

#include "Application.h"
#include "ClassBuilder.h"
#include "FormWidget.h"
#include "NativeWidget.h"
#include "WindowDescription.h"

#include <algorithm>
#include <map>

namespace {

struct Description {
    std::string text;
    std::string sourceName;
};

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
