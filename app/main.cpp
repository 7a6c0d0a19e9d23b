// The program entry: the application, the viewer window first (so it is the
// main window), the selection window second, the title, the message loop.
#include "Main.h"

#include "Application.h"
#include "ComponentClasses.h"
#include "Koma.h"
#include "Select.h"
#include "WindowDescriptions.h"

int main() {
    TApplication application;
    application.Initialize();
    RegisterComponentClasses();
    RegisterWindowDescriptions();
    application.CreateForm(FrmMain);
    application.CreateForm(FrmSelect);
    SetAppTitle(AppTitle);
    application.Run();
    return 0;
}
