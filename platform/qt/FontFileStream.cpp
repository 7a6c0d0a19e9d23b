#include "FontFileStream.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

FT_Error FontFileStream::OpenFace(FT_Library library, const char* path, FT_Long index,
                                  FT_Face* face) {
    // As FreeType: a face is asked for unless the index is negative, which
    // asks only how many faces the file holds.
    if (!library)
        return FT_Err_Invalid_Library_Handle;
    if (!path || (!face && index >= 0))
        return FT_Err_Invalid_Argument;
    if (face)
        *face = nullptr;
    // Not waiting for a writer, should the path be a pipe: it is refused
    // below as no regular file.
    const int file = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return FT_Err_Cannot_Open_Resource;
    struct stat status {};
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        close(file);
        return FT_Err_Unknown_File_Format; // as FreeType answers a folder or an empty file
    }
    auto* stream = new (std::nothrow) FT_StreamRec{};
    if (!stream) {
        close(file);
        return FT_Err_Out_Of_Memory;
    }
    // FreeType owns the stream from here: it calls Close when the face is
    // done with, or at once if the face cannot be opened.
    stream->size = static_cast<unsigned long>(status.st_size);
    stream->descriptor.value = file;
    stream->read = Read;
    stream->close = Close;
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = stream;
    return FT_Open_Face(library, &arguments, index, face);
}

// With `count` 0 FreeType only moves to `offset`, and any answer but 0 is an
// error; otherwise the answer is the number of bytes read.
unsigned long FontFileStream::Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                   unsigned long count) {
    if (count == 0)
        return offset > stream->size ? 1 : 0;
    const int file = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = pread(file, buffer + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

void FontFileStream::Close(FT_Stream stream) {
    close(static_cast<int>(stream->descriptor.value));
    delete stream;
}
