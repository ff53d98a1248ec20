// Draws the installer window's five pages and the prompt dialog from the
// skin embedded in this program, exactly as the windows draw them, and saves
// each picture as a PNG file for the pixel checks of test_render.py.
//   ui_render_pages <output folder> <licence text file>
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "ui/controls/Box.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/Label.h"
#include "ui/controls/Progress.h"
#include "ui/render/DibSurface.h"
#include "ui/render/GdiplusSession.h"
#include "ui/render/ImageCache.h"
#include "ui/render/WindowRenderer.h"
#include "ui/resources/GlobalManager.h"
#include "ui/richedit/RichEdit.h"
#include "ui/window/WinBackend.h"

namespace {

bool PngEncoder(CLSID* clsid) {
  UINT count = 0, bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<BYTE> buffer(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/png") {
      *clsid = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

bool SavePng(const ui::DibSurface& surface, const std::wstring& path) {
  CLSID png;
  if (!PngEncoder(&png)) return false;
  // PNG keeps straight alpha; GDI+ converts from the premultiplied pixels.
  Gdiplus::Bitmap bitmap(surface.width(), surface.height(), surface.stride(), PixelFormat32bppPARGB,
                         reinterpret_cast<BYTE*>(surface.bits()));
  return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

struct Picture {
  const wchar_t* file;
  const char* layout;
  int page;             // -1: the prompt dialog
  double progress;      // the progress bar's value on page 2
  bool installHot;      // the install button under the mouse, fully faded in
  bool consentCleared;  // the consent box unticked
  int licence;          // 0: no licence text, 1: the licence at its start, 2: scrolled to its end
};

std::string ReadFile(const std::wstring& path) {
  std::string bytes;
  FILE* f = _wfopen(path.c_str(), L"rb");
  if (!f) return bytes;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ui_render_pages <output folder> <licence text file>\n");
    return 2;
  }
  const std::wstring out = std::wstring(argv[1]) + L"\\";
  const std::string licence = ReadFile(argv[2]);
  if (licence.empty()) {
    std::fprintf(stderr, "cannot read the licence text\n");
    return 1;
  }
  if (!ui::GlobalManager::OpenResZip(nullptr, 135, L"ZIP")) {
    std::fprintf(stderr, "no skin archive in the program\n");
    return 1;
  }
  ui::GlobalManager::Startup(L"", L"themes\\default", L"lang\\zh_CN");
  ui::WinBackend::RegisterControls();
  int failures = 0;
  {
    ui::GdiplusSession gdiplus;
    if (!gdiplus.ok()) return 1;
    const Picture pictures[] = {
        {L"page0.png", "controls.xml", 0, 1, false, false, 0},
        {L"page0_hot.png", "controls.xml", 0, 1, true, false, 0},
        {L"page0_clear.png", "controls.xml", 0, 1, false, true, 0},
        {L"page1.png", "controls.xml", 1, 1, false, false, 0},
        {L"page2_1.png", "controls.xml", 2, 1, false, false, 0},
        {L"page2_50.png", "controls.xml", 2, 50, false, false, 0},
        {L"page3.png", "controls.xml", 3, 1, false, false, 0},
        {L"page4.png", "controls.xml", 4, 1, false, false, 0},
        {L"page4_licence.png", "controls.xml", 4, 1, false, false, 1},
        {L"page4_licence_end.png", "controls.xml", 4, 1, false, false, 2},
        {L"prompt.png", "popwnd.xml", -1, 0, false, false, 0},
    };
    for (const Picture& p : pictures) {
      ui::LayoutLoadResult loaded = ui::GlobalManager::LoadWindowLayout("zelqa", p.layout);
      if (!loaded.layout) {
        std::fprintf(stderr, "%s\n", loaded.message.c_str());
        ++failures;
        continue;
      }
      ui::WindowLayout& layout = *loaded.layout;
      if (p.page >= 0) {
        auto* maintab = layout.Find<ui::Box>("maintab");
        for (size_t i = 0; i < maintab->ChildCount(); ++i) {
          maintab->ChildAt(i)->SetVisible(static_cast<int>(i) == p.page);
        }
        // The texts the installer window fills in when it opens.
        layout.Find<ui::Label>("setup_name_pg1")->SetText("Lumivane");
        layout.Find<ui::Label>("setup_name_pg4")->SetText("Lumivane");
        layout.Find<ui::Label>("savepath")->SetText("C:\\users\\user\\AppData\\Roaming\\Corvalen\\");
        layout.Find<ui::Progress>("progress")->SetValue(p.progress);
        if (p.consentCleared) layout.Find<ui::CheckBox>("opt_user")->SetSelected(false);
        if (p.installHot) {
          // The first "installPage" in document order is page 0's.
          auto* page = dynamic_cast<ui::Box*>(maintab->ChildAt(0));
          auto* row = dynamic_cast<ui::Box*>(page->ChildAt(2));
          ui::Control* install = row->ChildAt(1);
          install->SetState(ui::ControlState::kHot);
          install->SetHotAlpha(255);
        }
      } else {
        layout.Find<ui::Label>("title")->SetText("您确定要退出安装吗？");
      }
      auto* licenceBox = layout.Find<ui::RichEdit>("edt_shouquan");
      if (p.licence > 0) licenceBox->SetText(licence);
      ui::WindowRenderer renderer(&layout, "zelqa");
      ui::DibSurface surface;
      bool drawn = renderer.Paint(&surface);
      if (drawn && p.licence == 2) {
        // The text services exist once the box was drawn; scroll, then draw
        // again.
        licenceBox->ScrollTo(std::numeric_limits<int>::max());
        drawn = renderer.Paint(&surface);
      }
      if (p.licence > 0) {
        const ui::ScrollMetrics m = licenceBox->VScroll();
        std::printf("%ls: scroll range %d..%d, page %d, position %d\n", p.file, m.min, m.max, m.page, m.pos);
      }
      if (!drawn || !SavePng(surface, out + p.file)) {
        std::fprintf(stderr, "could not draw %ls\n", p.file);
        ++failures;
      }
    }
    std::printf("images decoded: %d\n", ui::ImageCache::DecodeCount());
  }
  ui::GlobalManager::Shutdown();
  ui::GlobalManager::CloseResZip();
  return failures == 0 ? 0 : 1;
}
