/*
 * Passes data through zlib with a 4096-byte buffer on the side of the other stream. Written bytes
 * go through deflateInto, which hands whatever deflate produced to the destination; Read inflates
 * straight into the caller's buffer and refills its own input buffer from the source. Each object
 * keeps its z_stream and buffer in a State that lasts between calls, so data may be split at any
 * point. A compressor needs Finish after the last Write, since its destructor only frees zlib's
 * memory and writes nothing.
 */
#include "ZLibStream.h"

#include <zlib.h>

namespace {

constexpr std::size_t bufferSize = 4096;

std::int64_t positionOnly(std::int64_t offset, TSeekOrigin origin, uLong position) {
    if (offset != 0 || origin != TSeekOrigin::Current)
        throw EReadError("Invalid stream operation");
    return static_cast<std::int64_t>(position);
}

} // namespace

struct TCompressionStream::State {
    // The initialiser zeroes this member even under make_unique_for_overwrite, so zlib finds null
    // allocators and uses its own; only the buffer stays uninitialised.
    z_stream zlib{};
    unsigned char output[bufferSize];
};

TCompressionStream::TCompressionStream(TStream& dest, int level)
    : dest_(dest), state_(std::make_unique_for_overwrite<State>()) {
    if (deflateInit2(&state_->zlib, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ECompressionError("error");
}

TCompressionStream::~TCompressionStream() {
    deflateEnd(&state_->zlib);
}

std::size_t TCompressionStream::Read(void*, std::size_t) {
    throw EReadError("Invalid stream operation");
}

std::size_t TCompressionStream::Write(const void* buffer, std::size_t count) {
    z_stream& zlib = state_->zlib;
    const auto* bytes = static_cast<const Bytef*>(buffer);
    // zlib counts in 32 bits: hand it large writes in pieces.
    for (std::size_t left = count; left > 0;) {
        const auto piece = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
        zlib.next_in = const_cast<Bytef*>(bytes);
        zlib.avail_in = piece;
        deflateInto(Z_NO_FLUSH);
        bytes += piece;
        left -= piece;
    }
    return count;
}

std::int64_t TCompressionStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    return positionOnly(offset, origin, state_->zlib.total_in);
}

void TCompressionStream::Finish() {
    deflateInto(Z_FINISH);
}

// Deflates the pending input (and with Z_FINISH ends the stream), writing
// every full output buffer to the destination.
void TCompressionStream::deflateInto(int flush) {
    z_stream& zlib = state_->zlib;
    for (;;) {
        zlib.next_out = state_->output;
        zlib.avail_out = bufferSize;
        const int result = deflate(&zlib, flush);
        if (result == Z_STREAM_ERROR)
            throw ECompressionError("error");
        dest_.WriteBuffer(state_->output, bufferSize - zlib.avail_out);
        // Without Z_FINISH, room left in the buffer means that deflate has used up the input. If
        // the last output filled the buffer exactly, one more round may yield nothing and give
        // Z_BUF_ERROR, which is no failure here: 0 bytes are written and the loop ends.
        if (flush == Z_FINISH ? result == Z_STREAM_END : zlib.avail_out != 0)
            return;
    }
}

struct TDecompressionStream::State {
    z_stream zlib{};
    unsigned char input[bufferSize];
    bool ended = false;       // the zlib stream is complete
    bool sourceEnded = false; // the source has nothing more
};

TDecompressionStream::TDecompressionStream(TStream& source)
    : source_(source), state_(std::make_unique_for_overwrite<State>()) {
    if (inflateInit(&state_->zlib) != Z_OK)
        throw EDecompressionError("error");
}

TDecompressionStream::~TDecompressionStream() {
    inflateEnd(&state_->zlib);
}

std::size_t TDecompressionStream::Read(void* buffer, std::size_t count) {
    State& state = *state_;
    z_stream& zlib = state.zlib;
    zlib.next_out = static_cast<Bytef*>(buffer);
    zlib.avail_out = static_cast<uInt>(std::min<std::size_t>(count, 1u << 30));
    const uInt wanted = zlib.avail_out;
    while (zlib.avail_out > 0 && !state.ended) {
        // Input left over from the last call is used up first. A refill may take bytes from beyond
        // the end of the zlib stream, so the source's position afterwards need not be that end.
        if (zlib.avail_in == 0 && !state.sourceEnded) {
            const std::size_t read = source_.Read(state.input, bufferSize);
            state.sourceEnded = read == 0;
            zlib.next_in = state.input;
            zlib.avail_in = static_cast<uInt>(read);
        }
        // Called even when the source has ended, as zlib may still hold output that did not fit
        // earlier.
        const int result = inflate(&zlib, Z_NO_FLUSH);
        if (result == Z_STREAM_END)
            state.ended = true;
        else if (result == Z_BUF_ERROR && state.sourceEnded)
            break; // cut short: what was inflated is all there is
        else if (result != Z_OK && result != Z_BUF_ERROR)
            throw EDecompressionError("error");
    }
    return wanted - zlib.avail_out;
}

std::size_t TDecompressionStream::Write(const void*, std::size_t) {
    throw EWriteError("Invalid stream operation");
}

std::int64_t TDecompressionStream::Seek(std::int64_t offset, TSeekOrigin origin) {
    return positionOnly(offset, origin, state_->zlib.total_out);
}
