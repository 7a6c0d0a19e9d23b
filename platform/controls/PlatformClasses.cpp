/*
 * Hands the class description of each platform type to RegisterClass; a class left out of this
 * list must be registered elsewhere before a window that names it is loaded.
 */
#include "PlatformClasses.h"

#include "Bitmap.h"
#include "Class.h"
#include "Component.h"
#include "Icon.h"
#include "Image.h"
#include "Label.h"
#include "Memo.h"
#include "Panel.h"
#include "Timer.h"

void RegisterPlatformClasses() {
    RegisterClass(TComponent::StaticClass());
    RegisterClass(TBitmap::StaticClass());
    RegisterClass(TIcon::StaticClass());
    RegisterClass(TPanel::StaticClass());
    RegisterClass(TImage::StaticClass());
    RegisterClass(TLabel::StaticClass());
    RegisterClass(TMemo::StaticClass());
    RegisterClass(TTimer::StaticClass());
}
