// koma-check's judgement of a catalogue folder: the viewer started on it as
// the executable `exeName` there, and every check run on what it read.
#pragma once

#include "CheckReport.h"

#include <string>

// Needs the application object, initialised: the viewer's windows are made
// on its window system (offscreen for the checker) and gone afterwards.
TCheckReport CheckCatalogue(const std::string& folder, const std::string& exeName);
