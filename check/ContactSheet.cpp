// The sheet is painted whole on a surface of the window system's, which draws
// the labels as the viewer draws its text; the frames are scaled here and
// painted at their own size, so their pixels are the scaling's.
#include "ContactSheet.h"

#include "Canvas.h"
#include "CodePage.h"
#include "Exception.h"
#include "FileSystem.h"
#include "Font.h"
#include "PngWriter.h"
#include "SmoothScale.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>

namespace {

void writeFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = FileSystemPath(name);
    std::error_code ignored;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (out)
            return;
    }
    // Half a sheet is no sheet: a file made for it goes again (what was
    // there before, a device say, is left alone).
    if (!existed)
        std::filesystem::remove(path, ignored);
    throw EFCreateError(fromUtf8(name));
}

// Where the frames lie; the sheet's size counted wide enough for any layout.
struct SheetGeometry {
    SheetGeometry(const TSheetLayout& layout, std::size_t count)
        : columns(std::max(layout.Columns, 1)), frameWidth(std::max(layout.FrameWidth, 1)),
          frameHeight(std::max(layout.FrameHeight, 1)),
          width(SheetMargin + columns * (std::int64_t{frameWidth} + SheetMargin)),
          height(SheetMargin + (static_cast<std::int64_t>(count) + columns - 1) / columns *
                                   (std::int64_t{frameHeight} + SheetLabelHeight + SheetMargin)) {}

    // The top-left corner of frame i, on a sheet known to fit in an int.
    TPoint frameAt(std::size_t i) const {
        const int column = static_cast<int>(i % static_cast<std::size_t>(columns));
        const int row = static_cast<int>(i / static_cast<std::size_t>(columns));
        return {SheetMargin + column * (frameWidth + SheetMargin),
                SheetMargin + row * (frameHeight + SheetLabelHeight + SheetMargin)};
    }

    int columns, frameWidth, frameHeight;
    std::int64_t width, height;
};

void paintSheet(TCanvas& canvas, const std::vector<TSheetFrame>& frames,
                const SheetGeometry& sheet) {
    canvas.FillRect(Bounds(0, 0, static_cast<int>(sheet.width), static_cast<int>(sheet.height)),
                    SheetBackground);
    canvas.Font().SetHeight(SheetLabelFontHeight);
    canvas.Font().SetColor(clBlack);
    TBitmap scaled;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TPoint at = sheet.frameAt(i);
        ScaleSmoothly(frames[i].Picture, sheet.frameWidth, sheet.frameHeight, scaled);
        canvas.Draw(at.X, at.Y, scaled);
        canvas.TextRect(Bounds(at.X, at.Y + sheet.frameHeight, sheet.frameWidth, SheetLabelHeight),
                        LabelThatFits(frames[i].Label, canvas.Font(), sheet.frameWidth),
                        {.Alignment = taCenter, .CentredVertically = true, .SingleLine = true});
    }
}

} // namespace

std::string LabelThatFits(const std::string& label, const TFont& font, int width) {
    if (TextWidth(font, label) <= width)
        return label;
    std::vector<std::size_t> starts; // where each character begins
    for (std::size_t at = 0; at < label.size(); at += charLength(label, at))
        starts.push_back(at);
    const std::string ellipsis = "…"_sjis;
    for (auto kept = starts.rbegin(); kept != starts.rend(); ++kept)
        if (std::string cut = label.substr(0, *kept) + ellipsis; TextWidth(font, cut) <= width)
            return cut;
    return {};
}

void WriteContactSheet(const std::vector<TSheetFrame>& frames, const TSheetLayout& layout,
                       const std::string& path, std::uint64_t maxRowBytes) {
    const SheetGeometry sheet(layout, frames.size());
    if (PngRowBytes(static_cast<std::uint64_t>(sheet.width),
                    static_cast<std::uint64_t>(sheet.height)) > maxRowBytes)
        throw EFCreateError(fromUtf8(path));
    std::string png;
    try {
        TBitmap pixels;
        PaintOffscreen(
            static_cast<int>(sheet.width), static_cast<int>(sheet.height),
            [&](TCanvas& canvas) { paintSheet(canvas, frames, sheet); }, pixels);
        png = EncodePng(pixels, maxRowBytes);
    } catch (const std::bad_alloc&) {
        throw EFCreateError(fromUtf8(path));
    }
    writeFile(path, png);
}
