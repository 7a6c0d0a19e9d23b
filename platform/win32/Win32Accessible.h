// The controls published to screen readers on Windows through Microsoft
// Active Accessibility: each control that shows to a screen reader has an
// IAccessible of its own, answering with the role, name, states, text and
// press that the controls' accessibility rules decide. A window that shows
// answers WM_GETOBJECT with its control's object; what the controls tell is
// raised as the system's events, from the form's window.
//
// Child ids: an object's children are 1 to accChildCount, each answered as an
// object of its own (accChild). An event names a control by a negative id of
// its own, -1, -2 and on, unique in the program and kept while the control
// lives; the form's object answers accChild for the ids of its controls, so
// that a screen reader finds the object an event is about.
#pragma once

#include "Win32Api.h"
#include "WindowSystem.h"

#include <optional>

class TControl;

namespace Win32Accessible {

// The answer to WM_GETOBJECT for the window of `control` (its wParam and
// lParam), or none to leave the message to the window class: the object of a
// control that shows to a screen reader, for the client area (OBJID_CLIENT).
// From the first answer on, a screen reader is taken to listen. Throws
// Exception when COM cannot take the object.
std::optional<LRESULT> Answer(TControl& control, WPARAM wParam, LPARAM lParam);
// Whether a screen reader has asked for an object since the program started.
bool Listens();
// Raises the event for the change, from the window of the control's form.
void Tell(TControl& control, AccessibleChange change);
// `control` is being destroyed: its object answers no more, and its id is
// no one's.
void Forget(TControl& control);
// The id by which events name `control` (CHILDID_SELF for a form).
LONG EventId(TControl& control);

} // namespace Win32Accessible
