#include "ComponentClasses.h"

#include "Class.h"
#include "IniGT.h"
#include "PlatformClasses.h"

void RegisterComponentClasses() {
    RegisterPlatformClasses();
    RegisterClass(TIniGT::StaticClass());
}
