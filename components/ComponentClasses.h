// Makes the system's own component classes known to the window loader.
#pragma once

// Registers the platform's classes and the system's own components. Call once before loading
// windows; calling again is harmless.
void RegisterComponentClasses();
