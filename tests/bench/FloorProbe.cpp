// The start-up and memory floor the installer window is compared with: the
// least a window like the installer's has to do before it shows. It starts
// GDI+, draws Chinese text with GDI+ into a 32-bit premultiplied DIB, loads
// the rich edit library the licence page needs, shows a 628 by 428 layered
// window (600 by 400 content plus the 14-pixel shadow on every side) from
// that DIB, and runs its message loop until the window is closed. No skin,
// no layout, no network, no threads.
//   lv_floor_probe
#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

constexpr wchar_t kClassName[] = L"lvFloorProbe";
constexpr int kWidth = 628;
constexpr int kHeight = 428;
constexpr int kShadow = 14;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The content area opaque white with a line of text, the shadow band left
// fully transparent (premultiplied: all four channels 0).
bool DrawContent(void* bits) {
  auto* pixels = static_cast<UINT32*>(bits);
  std::memset(pixels, 0, sizeof(UINT32) * kWidth * kHeight);
  for (int y = kShadow; y < kHeight - kShadow; ++y) {
    for (int x = kShadow; x < kWidth - kShadow; ++x) pixels[y * kWidth + x] = 0xFFFFFFFF;
  }
  Gdiplus::Bitmap bitmap(kWidth, kHeight, kWidth * 4, PixelFormat32bppPARGB, static_cast<BYTE*>(bits));
  Gdiplus::Graphics graphics(&bitmap);
  graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  // GDI+ knows installed families only, not the system's substitutes:
  // where 微软雅黑 is not installed (the rig maps it to its CJK font for
  // GDI), the CJK font itself.
  std::unique_ptr<Gdiplus::Font> font;
  for (const wchar_t* face : {L"微软雅黑", L"WenQuanYi Micro Hei"}) {
    font = std::make_unique<Gdiplus::Font>(face, 14.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    if (font->GetLastStatus() == Gdiplus::Ok) break;
  }
  Gdiplus::SolidBrush brush(Gdiplus::Color(255, 51, 51, 51));
  const Gdiplus::RectF box(kShadow + 40.0f, kShadow + 180.0f, 520.0f, 40.0f);
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentCenter);
  return graphics.DrawString(L"正在安装，请不要关闭", -1, font.get(), box, &format, &brush) == Gdiplus::Ok;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;

  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;  // top-down, as the GDI+ bitmap above reads it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!memory || !dib) return 1;
  HGDIOBJ previous = SelectObject(memory, dib);
  // Without its text the probe would skip the font work the installer
  // does: better no figure than a flattering one.
  if (!DrawContent(bits)) return 1;

  // Loaded, not used: the installer pays for this library before its
  // window can show the licence.
  HMODULE richEdit = LoadLibraryW(L"msftedit.dll");

  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = ProbeProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  if (!RegisterClassExW(&windowClass)) return 1;

  RECT work = {};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int x = work.left + ((work.right - work.left) - kWidth) / 2;
  const int y = work.top + ((work.bottom - work.top) - kHeight) / 2;
  HWND hwnd = CreateWindowExW(WS_EX_LAYERED, kClassName, L"lv floor probe", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX,
                              x, y, kWidth, kHeight, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  // The picture first, then the window: as the installer, it never shows
  // an empty frame.
  POINT destination{x, y};
  POINT source{0, 0};
  SIZE size{kWidth, kHeight};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(hwnd, nullptr, &destination, &size, memory, &source, 0, &blend, ULW_ALPHA);
  ShowWindow(hwnd, SW_SHOWNORMAL);

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }

  SelectObject(memory, previous);
  DeleteObject(dib);
  DeleteDC(memory);
  if (richEdit) FreeLibrary(richEdit);
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
