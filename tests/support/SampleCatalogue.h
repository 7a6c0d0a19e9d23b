// The sample catalogue that the build makes (KOMA_DEMO_DIR, given to the
// tests that use it), copied into a test's own folder to damage or look at.
#pragma once

#include "TempDir.h"

#include <filesystem>

inline void copySampleCatalogue(const TempDir& folder) {
    std::filesystem::copy(KOMA_DEMO_DIR, folder.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}
