#include "Program.h"

#include "Application.h"
#include "ComponentClasses.h"
#include "Koma.h"
#include "Main.h"
#include "Select.h"
#include "WindowDescriptions.h"

void CreateWindows() {
    RegisterComponentClasses();
    RegisterWindowDescriptions();
    Application->CreateForm(FrmMain);
    Application->CreateForm(FrmSelect);
    SetAppTitle(AppTitle);
}
