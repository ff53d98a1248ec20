/* Ostramel.exe: the demo package's stand-in for the product's main program.
 *
 * It shows that it was started, and by whom it can be seen to be started:
 *   - a small ordinary window titled "Ostramel" saying it is running, with
 *     the folder it runs from, its working folder and the user it runs as;
 *   - one line appended per start to "ostramel-started.log" beside the
 *     executable: local time, its own path, its working folder (UTF-8), so a
 *     test or the demo can count the starts.
 * The window closes with its close box, Escape, Alt+F4 or its "Close"
 * button, which sits at the client area's bottom right corner so that a
 * driver with only the window's outer geometry can click it.
 */
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

#define CLOSE_BUTTON_ID 100
/* Close button size and its distance from the client area's corner. */
#define BUTTON_W 96
#define BUTTON_H 30
#define BUTTON_GAP 12

static wchar_t g_exePath[MAX_PATH];
static wchar_t g_exeFolder[MAX_PATH];
static wchar_t g_workFolder[MAX_PATH];
static wchar_t g_userName[256];
static HFONT g_font;

/* Appends `text` as UTF-8 to the file at `path`. Another start writing at the
 * same moment cannot interleave within a line: FILE_APPEND_DATA makes each
 * write go to the end as a whole. */
static void AppendUtf8Line(const wchar_t* path, const wchar_t* text) {
  char utf8[4 * MAX_PATH * 2 + 256];
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, (int)sizeof(utf8), NULL, NULL);
  if (n <= 1) return;
  HANDLE f = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(f, utf8, (DWORD)(n - 1), &written, NULL);
  CloseHandle(f);
}

static int g_startNumber;

/* The number of lines in the log: which start this one is. */
static int CountLogLines(const wchar_t* path) {
  HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  if (f == INVALID_HANDLE_VALUE) return 0;
  char buffer[4096];
  DWORD got = 0;
  int lines = 0;
  while (ReadFile(f, buffer, sizeof(buffer), &got, NULL) && got > 0)
    for (DWORD i = 0; i < got; ++i) lines += buffer[i] == '\n';
  CloseHandle(f);
  return lines;
}

static void RecordStart(void) {
  wchar_t logPath[MAX_PATH + 32];
  swprintf(logPath, sizeof(logPath) / sizeof(logPath[0]), L"%ls\\ostramel-started.log", g_exeFolder);
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t line[3 * MAX_PATH + 64];
  swprintf(line, sizeof(line) / sizeof(line[0]), L"%04u-%02u-%02u %02u:%02u:%02u.%03u\t%ls\t%ls\r\n", t.wYear,
           t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, g_exePath, g_workFolder);
  AppendUtf8Line(logPath, line);
  g_startNumber = CountLogLines(logPath);
}

/* Several starts would open their windows on top of each other (with no
 * window manager, "default position" is the screen's corner): each window
 * steps down and right past the ones already open. */
static BOOL CALLBACK CountOwnWindows(HWND window, LPARAM count) {
  wchar_t name[32];
  if (IsWindowVisible(window) && GetClassNameW(window, name, 32) && wcscmp(name, L"Ostramel.Main") == 0)
    ++*(int*)count;
  return TRUE;
}

static void PlaceCloseButton(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  HWND button = GetDlgItem(window, CLOSE_BUTTON_ID);
  if (button)
    MoveWindow(button, client.right - BUTTON_GAP - BUTTON_W, client.bottom - BUTTON_GAP - BUTTON_H, BUTTON_W,
               BUTTON_H, TRUE);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      HWND button = CreateWindowExW(0, L"BUTTON", L"Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                                    0, 0, BUTTON_W, BUTTON_H, window, (HMENU)(INT_PTR)CLOSE_BUTTON_ID,
                                    ((LPCREATESTRUCTW)lParam)->hInstance, NULL);
      if (button) SendMessageW(button, WM_SETFONT, (WPARAM)g_font, FALSE);
      PlaceCloseButton(window);
      return 0;
    }
    case WM_SIZE:
      PlaceCloseButton(window);
      InvalidateRect(window, NULL, TRUE);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == CLOSE_BUTTON_ID || LOWORD(wParam) == IDCANCEL) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r;
      GetClientRect(window, &r);
      r.left += 16;
      r.top += 14;
      r.right -= 16;
      r.bottom -= BUTTON_GAP + BUTTON_H + 8;
      wchar_t text[3 * MAX_PATH + 512];
      swprintf(text, sizeof(text) / sizeof(text[0]),
               L"Ostramel is running (start %d in ostramel-started.log).\n\nProgram folder:\n%ls\n\n"
               L"Working folder:\n%ls\n\nUser: %ls",
               g_startNumber, g_exeFolder, g_workFolder, g_userName);
      HGDIOBJ old = SelectObject(dc, g_font);
      SetBkMode(dc, TRANSPARENT);
      DrawTextW(dc, text, -1, &r, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_PATH_ELLIPSIS);
      SelectObject(dc, old);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, msg, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE prev, LPWSTR cmdLine, int show) {
  (void)prev;
  (void)cmdLine;
  DWORD n = GetModuleFileNameW(NULL, g_exePath, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 1;
  wcscpy(g_exeFolder, g_exePath);
  wchar_t* slash = wcsrchr(g_exeFolder, L'\\');
  if (slash) *slash = L'\0';
  if (!GetCurrentDirectoryW(MAX_PATH, g_workFolder)) g_workFolder[0] = L'\0';
  DWORD userChars = sizeof(g_userName) / sizeof(g_userName[0]);
  if (!GetUserNameW(g_userName, &userChars)) wcscpy(g_userName, L"?");

  /* Recorded before any window exists, so a start counts even on a machine
   * where the window cannot be shown. */
  RecordStart();

  NONCLIENTMETRICSW metrics;
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    g_font = CreateFontIndirectW(&metrics.lfMessageFont);
  if (!g_font) g_font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);

  WNDCLASSEXW wc;
  ZeroMemory(&wc, sizeof(wc));
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  wc.hIcon = LoadIconW(NULL, (LPCWSTR)IDI_APPLICATION);
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = L"Ostramel.Main";
  if (!RegisterClassExW(&wc)) return 1;

  int open = 0;
  EnumWindows(CountOwnWindows, (LPARAM)&open);
  const int step = 32 * (open % 8);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Ostramel", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                40 + step, 40 + step, 460, 300, NULL, NULL, instance, NULL);
  if (!window) return 1;
  (void)show;
  /* Shown normally whatever the starter asked: the window is the proof of the start. */
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);

  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    /* IsDialogMessage gives the window Escape (IDCANCEL) and Enter on the
     * default button, as a small notice window is expected to. */
    if (IsDialogMessageW(window, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return (int)msg.wParam;
}
