// The controls as a screen reader sees them, through Qt's accessibility (the
// AT-SPI bus on Linux). A control shows there with its AccessibleRole and
// AccessibleName; a graphic control, having no widget, gets an interface of
// its own. Nothing is made or sent while no screen reader listens. For the
// platform's own sources only.
#pragma once

class TControl;

namespace Accessibility {

// Makes the windows' widgets answer for their controls; the window system
// calls it once it runs.
void install();
// The control's name, text, visibility or keyboard focus changed.
void nameChanged(TControl& control);
void textChanged(TControl& control);
void visibilityChanged(TControl& control);
void focusChanged(TControl& control);
// `control` is being destroyed.
void forget(TControl* control);

} // namespace Accessibility
