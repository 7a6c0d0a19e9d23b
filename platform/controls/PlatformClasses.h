// Makes the platform's own classes known to the window loader by name.
#pragma once

// Registers TComponent, the graphics and the controls. Call once before loading windows;
// calling again is harmless.
void RegisterPlatformClasses();
