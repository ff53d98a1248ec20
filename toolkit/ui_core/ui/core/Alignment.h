// How something is placed inside the space it is given.
#pragma once

namespace ui {

enum class HorAlign { kLeft, kCenter, kRight };
enum class VerAlign { kTop, kCenter, kBottom };

}  // namespace ui
