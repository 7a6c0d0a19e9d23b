// The message box as Qt shows it: modal to the whole application, with
// Japanese button texts; the window that was active before is active again
// afterwards. The application installs it as the message box handler.
#pragma once

#include "MessageBox.h"

TMsgBoxResult qtMessageBox(const TMsgBoxRequest& request);
