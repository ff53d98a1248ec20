// The looks of a control's states and how they combine: the fallbacks
// between states and the colour arithmetic of the fade between normal and
// hot.
#pragma once

#include <cstdint>

namespace ui {

enum class ControlState { kNormal = 0, kHot = 1, kPushed = 2, kDisabled = 3 };

// The look of a state with the fallbacks applied: pushed -> hot -> normal,
// hot -> normal, disabled -> normal. `get` returns the look of one state and
// `isSet` tells whether that look is given.
template <typename T, typename Get, typename IsSet>
T ResolveStateLook(ControlState s, Get get, IsSet isSet) {
  if (s == ControlState::kPushed && isSet(get(ControlState::kPushed))) return get(ControlState::kPushed);
  if ((s == ControlState::kPushed || s == ControlState::kHot) && isSet(get(ControlState::kHot))) {
    return get(ControlState::kHot);
  }
  if (s == ControlState::kDisabled && isSet(get(ControlState::kDisabled))) return get(ControlState::kDisabled);
  return get(ControlState::kNormal);
}

// An ARGB colour between `from` (at 0) and `to` (at 255).
uint32_t BlendArgb(uint32_t from, uint32_t to, int alpha);

// `argb` with its alpha scaled by `alpha` (0 to 255), rounded to nearest.
uint32_t ScaleAlpha(uint32_t argb, int alpha);

}  // namespace ui
