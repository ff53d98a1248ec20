#include "ui/render/FontCache.h"

#include <windows.h>
#include <gdiplus.h>

#include <map>
#include <memory>

#include "ui/resources/GlobalManager.h"
#include "ui/text/TextUtf16.h"

namespace ui {

namespace {

std::map<std::string, std::unique_ptr<Gdiplus::Font>>& Fonts() {
  static std::map<std::string, std::unique_ptr<Gdiplus::Font>> fonts;
  return fonts;
}

// The face a face name stands for through the system's font substitutes
// (HKLM FontSubstitutes), as GDI resolves it; empty when there is none.
std::wstring SubstituteFace(const std::wstring& face) {
  wchar_t value[LF_FACESIZE] = {};
  DWORD size = sizeof(value);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes",
                   face.c_str(), RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return std::wstring();
  }
  std::wstring name = value;
  // A value may name a character set after a comma ("Arial,0").
  return name.substr(0, name.find(L','));
}

std::unique_ptr<Gdiplus::Font> CreateFont(const FontSpec* spec) {
  // Everything a font spec does not say comes from the default GUI font.
  LOGFONTW lf{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  std::wstring face = lf.lfFaceName;
  int size = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight ? lf.lfHeight : 12);
  int style = (lf.lfWeight >= FW_BOLD ? Gdiplus::FontStyleBold : 0) | (lf.lfItalic ? Gdiplus::FontStyleItalic : 0) |
              (lf.lfUnderline ? Gdiplus::FontStyleUnderline : 0);
  if (spec) {
    face = Utf8ToUtf16(spec->face);
    // The size is the character height in pixels, as a GDI font height of
    // minus the size gives it; weight 700 when bold.
    size = spec->size;
    style = (spec->bold ? Gdiplus::FontStyleBold : 0) | (spec->italic ? Gdiplus::FontStyleItalic : 0) |
            (spec->underline ? Gdiplus::FontStyleUnderline : 0);
  }
  auto font = std::make_unique<Gdiplus::Font>(face.c_str(), static_cast<Gdiplus::REAL>(size), style, Gdiplus::UnitPixel);
  if (font->GetLastStatus() == Gdiplus::Ok) return font;
  // GDI+ finds installed families only, not the system's font substitutes
  // (微软雅黑 may stand for another face): follow them as GDI would.
  for (const std::wstring& name : {SubstituteFace(face), SubstituteFace(lf.lfFaceName), std::wstring(L"Arial")}) {
    if (name.empty()) continue;
    font = std::make_unique<Gdiplus::Font>(name.c_str(), static_cast<Gdiplus::REAL>(size), style, Gdiplus::UnitPixel);
    if (font->GetLastStatus() == Gdiplus::Ok) return font;
  }
  return font;
}

}  // namespace

Gdiplus::Font* FontCache::Get(const std::string& fontId) {
  const GlobalResources& global = GlobalManager::Resources();
  const FontSpec* spec = fontId.empty() ? nullptr : global.FindFont(fontId);
  if (!spec) spec = global.DefaultFont();
  const std::string key = spec ? spec->id : std::string();
  auto& fonts = Fonts();
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second.get();
  return (fonts[key] = CreateFont(spec)).get();
}

void FontCache::Clear() { Fonts().clear(); }

}  // namespace ui
