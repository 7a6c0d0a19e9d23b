// A small catalogue for the tests that need comics: the opening, the two
// backgrounds and three comics, every picture of two colours at the size of
// its box (Places.h), every text saying which comic and kind it is. A test
// gives its own settings and changes what its rows look at: the texts, their
// file names, the pictures' widths.
#pragma once

#include "CodePage.h"
#include "GifWriter.h"
#include "Places.h"
#include "Settings.h"
#include "TempDir.h"

#include <functional>
#include <string>
#include <string_view>

struct ThreeComics {
    // Comic n's text of a kind ("Data", "Story", "Buy"), or a name for it.
    using Text = std::function<std::string(const std::string& kind, int n)>;
    // The width of comic n's picture of a kind ("Ph", "Title", "C").
    using Width = std::function<int(const std::string& kind, int n)>;

    // Koma.ini, UTF-8.
    std::string settings;
    // UTF-8.
    Text text = [](const std::string& kind, int n) { return kind + std::to_string(n) + "\r\n"; };
    // Below Data/: Data01.txt, Story01.txt unless told (purchase texts always
    // Buy<nn>.txt, the name the viewer forms).
    Text textFile = [](const std::string& kind, int n) {
        return kind + "0" + std::to_string(n) + ".txt";
    };
    // The box's width unless told.
    Width width = [](const std::string& kind, int) {
        return kind == "Ph"      ? Settings::ThumbnailWidth.NumberDefault
               : kind == "Title" ? Places::Title.Width
                                 : Places::Page.Width;
    };
};

// Writes the catalogue through `write(name, bytes)`, each name below the
// catalogue's folder with "/" between names.
inline void writeThreeComics(const std::function<void(const std::string&, std::string_view)>& write,
                             const ThreeComics& comics) {
    const auto gif = [&](const std::string& name, int width, int height) {
        write("Data/" + name, twoColourGif(width, height));
    };
    write("Koma.ini", fromUtf8(comics.settings));
    gif("Shl00.gif", Places::Opening.Width, Places::Opening.Height);
    gif("Shl01.gif", Places::LeftPanel.Width, Places::LeftPanel.Height);
    gif("Shl02.gif", Places::Shelf.Width, Places::Shelf.Height);
    for (int n = 1; n <= 3; ++n) {
        const std::string nn = "0" + std::to_string(n);
        gif("Ph" + nn + ".gif", comics.width("Ph", n), Settings::ThumbnailHeight.NumberDefault);
        gif("Title" + nn + ".gif", comics.width("Title", n), Places::Title.Height);
        for (int page = 1; page <= 4; ++page)
            gif("C" + nn + "0" + std::to_string(page) + ".gif", comics.width("C", n),
                Places::Page.Height);
        for (const char* kind : {"Data", "Story"})
            write("Data/" + comics.textFile(kind, n), fromUtf8(comics.text(kind, n)));
        write("Data/Buy" + nn + ".txt", fromUtf8(comics.text("Buy", n)));
    }
}

// The same into `dir`, below its folder `folder` ("" or ending in "/").
inline void writeThreeComics(const TempDir& dir, const ThreeComics& comics,
                             const std::string& folder = "") {
    writeThreeComics(
        [&](const std::string& name, std::string_view bytes) { dir.write(folder + name, bytes); },
        comics);
}
