// Windows and controls at the end of their lives: what runs while a window
// is destroyed, and a mouse capture whose control goes away, on the window
// system in memory.
#include "Form.h"
#include "MemoryApplication.h"
#include "MouseTracker.h"
#include "Panel.h"

#include <gtest/gtest.h>

namespace {

// What a window's OnDestroy handler found.
struct Seen {
    bool itself = false; // the sender was still of the window's own class
    std::vector<std::string> fields;
    int panelWidth = 0;
};

// A window with fields of its own that its OnDestroy handler reads.
class TRecordingForm : public TForm {
public:
    TRecordingForm(TComponent* owner, Seen& seen) : TForm(owner), seen_(seen) {
        OnDestroy = TNotifyEvent::Bind("FormDestroy", this, &TRecordingForm::FormDestroy);
        panel->SetWidth(77);
    }
    void FormDestroy(TObject* sender) {
        seen_.itself = dynamic_cast<TRecordingForm*>(sender) == this;
        seen_.fields = fields;
        seen_.panelWidth = panel->Width();
    }

    std::vector<std::string> fields{"Data1.txt", "Story1.txt"};
    TPanel* panel = new TPanel(this);

private:
    Seen& seen_;
};

TEST(Destruction, OnDestroyRunsOnTheWholeWindow) {
    memoryWindows();
    Seen freed;
    auto* form = new TRecordingForm(Application, freed);
    FreeAndNil(form);
    EXPECT_EQ(form, nullptr);
    EXPECT_TRUE(freed.itself);
    EXPECT_EQ(freed.fields, (std::vector<std::string>{"Data1.txt", "Story1.txt"}));
    EXPECT_EQ(freed.panelWidth, 77) << "its controls still exist";

    Seen byOwner;
    auto* owner = new TComponent(nullptr);
    new TRecordingForm(owner, byOwner);
    DestroyComponent(owner);
    EXPECT_TRUE(byOwner.itself);
    EXPECT_EQ(byOwner.fields.size(), 2u);
}

// Mouse input at a point of the form's client area.
void mouse(MouseAction action, TForm& form, TPoint at) {
    MemoryWindowSystem& windows = memoryWindows();
    const TPoint screen = form.Window().ToScreen(at);
    if (action == MouseAction::Press)
        windows.Press(screen);
    else if (action == MouseAction::Move)
        windows.Move(screen);
    else
        windows.Release(screen);
}

TEST(Destruction, CaptureDoesNotOutliveItsWindow) {
    memoryWindows();
    auto* other = new TForm(Application);
    other->SetBounds(0, 0, 100, 100);
    other->Show();
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 100, 100);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(10, 10, 50, 50);
    int ups = 0;
    panel->OnMouseUp = TMouseEvent([&](TObject*, TMouseButton, TShiftState, int, int) { ++ups; });
    form->Show();
    Application->ProcessMessages();

    // Releasing a capture whose window has gone reached freed memory, which
    // AddressSanitizer (the sanitizer build of the tests) reports.
    mouse(MouseAction::Press, *form, {20, 20});
    ASSERT_EQ(MouseTracker::Instance().Capture(), panel);
    FreeAndNil(form);
    EXPECT_EQ(MouseTracker::Instance().Capture(), nullptr);

    // The button is still down; the pointer moves on and is released over
    // another window, which then works as usual.
    mouse(MouseAction::Move, *other, {30, 30});
    mouse(MouseAction::Release, *other, {30, 30});
    Application->ProcessMessages();
    EXPECT_EQ(ups, 0);
    mouse(MouseAction::Press, *other, {30, 30});
    EXPECT_EQ(MouseTracker::Instance().Capture(), other);
    mouse(MouseAction::Release, *other, {30, 30});
    EXPECT_EQ(MouseTracker::Instance().Capture(), nullptr);
    FreeAndNil(other);
}

} // namespace
