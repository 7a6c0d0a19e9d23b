// A catalogue's source as its manifest, catalogue.toml, states it: which
// picture and text of the source folder becomes which file of the catalogue,
// how each picture fits its box, and the settings. The README's publisher
// section documents the manifest with a complete example.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TCheckReport;

inline constexpr char ManifestName[] = "catalogue.toml";

// How a picture of another shape fills its box: scaled to cover the box
// whole and cut at the sides that stick out, or scaled to lie whole inside
// it, the rest of the box in the background colour.
enum class TFit { Cover, Contain };

struct TRgb {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TRgb&) const = default;
};

// Where a value stands in the manifest, to name it in a finding.
struct TManifestPlace {
    int Line = 0;
    int Column = 0;
};

struct TPictureSource {
    std::string File; // relative to the source folder, UTF-8; "" when the manifest gives none
    TFit Fit = TFit::Cover;
    TRgb Background;
    TManifestPlace Place;
};

struct TTextSource {
    std::string File;
    TManifestPlace Place;
};

struct TComicSource {
    TPictureSource Thumbnail, Title;
    std::array<TPictureSource, 4> Pages;
    TTextSource Data, Story, Buy;
    std::optional<int> X, Y; // the thumbnail's place on the selection screen
    // The title a screen reader says for the comic (UTF-8), and its place.
    std::optional<std::string> SpokenTitle;
    TManifestPlace SpokenTitlePlace;
    TManifestPlace Place; // the comic's [[comic]] header
};

struct TManifest {
    std::optional<std::string> Title; // UTF-8
    TManifestPlace TitlePlace;
    TPictureSource Opening, Viewer, Shelf;
    // The thumbnails' size when the manifest gives it (else the viewer's default).
    std::optional<int> ThumbnailWidth, ThumbnailHeight;
    std::vector<TComicSource> Comics;
};

// Reads the manifest `text` (the bytes of catalogue.toml). Every mistake is
// an error in `report`, named "catalogue.toml" with its line and column: the
// file not TOML as Toml.h reads it (the first such mistake only), an unknown
// key, a value of the wrong kind, a fit other than "cover" or "contain", a
// colour other than "#RRGGBB", a missing picture or text, no comic or more
// than six, pages other than four, thumbnails' places given for some comics
// and not for others, a thumbnail size outside the screen. The manifest
// comes back as far as it could be read.
TManifest ReadManifest(const std::string& text, TCheckReport& report);
