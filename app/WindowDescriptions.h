// The descriptions of the two windows, embedded in the executable from
// app/Main.form and app/Select.form.
#pragma once

// Makes them known to the window loader; call before creating the windows.
void RegisterWindowDescriptions();
