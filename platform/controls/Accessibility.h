// The controls as a screen reader sees them. A window shows as a window; a
// control shows with its AccessibleRole and AccessibleName when it has a
// role and its parents show; a windowed control without a role gives its
// children in its place. The window system only publishes what is decided
// here, and is told nothing while no screen reader listens.
#pragma once

#include <string>
#include <vector>

class TControl;
class TForm;
class TWinControl;

namespace Accessibility {

enum class Role { None, Window, Button, Graphic, StaticText, Text };

struct State {
    bool Invisible = false;
    bool Disabled = false; // a disabled look laid over it takes its clicks and keys
    bool Focusable = false;
    bool Focused = false;
    bool ReadOnly = false;
    bool MultiLine = false;
};

// Whether the control shows to a screen reader.
bool Exposed(const TControl& control);
// The controls that show under `control`, in creation order: none for a
// hidden window or a graphic control.
std::vector<TControl*> Children(const TControl& control);
// `control` as a windowed control whose children may show, or null (a
// hidden window, a graphic control).
const TWinControl* ShowingChildren(const TControl& control);
// The nearest control above it that shows; none for a window.
TControl* Parent(const TControl& control);
// The name (code page 932): the AccessibleName, else a window's or a
// counter's caption.
std::string Name(const TControl& control);
Role RoleOf(const TControl& control);
State StateOf(const TControl& control);
// The control that has the window's keyboard focus, if it shows.
TControl* FocusChild(const TControl& window);
// A button is pressed; a text has text.
bool Pressable(const TControl& control);
bool HasText(const TControl& control);

// The controls that show to a screen reader within `control`, at any depth.
std::vector<TControl*> ShownIn(const TControl& control);
// Those controls no longer show, with what held them: each is told, since a
// screen reader keeps what it has seen until told otherwise.
void Gone(const std::vector<TControl*>& controls);

// The control's name, text, visibility or keyboard focus changed.
void NameChanged(TControl& control);
void TextChanged(TControl& control);
void VisibilityChanged(TControl& control);
void FocusChanged(TControl& control);
// `control` is being destroyed.
void Forget(TControl& control);

// A short sentence (code page 932) on what just changed on the window's
// screen that no control's own change says: a page turned, a panel opened.
// It is told as the description of the object a screen reader presents as
// the window's focus (its focus child, else the window itself), so that it is
// heard once: at once while the window is active, and then withdrawn (kept
// where the screen reader asks for the text later); else kept until the
// window next becomes active and is presented with that object, and
// withdrawn as the focus moves, the next sentence comes or the window goes
// inactive. Screen readers speak a change of the focused object's
// description; the other ways of telling (live regions, notifications) are
// not all heard.
void Announce(TForm& window, const std::string& text);
// A key or a screen reader pressed `control` while it is covered, which does
// nothing: its AccessibleUnavailable, if any, is announced, so that the press
// is not met with silence.
void PressedWhileCovered(TControl& control);
// The window's sentence on the object that carries it, else empty.
std::string Description(const TControl& control);
// The window became the active one (`active`): its focus child, if any, is
// told as focused, since the window system tells only of its own focus. Or
// it stopped being active (a box opened over it, another window came): its
// sentence has been heard and goes.
void WindowActivated(TForm& window, bool active);

} // namespace Accessibility
