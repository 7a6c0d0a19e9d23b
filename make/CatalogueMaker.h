// koma-make's work: a source folder (catalogue.toml and the pictures and
// texts it names) made into the catalogue the viewer reads, Koma.ini and
// Data, first in memory and then written in one step.
#pragma once

#include "Manifest.h"

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TCheckReport;

// A catalogue's files, each with its name relative to the catalogue's folder
// ("Koma.ini", "Data/C0101.gif") and its bytes, in the order they are made.
using TCatalogueFiles = std::vector<std::pair<std::string, std::string>>;

// The settings file for `manifest`, Shift-JIS with CR LF: the title when the
// manifest gives one, the comic count, each comic's data and story text, the
// thumbnails' size when the manifest gives it and every thumbnail's place
// (the manifest's, or a grid that fits the selection screen above its quit
// button); nothing else. Errors in `report` at their place in the manifest: a
// title that code page 932 cannot hold, that holds a line break or that the
// settings read would cut (over 1,023 bytes), thumbnails too large for the
// grid. Empty when there is one.
std::string MakeSettings(const TManifest& manifest, TCheckReport& report);

// Makes every file of the catalogue from the folder `source` (a name of this
// file system). Every mistake of the source is an error in `report`, all of
// them together, each at its place in the manifest or in its text: the
// manifest's (see ReadManifest), a file that is missing or is no file, a
// picture that cannot be read, a text that is no UTF-8 or holds a character
// that code page 932 cannot. Each picture reduced to 256 colours gets a note
// of its quality (PSNR), a warning below LowQualityPsnr. Empty when there is
// an error. Pictures are made on `threads` threads (0: as many as the
// machine has, up to 8); the files are the same whatever their number.
TCatalogueFiles MakeCatalogueFiles(const std::string& source, TCheckReport& report,
                                   unsigned threads = 0);

// Writes `files` into the folder `out` (a name of this file system): into a
// new folder beside it first, which then takes `out`'s name, an earlier `out`
// going only once the new one is whole; `finish`, when given, is run on the
// new folder before it takes the name (the portable folder's files are added
// so). Throws std::runtime_error (its message in Japanese) when `out` is
// something other than a folder, a folder that holds anything but what a
// catalogue folder or a portable one holds (Koma.ini, Data, koma, koma.exe,
// qt.conf, lib, README-fonts.txt), or when a file cannot be written; `out`
// is then as it was. An exception of `finish` leaves `out` as it was too.
// Returns what is left over, in Japanese, when the earlier `out` could not be
// removed once the new one had its name (empty when nothing is).
std::string WriteCatalogue(const TCatalogueFiles& files, const std::string& out,
                           const std::function<void(const std::filesystem::path&)>& finish = {});

// MakeCatalogueFiles, then WriteCatalogue when the source holds no error:
// true when `out` was written. Nothing is written when there is an error.
// An earlier `out` left over is a warning in `report`.
// Throws std::runtime_error, before anything is read, when `out` is
// `source` or a folder above it or when either name cannot be followed, and
// as WriteCatalogue does.
bool MakeCatalogue(const std::string& source, const std::string& out, TCheckReport& report,
                   const std::function<void(const std::filesystem::path&)>& finish = {},
                   unsigned threads = 0);
