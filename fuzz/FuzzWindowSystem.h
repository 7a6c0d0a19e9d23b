// The setup the fuzz targets that read window descriptions share: the window
// system in memory, since a description may create controls, and the
// registered classes, the tests' among them.
#pragma once

#include "Application.h"
#include "ComponentClasses.h"
#include "TestWindow.h"

// Starts it all once per process; the application lives as long as the process.
inline void startFuzzWindowSystem() {
    static const bool started = [] {
        (new TApplication())->Initialize();
        RegisterComponentClasses();
        registerTestClasses();
        return true;
    }();
    (void)started;
}
