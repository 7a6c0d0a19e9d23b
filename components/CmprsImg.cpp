/*
 * Builds TCompressedImage's class record on the first call and returns that one afterwards.
 */
#include "CmprsImg.h"

#include "ClassBuilder.h"

const TClass& TCompressedImage::StaticClass() {
    static const TClass compressedImageClass =
        TClassBuilder<TCompressedImage>("TCompressedImage", TImage::StaticClass()).Build();
    return compressedImageClass;
}
