// The one place the Windows headers come in, with the settings every Win32 source of the
// platform layer shares: the ANSI calls, no min/max macros, and the names this layer uses
// for itself (CreateWindow, MessageBox, …) freed from the header's macros.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif

#include <windows.h>

#undef CreateWindow
#undef RegisterClass
#undef UnregisterClass
#undef MessageBox
#undef GetMessage
#undef PeekMessage
#undef PostMessage
#undef SendMessage
#undef DispatchMessage
#undef DefWindowProc
#undef CallWindowProc
#undef SetWindowText
#undef GetWindowText
#undef FindResource
#undef LoadIcon
#undef LoadCursor
#undef TranslateMessage
#undef DrawText
#undef GetObject
#undef CreateFont
#undef WNDCLASS
