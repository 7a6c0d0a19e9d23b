/*
 * Adds the component and picture classes to the registry that FindClass searches.
 */
#include "PlatformClasses.h"

#include "Bitmap.h"
#include "Class.h"
#include "Component.h"
#include "Icon.h"

void RegisterPlatformClasses() {
    RegisterClass(TComponent::StaticClass());
    RegisterClass(TBitmap::StaticClass());
    RegisterClass(TIcon::StaticClass());
}
