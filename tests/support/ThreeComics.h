// A small catalogue for tests of the windows: three comics of two-colour
// pictures at their screens' sizes, each text of comic n saying which it is.
#pragma once

#include "CodePage.h"
#include "GifWriter.h"
#include "TempDir.h"

#include <functional>
#include <string>

// Writes the pictures and texts of comics 1 to 3 into `dir`'s Data folder,
// and `ini` (UTF-8) as its Koma.ini; `text(kind, n)` gives comic n's text of
// each kind ("Data", "Story", "Buy"), UTF-8.
inline void writeThreeComics(const TempDir& dir, const std::string& ini,
                             const std::function<std::string(const std::string&, int)>& text) {
    dir.write("Koma.ini", fromUtf8(ini));
    dir.write("Data/Shl00.gif", twoColourGif(600, 420));
    dir.write("Data/Shl01.gif", twoColourGif(304, 420));
    dir.write("Data/Shl02.gif", twoColourGif(600, 420));
    for (int n = 1; n <= 3; ++n) {
        const std::string nn = "0" + std::to_string(n);
        dir.write("Data/Ph" + nn + ".gif", twoColourGif(96, 134));
        dir.write("Data/Title" + nn + ".gif", twoColourGif(252, 52));
        for (int page = 1; page <= 4; ++page)
            dir.write("Data/C" + nn + "0" + std::to_string(page) + ".gif", twoColourGif(296, 420));
        for (const char* kind : {"Data", "Story", "Buy"})
            dir.write("Data/" + std::string(kind) + nn + ".txt", fromUtf8(text(kind, n)));
    }
}
