// A small window class with one published property of every kind, for tests
// of component streams and window descriptions.
#pragma once

#include "Bitmap.h"
#include "ClassBuilder.h"
#include "Component.h"
#include "Filer.h"
#include "Picture.h"
#include "Reader.h"
#include "Writer.h"

#include <string>
#include <vector>

// Models a window and its nested widgets just far enough for a component tree to be written to a
// stream and read back. The class tables publish properties, methods and fields by name;
// DefineProperties adds two values that are not in the widget's table. GetChildren follows the
// parent links, which are separate from ownership. Some of the widget's setters and Loaded append
// to a log, from which a test can tell what was assigned, in which order and whether during
// loading.
enum TShape { shCircle, shSquare, shTriangle };
// The widget's own set type: a window's TBorderIcon in Form.h is another enum,
// and both live in the same test program.
enum TWidgetIcon { wiSystemMenu, wiMinimize, wiMaximize };
using TWidgetIcons = TSet<TWidgetIcon>;

// A persistent object held by a widget: stored as "Font.Height" and so on.
class TTestFont : public TPersistent {
public:
    static const TClass& StaticClass() {
        // The default of 12 repeats the starting value of height_; the two have to change
        // together, or an untouched font would no longer be at its default.
        static const TClass fontClass =
            TClassBuilder<TTestFont>("TTestFont", TPersistent::StaticClass())
                .Integer("Height", &TTestFont::Height, &TTestFont::SetHeight, 12)
                .String("Name", &TTestFont::Name, &TTestFont::SetName)
                .Build();
        return fontClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }

    int Height() const { return height_; }
    void SetHeight(int height) { height_ = height; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

private:
    int height_ = 12;
    std::string name_;
};

// A control-like component: it has a parent, and the widgets whose parent it
// is are stored inside it.
class TWidget : public TComponent {
public:
    explicit TWidget(TComponent* owner) : TComponent(owner) {}

    static const TClass& StaticClass() {
        // Enum and set names stand in the order of their enumerators, so a new one has to go to
        // the same place in both. Font and Picture have no setter: the widget holds these objects
        // itself, and they are changed in place through the reference.
        static const TClass widgetClass =
            TClassBuilder<TWidget>("TWidget", TComponent::StaticClass())
                .Integer("Left", &TWidget::Left, &TWidget::SetLeft)
                .Boolean("Visible", &TWidget::Visible, &TWidget::SetVisible, true)
                .String("Caption", &TWidget::Caption, &TWidget::SetCaption)
                .Enum("Shape", &TWidget::Shape, &TWidget::SetShape,
                      {"shCircle", "shSquare", "shTriangle"}, shCircle)
                .Set("Icons", &TWidget::Icons, &TWidget::SetIcons,
                     {"wiSystemMenu", "wiMinimize", "wiMaximize"}, TWidgetIcons{})
                .Object("Font", &TWidget::Font)
                .Object("Picture", &TWidget::Picture)
                .Event("OnClick", &TWidget::OnClick)
                .Build();
        return widgetClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }

    int Left() const { return left_; }
    // Logs each call, even when the value stays the same. SetShape and SetIcons log nothing.
    void SetLeft(int left) {
        left_ = left;
        log("Left");
    }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) {
        visible_ = visible;
        log("Visible");
    }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption) {
        caption_ = caption;
        log("Caption");
    }
    TShape Shape() const { return shape_; }
    void SetShape(TShape shape) { shape_ = shape; }
    TWidgetIcons Icons() const { return icons_; }
    void SetIcons(TWidgetIcons icons) { icons_ = icons; }
    TTestFont& Font() { return font_; }
    TPicture& Picture() { return picture_; }

    // A string list and a block of bytes that the widget stores itself.
    std::vector<std::string> Lines;
    std::string Blob;
    TNotifyEvent OnClick;

    // The last argument of each definition says whether there is anything to store, worked out at
    // the time of this call. The callbacks capture the widget by pointer, so it has to outlive
    // them.
    void DefineProperties(TFiler& filer) override {
        TComponent::DefineProperties(filer);
        filer.DefineProperty(
            "Lines",
            [this](TReader& reader) {
                // Reading replaces earlier lines rather than adding to them. No count is read; the
                // end of the list stops the loop.
                Lines.clear();
                reader.ReadListBegin();
                while (!reader.EndOfList())
                    Lines.push_back(reader.ReadString());
                reader.ReadListEnd();
            },
            [this](TWriter& writer) {
                writer.WriteListBegin();
                for (const std::string& line : Lines)
                    writer.WriteString(line);
                writer.WriteListEnd();
            },
            !Lines.empty());
        filer.DefineBinaryProperty(
            "Blob",
            [this](TStream& stream) {
                // The length comes from the stream's size, not from a terminator, so zero bytes
                // inside the value survive.
                Blob.assign(static_cast<std::size_t>(stream.Size()), '\0');
                stream.ReadBuffer(Blob.data(), Blob.size());
            },
            [this](TStream& stream) { stream.WriteBuffer(Blob.data(), Blob.size()); },
            !Blob.empty());
    }

    bool HasParent() const override { return true; }
    // Keeps a plain pointer and tells the parent nothing; GetChildren finds children by comparing
    // it.
    void SetParentComponent(TComponent* parent) override { parent_ = parent; }
    TComponent* Parent() const { return parent_; }
    // Searches the root's components, not its own, so it finds the nested widgets that the root
    // owns. If the root owns A and B, and B's parent is A, then A passes on B, and B passes on
    // nothing.
    void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) override {
        for (int i = 0; i < root->ComponentCount(); ++i)
            if (auto* widget = dynamic_cast<TWidget*>(root->Components(i));
                widget && widget->parent_ == this)
                proc(*widget);
    }

    void Loaded() override {
        TComponent::Loaded();
        events.push_back("Loaded");
    }

    // What happened to the widget: property names as they were assigned
    // (with "(loading)" while the loading flag was set), then "Loaded".
    std::vector<std::string> events;

private:
    // Left set during loading gives "Left (loading)", at other times "Left".
    void log(const std::string& property) {
        events.push_back(property + (ComponentState().Contains(csLoading) ? " (loading)" : ""));
    }

    int left_ = 0;
    bool visible_ = true;
    std::string caption_;
    TShape shape_ = shCircle;
    TWidgetIcons icons_;
    TTestFont font_;
    TPicture picture_;
    TComponent* parent_ = nullptr;
};

// The window: its fields receive two widgets, and its published methods
// serve their events.
class TTestWindow : public TComponent {
public:
    explicit TTestWindow(TComponent* owner = nullptr) : TComponent(owner) {}

    static const TClass& StaticClass() {
        static const TClass windowClass =
            TClassBuilder<TTestWindow>("TTestWindow", TComponent::StaticClass())
                .Method("FirstClick", &TTestWindow::FirstClick)
                .Method("Resize", &TTestWindow::Resize)
                .Field("First", &TTestWindow::First)
                .Field("Second", &TTestWindow::Second)
                .Build();
        return windowClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }

    // Passes on direct child widgets and each component that is not a widget, which has no widget
    // parent to be compared. A widget inside another is skipped here, as its parent widget hands
    // it over.
    void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) override {
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto* widget = dynamic_cast<TWidget*>(Components(i));
                !widget || widget->Parent() == this)
                proc(*Components(i));
        (void)root;
    }

    void FirstClick(TObject* sender) { clickedBy = sender; }
    void Resize(TObject*, int) {}

    TWidget* First = nullptr;
    TWidget* Second = nullptr;
    TObject* clickedBy = nullptr;
};

// Has to run before a stream that names these classes is read. TTestFont is not registered: a
// widget holds its font as a member, so it is not created by name.
inline void registerTestClasses() {
    RegisterClass(TWidget::StaticClass());
    RegisterClass(TTestWindow::StaticClass());
}
