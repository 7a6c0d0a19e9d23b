// The program entry: the application, the windows, the message loop.
#include "Application.h"
#include "Program.h"

int main() {
    TApplication application;
    return application.RunGuarded([&] {
        application.Initialize();
        CreateWindows();
        application.Run();
    });
}
