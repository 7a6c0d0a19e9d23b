// Contact sheets: pictures of the windows written as PNG files, so that a
// person looks at every screen of a catalogue on one page instead of clicking
// through them.
//
// A sheet lays its frames out in rows of `Columns`, left to right, on a plain
// background (SheetBackground): frame i lies in row i / Columns and column
// i % Columns, its picture scaled smoothly (ScaleSmoothly) to FrameWidth x
// FrameHeight at
//
//     left = SheetMargin + column * (FrameWidth + SheetMargin)
//     top  = SheetMargin + row * (FrameHeight + SheetLabelHeight + SheetMargin)
//
// with its label centred in the strip of SheetLabelHeight pixels under it.
// The sheet is SheetMargin + Columns * (FrameWidth + SheetMargin) pixels wide
// and SheetMargin + rows * (FrameHeight + SheetLabelHeight + SheetMargin) high.
#pragma once

#include "Bitmap.h"
#include "Colors.h"
#include "PngWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class TFont;

// A picture and its label. Copies share the picture's pixels (TBitmap::Assign).
struct TSheetFrame {
    TSheetFrame() = default;
    TSheetFrame(const TSheetFrame& other) : Label(other.Label) { Picture.Assign(other.Picture); }
    TSheetFrame& operator=(const TSheetFrame& other) {
        Picture.Assign(other.Picture);
        Label = other.Label;
        return *this;
    }

    TBitmap Picture;
    std::string Label; // code page 932, as every string of the system
};

struct TSheetLayout {
    int Columns = 1;
    int FrameWidth = 300;
    int FrameHeight = 210;
};

inline constexpr int SheetMargin = 12;      // around the frames and between them
inline constexpr int SheetLabelHeight = 24; // the strip under a frame that holds its label
inline constexpr TColor SheetBackground = 0xF0F0F0;
// The labels' font: the platform's Japanese sans-serif ("ＭＳ Ｐゴシック").
inline constexpr int SheetLabelFontHeight = 14;

// Writes `frames` as a contact sheet in PNG to `path`, a name of this file
// system as a command line gives it (not the system's text): its bytes are
// used as they are. The labels are drawn by the window system running
// (PaintOffscreen), so one must run. A label too wide for its frame is cut
// short (LabelThatFits); an empty picture leaves its frame the background's.
// Columns, FrameWidth and FrameHeight below 1 count as 1. Throws
// EFCreateError, naming the path, when the file cannot be created or written
// or the sheet is too large to be made (its PNG of more than `maxRowBytes` of
// pixel rows, or memory short); a file made for a sheet left half written is
// removed.
void WriteContactSheet(const std::vector<TSheetFrame>& frames, const TSheetLayout& layout,
                       const std::string& path, std::uint64_t maxRowBytes = MaxPngRowBytes);

// `label` (code page 932) when it is at most `width` pixels wide in `font`;
// else its longest start, cut between characters, that fits with "…" after
// it, and the "…"; empty when not even "…" fits.
std::string LabelThatFits(const std::string& label, const TFont& font, int width);
