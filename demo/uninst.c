/* uninst.exe: the demo package's uninstaller, the target of the Start-menu
 * "卸载" link and of the Uninstall entry's UninstallString.
 *
 * Removing the product is not part of the demo, so this program deletes
 * nothing: it says so and names the folder to delete by hand. Deleting a
 * folder named by its own location would be one wrong copy away from
 * deleting somebody's files.
 */
#include <windows.h>

#include <wchar.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE prev, LPWSTR cmdLine, int show) {
  (void)instance;
  (void)prev;
  (void)cmdLine;
  (void)show;
  wchar_t folder[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) folder[0] = L'\0';
  wchar_t* slash = wcsrchr(folder, L'\\');
  if (slash) *slash = L'\0';
  wchar_t text[MAX_PATH + 256];
  swprintf(text, sizeof(text) / sizeof(text[0]),
           L"卸载不在本演示之内，未删除任何文件。\n"
           L"Removal is not part of this demo; nothing was deleted.\n\n"
           L"如需移除，请手动删除文件夹 / To remove it, delete the folder:\n%ls",
           folder);
  MessageBoxW(NULL, text, L"Lumivane 演示卸载程序", MB_OK | MB_ICONINFORMATION);
  return 0;
}
