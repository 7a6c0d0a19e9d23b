// The start-up of the program between the application's initialisation and
// its message loop.
#pragma once

// Registers the classes and window descriptions, creates the viewer window
// first (so it is the main window) and the selection window second, and sets
// the application's title. An error while a window is created is shown in the
// error box and the start-up goes on.
void CreateWindows();
// Frees the windows that CreateWindows made and puts the application's values
// back as the program starts with them (ResetApplicationState), so that
// CreateWindows can run again in the same process.
void DestroyWindows();
