/*
 * Builds the class record of TCmprsBtn once, naming TImage as parent.
 */
#include "CmprsBtn.h"

#include "ClassBuilder.h"

const TClass& TCmprsBtn::StaticClass() {
    static const TClass cmprsBtnClass =
        TClassBuilder<TCmprsBtn>("TCmprsBtn", TImage::StaticClass()).Build();
    return cmprsBtnClass;
}
