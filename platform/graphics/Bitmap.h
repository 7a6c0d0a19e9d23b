// TBitmap: a device-independent bitmap, saved and loaded as a complete BMP
// file: the 14-byte file header, the 40-byte info header, the colour table
// (or the bit masks of a 16- or 32-bit bitmap), and the pixel rows, each
// padded to a multiple of 4 bytes, bottom row first (or top row first when
// the height is stored negative).
//
// A file that TBitmap loads is saved back byte for byte as it came, for 1, 4,
// 8, 16, 24 and 32 bits per pixel; bytes after the pixel rows are not kept.
// Sizes are checked against the bytes present before anything is allocated,
// so a header that declares a huge picture in a short file is an invalid
// bitmap, not a huge allocation.
//
// Copies share their pixel rows until one of them writes (ScanLine on a
// non-const bitmap), so handing a picture from control to control costs no
// second copy of a large picture. The process keeps count of the bytes of all
// pixel rows alive, so that a loader can refuse a picture that would take the
// program past its memory bound (LivePixelBytes).
//
// The painter converts a bitmap for the screen once and keeps that display
// form with the bitmap (DisplayForm), shared by copies, until the pixels, the
// colour table or the size change.
#pragma once

#include "Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum TPixelFormat { pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit };

// How the pixel rows lie in memory and in the saved file: bottom row first, as
// bitmaps usually are, or top row first (stored with a negative height).
enum class TRowOrder { BottomUp, TopDown };

struct TRGBQuad {
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t Red = 0;
    std::uint8_t Reserved = 0;
    bool operator==(const TRGBQuad&) const = default;
};

// What the platform's painter makes of a bitmap for the screen; opaque here.
class TDisplayForm {
public:
    virtual ~TDisplayForm() = default;
};

class TBitmap : public TGraphic {
public:
    TBitmap() = default;

    static const TClass& StaticClass();
    const TClass& ClassType() const override { return StaticClass(); }

    bool Empty() const override { return dib_.width == 0 || dib_.height == 0; }
    int Width() const override { return dib_.width; }
    int Height() const override { return dib_.height; }
    int BitCount() const { return dib_.bitCount; }
    TPixelFormat PixelFormat() const;

    // Gives the bitmap a new size and format with every pixel 0 (for 1, 4 and
    // 8 bits, a grey-scale colour table until SetColorTable). Throws
    // EInvalidGraphic for a negative size.
    void SetSize(int width, int height, TPixelFormat format = pf24bit,
                 TRowOrder order = TRowOrder::BottomUp);
    TRowOrder RowOrder() const { return dib_.topDown ? TRowOrder::TopDown : TRowOrder::BottomUp; }
    // The colour table of a 1-, 4- or 8-bit bitmap; empty for the others.
    std::vector<TRGBQuad> ColorTable() const;
    // At most 2, 16 or 256 entries, as the bit count allows.
    void SetColorTable(const std::vector<TRGBQuad>& colors);

    // The bytes of pixel row `y`, 0 being the top row; BytesPerRow() of them,
    // padding included. Call Changed() after altering them. The rows become
    // this bitmap's own first (no copy shares them any more), so a row is
    // written through only while the bitmap is neither copied nor resized;
    // and the display form is dropped, so a row is written before the bitmap
    // is next painted.
    std::uint8_t* ScanLine(int y);
    const std::uint8_t* ScanLine(int y) const;
    std::size_t BytesPerRow() const;
    // The colour of one pixel (16-bit pixels as 5-5-5, 32-bit as BGRA).
    TRGBQuad Pixel(int x, int y) const;

    void SaveToStream(TStream& stream) const override;
    void LoadFromStream(TStream& stream) override;
    // Copies another bitmap, sharing its pixel rows and display form; throws
    // EConvertError for other kinds.
    void Assign(const TPersistent& source) override;

    // The display form kept for the current pixels, or null. It may refer to
    // the pixel rows themselves, so writing access to a row (ScanLine), a new
    // colour table, size or content drops it first. A form that is a copy is
    // not counted in LivePixelBytes; GIF frames, the outside input, are shown
    // from their own rows.
    const TDisplayForm* DisplayForm() const { return dib_.displayForm.get(); }
    void KeepDisplayForm(std::shared_ptr<const TDisplayForm> form) const {
        dib_.displayForm = std::move(form);
    }

    // The bytes of the pixel rows of every bitmap alive in the process, rows
    // shared by copies counted once.
    static std::size_t LivePixelBytes();
    // The bytes of pixel rows that a bitmap of that size and format holds,
    // padded rows included; for deciding before anything is allocated.
    static std::uint64_t PixelBytes(int width, int height, TPixelFormat format);

private:
    // Pixel rows, counted in LivePixelBytes while they exist; their size never
    // changes.
    class Rows {
    public:
        explicit Rows(std::string bytes);
        ~Rows();
        Rows(const Rows&) = delete;
        Rows& operator=(const Rows&) = delete;
        const std::string& Bytes() const { return bytes_; }

    private:
        std::string bytes_;
    };

    void clear();
    void setColorTable(const std::vector<TRGBQuad>& colors);
    const std::string& rowBytes() const;

    // Everything a BMP file holds, as it holds it.
    struct Dib {
        int width = 0;
        int height = 0;
        bool topDown = false; // rows stored top first (negative height)
        std::uint16_t bitCount = 24;
        std::uint32_t compression = 0; // 0: plain pixels, 3: bit masks in tableBytes
        std::uint32_t sizeImage = 0;
        std::int32_t xPelsPerMeter = 0;
        std::int32_t yPelsPerMeter = 0;
        std::uint32_t colorsUsed = 0;
        std::uint32_t colorsImportant = 0;
        std::string tableBytes;     // between the info header and the pixels
        std::shared_ptr<Rows> rows; // the rows in file order; null when none
        mutable std::shared_ptr<const TDisplayForm> displayForm;
    };
    Dib dib_;
};
