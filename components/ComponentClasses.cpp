/*
 * Registers the platform's classes, then the system's own five component classes by their
 * StaticClass records, so that windows naming them can load.
 */
#include "ComponentClasses.h"

#include "Class.h"
#include "CmprsBtn.h"
#include "CmprsImg.h"
#include "IniGT.h"
#include "PlatformClasses.h"
#include "TechBtn.h"
#include "TechPnl.h"

void RegisterComponentClasses() {
    RegisterPlatformClasses();
    RegisterClass(TIniGT::StaticClass());
    RegisterClass(TTechPanel::StaticClass());
    RegisterClass(TTechButton::StaticClass());
    RegisterClass(TCmprsBtn::StaticClass());
    RegisterClass(TCompressedImage::StaticClass());
}
