#include "Form.h"

#include "Application.h"
#include "ClassBuilder.h"
#include "ControlWidget.h"
#include "EventEntry.h"
#include "QtBridge.h"
#include "WindowDescription.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <map>

class FormWidget : public ControlWidget {
public:
    FormWidget() : ControlWidget(Qt::Window) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // The window decides itself whether and how it closes.
        event->ignore();
        EnterFromEventLoop([this] { form()->Close(); });
    }
    void moveEvent(QMoveEvent* event) override {
        ControlWidget::moveEvent(event);
        // The user moved the window: remember where, so that it stays there.
        TForm* window = form();
        window->StoreBounds(Bounds(x(), y(), window->Width(), window->Height()));
    }
    void showEvent(QShowEvent* event) override {
        ControlWidget::showEvent(event);
        EnterFromEventLoop([this] { form()->shown(); });
    }

private:
    TForm* form() { return static_cast<TForm*>(controlOf(this)); }
};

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

TForm::TForm(TComponent* owner) : TWinControl(owner, std::make_unique<FormWidget>()) {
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
    return Visible() && Widget()->isVisible();
}

void TForm::BoundsChanged(const TRect&) {
    QWidget* widget = Widget();
    widget->move(Left(), Top());
    if (borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin)
        widget->resize(Width(), Height());
    else
        widget->setFixedSize(Width(), Height());
    AlignControls();
}

void TForm::VisibleChanged() {
    if (Visible() && !placed_) {
        // Centred the first time it is shown; afterwards where the user put it.
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            const QSize frame = Widget()->frameGeometry().size();
            const int width = std::max(frame.width(), Width());
            const int height = std::max(frame.height(), Height());
            SetBounds(std::max(0, (area.width() - width) / 2),
                      std::max(0, (area.height() - height) / 2), Width(), Height());
        }
    }
    Widget()->setVisible(Visible());
}

void TForm::AppearanceChanged() {
    Widget()->setWindowTitle(toQString(Caption()));
    Invalidate();
}

void TForm::applyWindowFlags() {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_.Contains(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (borderIcons_.Contains(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    // A single border cannot be resized, so it is never maximised either.
    if (borderIcons_.Contains(biMaximize) && borderStyle_ == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    const bool visible = Widget()->isVisible();
    Widget()->setWindowFlags(flags);
    BoundsChanged(BoundsRect());
    if (visible)
        Widget()->show();
}

void TForm::shown() {
    if (OnShow)
        OnShow(this);
}
