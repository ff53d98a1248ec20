/* A DLL to register: its DllRegisterServer leaves "<DLL path>.registered"
   (UTF-16) holding the current folder of the process that called it. */
#include <windows.h>

static HINSTANCE self;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

__declspec(dllexport) HRESULT WINAPI DllRegisterServer(void) {
  wchar_t path[MAX_PATH + 16];
  wchar_t folder[MAX_PATH];
  DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
  DWORD m = GetCurrentDirectoryW(MAX_PATH, folder);
  HANDLE f;
  DWORD written = 0;
  if (n == 0 || n >= MAX_PATH) return E_FAIL;
  lstrcatW(path, L".registered");
  f = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (f == INVALID_HANDLE_VALUE) return E_FAIL;
  WriteFile(f, folder, m * sizeof(wchar_t), &written, NULL);
  CloseHandle(f);
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI DllUnregisterServer(void) { return S_OK; }
