/*
 * Turns pictures into the bytes of a GIF file, mostly by driving giflib's encoder, whose output
 * callback appends to a string. writeGif checks the frames' sizes, then writes in the order the
 * format asks for: version, screen descriptor, loop, each frame's control and image, and the
 * trailer. A failed write becomes an exception in check, and Encoder closes giflib's handle as the
 * stack unwinds. twoColourGif goes through writeGif, while oneColourGif bypasses giflib and packs
 * its LZW codes by hand, one code for a whole run of pixels.
 */
#include "GifWriter.h"

#include "GifLoader.h"

#include <algorithm>
#include <gif_lib.h>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// giflib's table of `colors`, padded with black to a power of two; none for
// no colours.
ColorMap colorMap(const std::vector<GifColor>& colors) {
    if (colors.empty())
        return nullptr;
    if (colors.size() > 256)
        throw std::invalid_argument("writeGif: a colour table of more than 256 colours");
    // giflib accepts only powers of two, and the smallest table has two entries: 1 colour gives 2,
    // 3 give 4, 5 give 8. The limit above keeps this at 256 or less.
    std::size_t size = 2;
    while (size < colors.size())
        size *= 2;
    std::vector<GifColorType> padded(size);
    for (std::size_t i = 0; i < colors.size(); ++i)
        padded[i] = {colors[i].red, colors[i].green, colors[i].blue};
    ColorMap map(GifMakeMapObject(static_cast<int>(size), padded.data()));
    if (!map)
        throw std::runtime_error("giflib: cannot make a colour table");
    return map;
}

void check(int result, const char* step) {
    if (result == GIF_ERROR)
        throw std::runtime_error(std::string("giflib: cannot write the ") + step);
}

// The encoder writing into a string; closed (and freed) however the writing
// ends.
class Encoder {
public:
    explicit Encoder(std::string& out) {
        int error = 0;
        gif_ = EGifOpen(&out, append, &error);
        if (!gif_)
            throw std::runtime_error("giflib: cannot open the encoder");
    }
    // Reached with an open handle only when writing was broken off. Closing may still append to
    // the string, so the string must outlive the encoder. The error is dropped because a
    // destructor must not throw.
    ~Encoder() {
        if (gif_) {
            int error = 0;
            EGifCloseFile(gif_, &error);
        }
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    GifFileType* get() const { return gif_; }
    // Writes the trailer.
    void close() {
        // gif_ is cleared before the result is checked, so the destructor does not close the
        // handle a second time when check throws.
        int error = 0;
        check(EGifCloseFile(std::exchange(gif_, nullptr), &error), "end of the file");
    }

private:
    // giflib compares the returned count with the one it asked for, so the full length reports
    // success.
    static int append(GifFileType* gif, const GifByteType* bytes, int length) {
        static_cast<std::string*>(gif->UserData)
            ->append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        return length;
    }

    GifFileType* gif_ = nullptr;
};

void putLoop(GifFileType* gif) {
    const GifByteType netscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType forEver[] = {1, 0, 0}; // sub-block 1: loop count 0
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop extension");
    check(EGifPutExtensionBlock(gif, sizeof netscape, netscape), "loop extension");
    check(EGifPutExtensionBlock(gif, sizeof forEver, forEver), "loop extension");
    check(EGifPutExtensionTrailer(gif), "loop extension");
}

void putControl(GifFileType* gif, const GifControl& control) {
    const GraphicsControlBlock block{control.disposal, false, control.delayCentiseconds,
                                     control.transparentIndex};
    GifByteType extension[4];
    EGifGCBToExtension(&block, extension);
    check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension),
          "graphic control extension");
}

// giflib writes lines in the order it receives them, even for an interlaced image, so the rows are
// put in stored order here. The pixels must already be known to number width x height, since the
// rows are copied without a bounds check.
void putFrame(GifFileType* gif, const GifFrame& frame) {
    const ColorMap local = colorMap(frame.localColors);
    check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced,
                           local.get()),
          "image descriptor");
    const auto width = static_cast<std::size_t>(frame.width);
    // giflib takes the line as writable, so it gets a copy.
    std::vector<GifPixelType> line(width);
    for (const int y : gifStoredRowOrder(frame.height, frame.interlaced)) {
        const auto row =
            frame.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width);
        std::copy_n(row, width, line.begin());
        check(EGifPutLine(gif, line.data(), frame.width), "image data");
    }
}

} // namespace

std::string writeGif(const GifPicture& picture) {
    // The signs are tested first because the casts would hide them: -1 x -1 wraps round to 1, and
    // a frame with one pixel would pass.
    for (const GifFrame& frame : picture.frames)
        if (frame.width < 0 || frame.height < 0 ||
            frame.pixels.size() !=
                static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
            throw std::invalid_argument("writeGif: a frame's pixels are not width x height");
    // Loop and control are extensions, which only the 89a version has.
    const bool extended = picture.loop || std::any_of(picture.frames.begin(), picture.frames.end(),
                                                      [](const GifFrame& frame) {
                                                          return frame.control.has_value();
                                                      });

    // Declared before the encoder so that it is destroyed after it, as the encoder appends to it
    // until closed.
    std::string out;
    Encoder encoder(out);
    GifFileType* gif = encoder.get();
    // Has to precede the screen descriptor, because giflib writes the signature along with it.
    EGifSetGifVersion(gif, extended);
    const ColorMap global = colorMap(picture.globalColors);
    check(EGifPutScreenDesc(gif, picture.width, picture.height, 8, 0, global.get()),
          "screen descriptor");
    if (picture.loop)
        putLoop(gif);
    for (const GifFrame& frame : picture.frames) {
        // A control applies to the image that follows it, so it goes first.
        if (frame.control)
            putControl(gif, *frame.control);
        putFrame(gif, frame);
    }
    // Closed before the return, so that the trailer is in the string and a failure to write it is
    // reported.
    encoder.close();
    return out;
}

// A picture of red pixels with a green one at the top left. Negative sizes are clamped only for
// the pixel count, and writeGif then refuses them.
std::string twoColourGif(int width, int height) {
    GifFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(static_cast<std::size_t>(std::max(width, 0)) *
                        static_cast<std::size_t>(std::max(height, 0)));
    if (!frame.pixels.empty())
        frame.pixels[0] = 1;
    GifPicture picture;
    picture.width = width;
    picture.height = height;
    picture.globalColors = {{255, 0, 0}, {0, 255, 0}};
    picture.frames = {frame};
    return writeGif(picture);
}

std::string oneColourGif(int width, int height, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue) {
    std::string out = "GIF89a";
    // Low byte first: 3000 is 0x0BB8 and goes out as B8 0B.
    const auto put16 = [&out](int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    };
    put16(width);
    put16(height);
    out += {'\x80', '\0', '\0'}; // a global table of 2 entries
    out += {static_cast<char>(red),
            static_cast<char>(green),
            static_cast<char>(blue),
            '\0',
            '\0',
            '\0'};
    out += '\x2C';
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    out += {'\0', '\x02'}; // no local table; minimum code size 2

    constexpr int clearCode = 4, endCode = 5;
    std::string data;
    std::uint32_t bitBuffer = 0;
    int bitCount = 0;
    int bits = 3, running = endCode + 1, maxCode = 1 << bits;
    // Widths follow the decoder: one more bit once the codes read pass the
    // current width's range, up to 12.
    const auto emit = [&](int code) {
        // Codes are packed from the low bit up. Fewer than 8 bits wait between calls and a code
        // has at most 12, so 32 bits are ample.
        bitBuffer |= static_cast<std::uint32_t>(code) << bitCount;
        bitCount += bits;
        for (; bitCount >= 8; bitCount -= 8, bitBuffer >>= 8)
            data += static_cast<char>(bitBuffer & 0xFF);
        // The clear code itself has just gone out at the old width, and only the codes after it
        // start again at 3 bits.
        if (code == clearCode) {
            bits = 3, running = endCode + 1, maxCode = 1 << bits;
        } else if (running < 4097 && ++running > maxCode && bits < 12) {
            maxCode <<= 1;
            ++bits;
        }
    };
    // After a clear, code k (k >= 2) is the run of k pixels just defined, and
    // the table is full after 4091 codes.
    std::uint64_t remaining =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    while (remaining > 0) {
        emit(clearCode);
        // Each code is one pixel longer than the last, and the final one is cut to what remains.
        // Nine pixels become runs of 1, 2, 3 and 3, that is codes 0, 6, 7 and 7. A shortened run
        // always has a code defined earlier.
        for (std::uint64_t run = 1; run <= 4091 && remaining > 0; ++run) {
            const std::uint64_t take = std::min(run, remaining);
            emit(take == 1 ? 0 : static_cast<int>(4 + take));
            remaining -= take;
        }
    }
    emit(endCode);
    // The last bits go out in a byte filled up with zeros. A 1 x 1 image has the 3-bit codes 4, 0,
    // 5, nine bits, giving bytes 44 01.
    if (bitCount > 0)
        data += static_cast<char>(bitBuffer & 0xFF);
    // Image data travels in sub-blocks whose length is a single byte, hence 255 at most.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        out += static_cast<char>(length);
        out.append(data, at, length);
    }
    // The empty sub-block ends the image data, and the trailer ends the file.
    out += {'\0', '\x3B'};
    return out;
}
