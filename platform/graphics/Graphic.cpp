/*
 * Builds the class description of TGraphic once, on first use, under TPersistent's.
 */
#include "Graphic.h"

#include "ClassBuilder.h"

const TClass& TGraphic::StaticClass() {
    static const TClass graphicClass =
        TClassBuilder<TGraphic>("TGraphic", TPersistent::StaticClass()).Build();
    return graphicClass;
}
