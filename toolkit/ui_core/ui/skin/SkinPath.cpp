/*
 * Turns skin folder names and file paths into the two forms the reader needs: a folder that always
 * ends in a separator, and a normalised archive entry name with `.` and `..` resolved.
 */
#include "ui/skin/SkinPath.h"

#include <vector>

namespace ui {

std::string JoinFolder(std::string_view root, std::string_view folder) {
  std::string path(root);
  path.append(folder);
  // An empty root and folder give a lone backslash.
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path.push_back('\\');
  return path;
}

std::string ToEntryName(std::string_view path) {
  std::vector<std::string_view> kept;
  size_t pos = 0;
  const bool endsInSlash = !path.empty() && (path.back() == '/' || path.back() == '\\');
  // Using `<=` lets the text after the last separator count as a segment; a trailing separator
  // yields an empty final segment, which is skipped.
  while (pos <= path.size()) {
    size_t end = pos;
    while (end < path.size() && path[end] != '\\' && path[end] != '/') ++end;
    std::string_view segment = path.substr(pos, end - pos);
    if (segment == "..") {
      // A leading `..` has nothing to drop, so "../a" gives "a".
      if (!kept.empty()) kept.pop_back();
    } else if (!segment.empty() && segment != ".") {
      kept.push_back(segment);
    }
    pos = end + 1;
  }
  std::string name;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i) name.push_back('/');
    name.append(kept[i]);
  }
  if (endsInSlash && !name.empty()) name.push_back('/');
  return name;
}

}  // namespace ui
