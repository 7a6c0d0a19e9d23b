// The Win32 API as the backend includes it: wide-character functions, no
// min and max macros, and without the macros that would rename the seam's
// CreateWindow and MessageBox. Every file of the backend includes this
// rather than <windows.h>.
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#undef CreateWindow
#undef MessageBox
