#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// A font file that FreeType reads a piece at a time, when it asks for it.
//
// Opened by its path, a font is mapped into memory whole, and every page
// FreeType touches stays resident; the kernel maps the 64 KiB around each
// page it brings in from a file (fault-around), so the few dozen glyphs and
// tables that the screens' Japanese texts need of IPA Gothic's 6 MiB cost
// 2.3 MiB of the program's memory. Read, a face costs what FreeType copies
// for itself (the character map and metrics, each glyph while it is loaded)
// and one file descriptor while it is open.
class FontFileStream {
public:
    // Opens face `index` of the font file at `path`, as FT_New_Face does; an
    // error where it fails, though not always the same one, since drivers
    // that meet the end of a file read rather than mapped stop otherwise.
    static FT_Error OpenFace(FT_Library library, const char* path, FT_Long index, FT_Face* face);

private:
    static unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                              unsigned long count);
    static void Close(FT_Stream stream);
};
