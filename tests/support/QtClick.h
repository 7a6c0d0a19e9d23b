// A left click on a control through its window on Qt, as the user makes it:
// pressed and released 2 pixels inside its top-left corner.
#pragma once

class TControl;
class TForm;

void ClickThroughWindow(TForm& form, TControl& control);
