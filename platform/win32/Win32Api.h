// The Win32 API as the backend includes it: wide-character functions, no
// min and max macros, and without the macros that would rename the seam's
// CreateWindow and MessageBox. Every file of the backend includes this
// rather than <windows.h>, and before the platform's headers. Lean: the
// parts of the API the backend uses, and no typedef of "byte" to clash with
// the platform's names.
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
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif

// Before <windows.h>, whose macros would take the names of its character sets.
#include "Font.h"

#include <windows.h>

#undef CreateWindow
#undef MessageBox
