// The setup the fuzz targets that read window descriptions share: the window
// system (offscreen), since a description may create controls, and the
// registered classes, the tests' among them.
#pragma once

#include "ComponentClasses.h"
#include "TestWindow.h"

#include <QApplication>
#include <cstdlib>

// Starts it all once per process; the application lives as long as the process.
inline void startFuzzWindowSystem() {
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        RegisterComponentClasses();
        registerTestClasses();
        return true;
    }();
    (void)started;
}
