#include "GraphicControl.h"

#include "ClassBuilder.h"

// Builds the class description once, on first use, adding no properties of its own.
const TClass& TGraphicControl::StaticClass() {
    static const TClass graphicControlClass =
        TClassBuilder<TGraphicControl>("TGraphicControl", TControl::StaticClass()).Build();
    return graphicControlClass;
}
