// A library planted beside the installer under the name of a system library that the installer
// loads while it runs (built twice: as msimg32.dll and as uxtheme.dll). Whoever loads it leaves a
// trace: the file NAME.dll.loaded beside it. Its functions do nothing, as a planted library's
// author would not draw the pictures either.
// The graphics declarations stay out: these definitions are the only ones of these names here.
#define NOGDI
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char marker[MAX_PATH + 8];
  const DWORD length = GetModuleFileNameA(self, marker, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  lstrcpyA(marker + length, ".loaded");
  HANDLE file = CreateFileA(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}

// msimg32's AlphaBlend (its BLENDFUNCTION is four bytes, passed as one) and uxtheme's IsAppThemed,
// exported under their undecorated names (--kill-at).
extern "C" __declspec(dllexport) BOOL WINAPI AlphaBlend(HDC, int, int, int, int, HDC, int, int, int, int, DWORD) {
  return FALSE;
}
extern "C" __declspec(dllexport) BOOL WINAPI IsAppThemed() { return FALSE; }
