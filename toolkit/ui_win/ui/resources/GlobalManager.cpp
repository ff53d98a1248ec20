/*
 * Keeps the process-wide skin state in one lazily built static: the optional in-memory archive,
 * the reader that resolves skin paths against that archive or the resource folder, the global
 * resources and the language strings. The archive must be opened before Startup, because Startup
 * reads global.xml and the language file through it. Window layouts and image sizes are later read
 * through the same reader. Shutdown clears the tables but leaves the archive, which only
 * CloseResZip drops.
 */
#include "ui/resources/GlobalManager.h"

#include <versionhelpers.h>

#include "ui/builder/WindowBuilder.h"
#include "ui/resources/Png.h"
#include "ui/resources/SkinArchive.h"
#include "ui/skin/SkinPath.h"
#include "ui/text/TextUtf16.h"

namespace ui {

namespace {

struct State {
  std::unique_ptr<SkinArchive> archive;
  SkinReader reader;
  GlobalResources resources;
  std::map<std::string, std::string> strings;
};

State& TheState() {
  // A function-local static is built on first use, so no call depends on the order of static
  // initialisation.
  static State state;
  return state;
}

// The message box text is cut where a Windows path buffer would end.
constexpr size_t kMaxMessageLength = 260;

}  // namespace

bool GlobalManager::OpenResZip(HMODULE module, UINT id, const wchar_t* type) {
  // Closing first means that a missing resource leaves no archive open.
  CloseResZip();
  HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (!res) return false;
  HGLOBAL loaded = LoadResource(module, res);
  DWORD size = SizeofResource(module, res);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  // Resource memory stays mapped for the module's life; no copy is needed.
  return OpenZipMemory(data, size);
}

bool GlobalManager::OpenZipMemory(const void* data, size_t size) {
  State& s = TheState();
  CloseResZip();
  s.archive = SkinArchive::OpenMemory(data, size);
  // The reader is pointed at the new archive, or at none when opening failed.
  s.reader.SetArchive(s.archive.get());
  return s.archive != nullptr;
}

void GlobalManager::CloseResZip() {
  State& s = TheState();
  // The reader lets go before the archive is freed, so it never holds a pointer to a freed
  // archive.
  s.reader.SetArchive(nullptr);
  s.archive.reset();
}

bool GlobalManager::HasResZip() { return TheState().archive != nullptr; }

void GlobalManager::Startup(const std::wstring& resourceRoot, const std::wstring& theme,
                            const std::wstring& language) {
  State& s = TheState();
  const std::string root = Utf16ToUtf8(resourceRoot);
  s.reader.SetResourcePath(JoinFolder(root, Utf16ToUtf8(theme)));

  // The tables are cleared first, so an unreadable global.xml, or one whose root is not Global,
  // leaves them empty rather than stale.
  s.resources.Clear();
  std::string text;
  XmlElement global;
  if (s.reader.ReadText(kGlobalFile, &text) && XmlParser::Parse(text, &global) && global.name == "Global") {
    s.resources.Load(global, IsWindowsVistaOrGreater());
  }

  s.strings.clear();
  SkinReader languageReader(JoinFolder(root, Utf16ToUtf8(language)));
  // The language reader shares the archive, so the string file is looked up there too, under its
  // own folder.
  languageReader.SetArchive(s.archive.get());
  if (languageReader.ReadText(kLanguageFile, &text)) s.strings = ParseStringTable(text);
}

void GlobalManager::Shutdown() {
  State& s = TheState();
  s.resources.Clear();
  s.strings.clear();
}

const GlobalResources& GlobalManager::Resources() { return TheState().resources; }

const SkinReader& GlobalManager::Reader() { return TheState().reader; }

const std::map<std::string, std::string>& GlobalManager::Strings() { return TheState().strings; }

LayoutLoadResult GlobalManager::LoadWindowLayout(const std::string& skinFolder, const std::string& skinFile) {
  LayoutLoadResult result;
  const std::string path = JoinFolder("", skinFolder) + skinFile;
  std::string text;
  XmlElement root;
  std::string buildError;
  if (TheState().reader.ReadText(path, &text)) {
    // parse is set only when the file was read; a missing file leaves it at its default.
    result.parse = XmlParser::Parse(text, &root);
    if (result.parse) result.layout = WindowBuilder::Build(root, &TheState().resources, &buildError);
  }
  if (!result.layout) {
    result.message = "Failed to load xml file " + path;
    if (result.message.size() > kMaxMessageLength) {
      // Cut on a character boundary, never inside a UTF-8 sequence.
      size_t cut = kMaxMessageLength;
      while (cut > 0 && (static_cast<unsigned char>(result.message[cut]) & 0xC0) == 0x80) --cut;
      result.message.resize(cut);
    }
  }
  return result;
}

std::optional<UiSize> GlobalManager::ImageSize(const std::string& skinFolder, const std::string& file) {
  std::vector<uint8_t> bytes;
  if (!TheState().reader.ReadBinary(JoinFolder("", skinFolder) + file, &bytes)) return std::nullopt;
  // Only the PNG header is read to get the size, so a file that is not a PNG gives nullopt.
  return PngImageSize(bytes.data(), bytes.size());
}

std::map<std::string, std::string> GlobalManager::ParseStringTable(const std::string& text) {
  std::map<std::string, std::string> table;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blank, comment and section lines are skipped. A trailing '\r' is removed first, so Windows
    // line ends leave no stray character.
    if (line.empty() || line[0] == ';' || line[0] == '[') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    // The first '=' splits the line, so "a=b=c" gives key "a" and text "b=c". A key seen twice
    // keeps its last text, and a line starting with '=' was skipped above.
    table[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return table;
}

}  // namespace ui
