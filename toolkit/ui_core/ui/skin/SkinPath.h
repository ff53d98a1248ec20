// Naming rules for skin files: how a resource path is formed and how a path
// becomes the name of an archive entry.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// root + folder, plus a backslash unless it already ends in one or in a
// slash ("" + "themes\\default" gives "themes\\default\\").
std::string JoinFolder(std::string_view root, std::string_view folder);

// The archive entry name of a skin path: backslashes become slashes, runs of
// slashes become one, and then from the left a leading slash and "."
// segments are dropped and each ".." segment is dropped together with the
// segment before it. "themes\\default\\zelqa\\../public/bk/x.png" becomes
// "themes/default/public/bk/x.png". Letter case is kept.
std::string ToEntryName(std::string_view path);

}  // namespace ui
