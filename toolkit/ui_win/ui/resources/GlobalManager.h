// The toolkit's process-wide skin state: the skin archive, the resource path,
// the global tables of "global.xml" and the language string table.
//
// Threading: everything here belongs to the UI thread. Start-up runs before
// any window exists and shutdown after the last one is gone.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/controls/WindowLayout.h"
#include "ui/markup/XmlParser.h"
#include "ui/resources/SkinReader.h"
#include "ui/skin/GlobalResources.h"

namespace ui {

class SkinArchive;

struct LayoutLoadResult {
  std::unique_ptr<WindowLayout> layout;  // null on failure
  std::string message;                   // for a failure: "Failed to load xml file <path>"
  XmlParseResult parse;                  // the parser's result, when the file was read
};

class GlobalManager {
 public:
  static constexpr const char* kGlobalFile = "global.xml";
  static constexpr const char* kLanguageFile = "gdstrings.ini";

  // Opens the skin archive held in resource `id` of type `type` of `module`
  // (null: the executable), closing any archive opened before. The bytes are
  // read in place. False (and no archive open) when the resource is missing
  // or is not a ZIP archive; skin files then come from disk.
  static bool OpenResZip(HMODULE module, UINT id, const wchar_t* type);
  // Opens an archive from bytes that outlive it (tests, other platforms).
  static bool OpenZipMemory(const void* data, size_t size);
  static void CloseResZip();
  static bool HasResZip();

  // Starts the skin: resource path = root + theme + a separator; loads
  // "global.xml" into the global tables (none when it is unreadable) and the
  // language table from <root><language>\gdstrings.ini when it exists.
  static void Startup(const std::wstring& resourceRoot, const std::wstring& theme, const std::wstring& language);
  // Releases the global tables (the archive stays until CloseResZip).
  static void Shutdown();

  static const GlobalResources& Resources();
  static const SkinReader& Reader();
  // The language strings by id; empty when the skin has none.
  static const std::map<std::string, std::string>& Strings();

  // Reads, parses and builds <skinFolder>\<skinFile>. On failure the result
  // holds no layout and the message a user would see.
  static LayoutLoadResult LoadWindowLayout(const std::string& skinFolder, const std::string& skinFile);

  // The pixel size of a window image named as in an image string (relative
  // to the window's skin folder, "../" climbing out of it).
  static std::optional<UiSize> ImageSize(const std::string& skinFolder, const std::string& file);

  // "id=text" lines of a language file; "[section]" and ";" lines skipped.
  static std::map<std::string, std::string> ParseStringTable(const std::string& text);
};

}  // namespace ui
