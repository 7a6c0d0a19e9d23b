// Makes the platform's own classes known to the window loader by name.
#pragma once

// Registers TComponent, TBitmap and TIcon. Call once before loading windows;
// calling again is harmless.
void RegisterPlatformClasses();
