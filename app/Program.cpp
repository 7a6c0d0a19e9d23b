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
    ApplyWindowZoom();
    Application->CreateForm(FrmMain);
    // The opening is on the screen before the selection screen is built.
    Application->ShowMainForm();
    Application->CreateForm(FrmSelect);
    SetAppTitle(AppTitle);
}

void DestroyWindows() {
    FreeAndNil(FrmSelect);
    FreeAndNil(FrmMain);
    ResetApplicationState();
}
