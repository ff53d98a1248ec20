// Where the controls of one of the installer's windows lie, for the drivers
// that click the real window: the skin archive is read out of the installer
// itself and goes through the toolkit's own loading, builder and layout, with
// the renderer's text measuring on the prefix's real fonts. The drivers keep
// no positions of their own, so a change to a layout file, a font or the
// layout engine moves their clicks with it.
//   lvlayout <installer.exe> <layout file> [--page N] [--hide NAME]...
// --page N shows child N of the page box ("maintab") alone, as the installer
// window does when it switches pages; without it the layout stays as the
// window opens (its first page). --hide NAME hides the control the window
// code would find by that name (the failure notice hides "btn_cancel").
// Prints one JSON object, every rectangle [left, top, right, bottom] in window
// coordinates (the shadow border included):
//   {"layout": ..., "page": N or null, "window": [...], "content": [...],
//    "controls": [{"name": ..., "type": ..., "rect": [...]}, ...]}
// "content" is the layout's root inside the shadow; "controls" lists every
// named control that is laid out (visible, on the shown page) in document
// order; a text box adds its "text" and "bar" rectangles.
// Exit codes: 0 printed, 1 the skin or the layout could not be loaded, 2 bad
// arguments.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "JsonText.h"
#include "base/ScopedHandle.h"
#include "ui/richedit/RichEdit.h"
#include "ui/render/GdiplusSession.h"
#include "ui/render/WindowRenderer.h"
#include "ui/resources/GlobalManager.h"
#include "ui/window/WinBackend.h"

namespace {

// Beside the rectangle overload below.
using ::Json;

// The installer keeps its skin archive as resource "ZIP" 135.
constexpr UINT kSkinResourceId = 135;
constexpr const char* kSkinFolder = "zelqa";
constexpr const char* kPageBox = "maintab";

// The skin archive opened from the installer and the skin started as the
// installer starts it; both closed again in reverse order.
class SkinSession {
 public:
  explicit SkinSession(HMODULE installer) : open_(ui::GlobalManager::OpenResZip(installer, kSkinResourceId, L"ZIP")) {
    // The text box is the backend's control: registered before any layout
    // is built, as a window does when it is made.
    ui::WinBackend::RegisterControls();
    if (open_) ui::GlobalManager::Startup(L"", L"themes\\default", L"lang\\zh_CN");
  }
  ~SkinSession() {
    if (!open_) return;
    ui::GlobalManager::Shutdown();
    ui::GlobalManager::CloseResZip();
  }
  SkinSession(const SkinSession&) = delete;
  SkinSession& operator=(const SkinSession&) = delete;
  bool ok() const { return open_; }

 private:
  bool open_;
};

std::string Json(const ui::UiRect& r) {
  return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "]";
}

// Named controls that were laid out, depth first in document order. An
// invisible control was given no place, and neither was anything inside it.
void CollectNamed(const ui::Control& control, std::vector<std::string>* out) {
  if (!control.visible()) return;
  if (!control.name().empty()) {
    std::string entry = "{\"name\": " + Json(control.name()) + ", \"type\": " + Json(control.TypeName()) +
                        ", \"rect\": " + Json(control.rect());
    if (const auto* box = dynamic_cast<const ui::RichEdit*>(&control)) {
      entry += ", \"text\": " + Json(box->TextRect()) + ", \"bar\": " + Json(box->BarRect());
    }
    out->push_back(entry + "}");
  }
  if (const auto* box = dynamic_cast<const ui::Box*>(&control)) {
    for (size_t i = 0; i < box->ChildCount(); ++i) CollectNamed(*box->ChildAt(i), out);
  }
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out += static_cast<char>(c);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lvlayout <installer.exe> <layout file> [--page N] [--hide NAME]...\n");
    return 2;
  }
  const std::string layoutFile = Narrow(argv[2]);
  int page = -1;
  std::vector<std::string> hidden;
  for (int i = 3; i < argc; ++i) {
    const std::wstring option = argv[i];
    if (i + 1 >= argc) return 2;
    if (option == L"--page") {
      wchar_t* end = nullptr;
      page = static_cast<int>(std::wcstol(argv[++i], &end, 10));
      if (*end != L'\0' || page < 0) return 2;
    } else if (option == L"--hide") {
      hidden.push_back(Narrow(argv[++i]));
    } else {
      return 2;
    }
  }

  // The installer loaded for its resources only: nothing of it runs.
  nbase::ScopedLibrary installer(
      LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  if (!installer) {
    std::fprintf(stderr, "cannot load %ls (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  SkinSession skin(installer.get());
  if (!skin.ok()) {
    std::fprintf(stderr, "no skin archive in %ls\n", argv[1]);
    return 1;
  }
  ui::GdiplusSession gdiplus;
  if (!gdiplus.ok()) {
    std::fprintf(stderr, "GDI+ did not start\n");
    return 1;
  }
  ui::LayoutLoadResult loaded = ui::GlobalManager::LoadWindowLayout(kSkinFolder, layoutFile);
  if (!loaded.layout) {
    std::fprintf(stderr, "%s\n", loaded.message.c_str());
    return 1;
  }
  ui::WindowLayout& layout = *loaded.layout;

  if (page >= 0) {
    auto* pages = layout.Find<ui::Box>(kPageBox);
    if (!pages || static_cast<size_t>(page) >= pages->ChildCount()) {
      std::fprintf(stderr, "%s has no page %d\n", layoutFile.c_str(), page);
      return 1;
    }
    for (size_t i = 0; i < pages->ChildCount(); ++i) pages->ChildAt(i)->SetVisible(static_cast<int>(i) == page);
  }
  for (const std::string& name : hidden) {
    ui::Control* control = layout.FindControl(name);
    if (!control) {
      std::fprintf(stderr, "%s has no control named %s\n", layoutFile.c_str(), name.c_str());
      return 1;
    }
    control->SetVisible(false);
  }

  // The layout the window itself computes before it draws.
  ui::WindowRenderer renderer(&layout, kSkinFolder);
  renderer.Layout();

  std::vector<std::string> controls;
  CollectNamed(*layout.root(), &controls);
  const ui::UiSize size = layout.WindowSize();
  std::string out = "{\"layout\": " + Json(layoutFile) + ", \"page\": " + (page >= 0 ? std::to_string(page) : "null") +
                    ", \"window\": " + Json(ui::UiRect{0, 0, size.cx, size.cy}) +
                    ", \"content\": " + Json(layout.root()->rect()) + ", \"controls\": [";
  for (size_t i = 0; i < controls.size(); ++i) out += (i ? ",\n  " : "\n  ") + controls[i];
  out += "]}\n";
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}
