// What assistive technology is told about a control: its role, and what
// changed about it. The core describes controls in these terms; a backend
// maps them to its platform's accessibility interface (the Windows one to
// MSAA roles, states and events).
#pragma once

namespace ui {

// What a control is to someone who cannot see it. kNone: nothing to announce
// (containers, pictures, empty labels); such controls are left out.
enum class AccessibleRole { kNone, kPushButton, kCheckBox, kLink, kProgressBar, kStaticText, kDocument };

// Changes worth announcing.
enum class AccessibleEvent {
  kFocus,         // the control got the keyboard focus
  kStateChange,   // a check box was ticked or unticked
  kValueChange,   // a progress bar's value moved
  kNameChange,    // a text changed (the progress line)
  kLayoutChange,  // controls were shown or hidden (a page switch)
};

}  // namespace ui
