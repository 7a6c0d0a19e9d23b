// Font files opened by their path are read rather than mapped (see
// FontFileStream.h). Qt and fontconfig open them through FT_New_Face, which
// this definition, in the program itself, takes the place of. Compiled into
// each program that links koma_qt, since nothing calls it by name there.
#include "FontFileStream.h"

FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long index, FT_Face* face) {
    return FontFileStream::OpenFace(library, path, index, face);
}
