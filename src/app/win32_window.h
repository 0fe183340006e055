// Windows only: the Win32 window interface and GLFW's native handle of its window, for the
// code that works on the game's window itself. windows.h and raylib.h name a few things
// alike (CloseWindow, ShowCursor, Rectangle, DrawText, LoadImage, PlaySound); raylib's names
// are the ones left defined.
#pragma once

#define CloseWindow CloseWindowWin32
#define ShowCursor ShowCursorWin32
#define Rectangle RectangleWin32
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#undef CloseWindow
#undef ShowCursor
#undef Rectangle
#undef DrawText
#undef DrawTextEx
#undef LoadImage
#undef PlaySound

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
