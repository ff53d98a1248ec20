// The base of every control: name, size rules, placement in its box, the
// background and per-state looks, and the rectangle the layout gave it.
//
// Attributes are applied one at a time with the syntax of layout files, so
// a later attribute overrides an earlier one and code can change a control
// exactly as a file would (SetAttribute("width", "80")).
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/Accessibility.h"
#include "ui/core/Alignment.h"
#include "ui/core/Geometry.h"
#include "ui/core/LayoutDelegate.h"
#include "ui/core/StateLook.h"
#include "ui/markup/AttributeList.h"
#include "ui/markup/ImageString.h"
#include "ui/markup/ValueSyntax.h"

namespace ui {

class Box;
class Canvas;
class ControlHost;
class StyleScope;

enum class CursorType { kArrow, kHand, kIBeam };

// How a container stacks its children: along x or y, with `padding` kept
// free inside it and `childMargin` between neighbours.
struct StackRules {
  bool horizontal = false;
  UiRect padding;
  int childMargin = 0;
};

class Control;

// A mouse event as a control sees it: the point in window coordinates, the
// platform's button and modifier flags as it reported them (a control of
// the same backend may pass them on), and whether it was a double click.
struct MouseEvent {
  UiPoint point;
  unsigned keys = 0;
  bool doubleClick = false;
};

// A key press as a control sees it: the platform's key code and whether
// Shift was held.
struct KeyEvent {
  int key = 0;
  bool shift = false;
};

// Key codes the toolkit's rules know; the values are the Windows virtual-key
// codes, which the Windows backend passes on unchanged.
enum KeyCode : int { kKeyTab = 0x09, kKeyReturn = 0x0D, kKeyEscape = 0x1B, kKeySpace = 0x20 };

// A click as handlers see it: the control that was clicked and its name. The
// name travels with the event, so every ancestor's handler can dispatch on it.
struct EventArgs {
  Control* sender = nullptr;
  std::string name;
};
// Returns true to let the event go on to the next handler and ancestor,
// false to stop it there.
using EventCallback = std::function<bool(const EventArgs&)>;

class Control {
 public:
  // `scope` resolves class and colour names; it may be null and must outlive
  // the control.
  explicit Control(const StyleScope* scope);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The element name this control is built from ("Control", "Label", ...).
  virtual const char* TypeName() const { return "Control"; }

  // Applies one attribute written as in a layout file. Returns false (and
  // changes nothing) for an attribute this control does not know.
  virtual bool SetAttribute(std::string_view name, std::string_view value);
  // Applies each attribute of the list in order.
  void ApplyAttributeList(const AttributeList& list);

  // The box holding this control, or null for a root.
  Box* parent() const { return parent_; }
  // The controls inside this one in document order (a box's children); a
  // plain control holds none.
  virtual size_t ChildCount() const { return 0; }
  // The child at `index`, or null when out of range.
  virtual Control* ChildAt(size_t) const { return nullptr; }
  // How this control stacks its children; null for one that holds none.
  virtual const StackRules* stackRules() const { return nullptr; }
  const StyleScope* scope() const { return scope_; }

  const std::string& name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }

  // Size rules.
  const Length& width() const { return width_; }
  const Length& height() const { return height_; }
  void SetFixedWidth(int px) { width_ = Length::Fixed(px < 0 ? 0 : px); }
  void SetFixedHeight(int px) { height_ = Length::Fixed(px < 0 ? 0 : px); }
  void SetWidth(Length w) { width_ = w; }
  void SetHeight(Length h) { height_ = h; }
  int minWidth() const { return minWidth_; }
  int maxWidth() const { return maxWidth_; }
  int minHeight() const { return minHeight_; }
  int maxHeight() const { return maxHeight_; }
  const UiRect& margin() const { return margin_; }
  HorAlign halign() const { return halign_; }
  VerAlign valign() const { return valign_; }

  // An invisible control is neither drawn nor given space.
  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  bool mouseEnabled() const { return mouseEnabled_; }
  CursorType cursor() const { return cursor_; }
  const std::string& tooltip() const { return tooltip_; }

  // Looks. Colours are ARGB, 0 where none is set.
  uint32_t bkColor() const { return bkColor_; }
  const ImageString& bkImage() const { return bkImage_; }
  const UiRect& borderSize() const { return borderSize_; }
  uint32_t borderColor() const { return borderColor_; }
  const UiSize& borderRound() const { return borderRound_; }
  const ImageString& stateImage(ControlState s) const { return stateImages_[static_cast<int>(s)]; }
  uint32_t stateColor(ControlState s) const { return stateColors_[static_cast<int>(s)]; }

  // The image that decides an automatic size: the background image, else
  // the first state image in the order normal, hot, pushed, disabled.
  // Null when the control has none.
  virtual const ImageString* SizingImage() const;

  // Measuring, as a layout node's measure function: the size of what the
  // control shows inside it (its text and text padding, for a text control),
  // measured with `delegate`. `availableWidth` is the control's fixed width,
  // which a multi-line text wraps in, or -1 when its width is not fixed.
  // A control with nothing to measure returns 0 by 0.
  virtual UiSize MeasureContent(const LayoutDelegate& delegate, int availableWidth) const;
  // The size of a control whose state image's source rectangle gives its
  // whole size (`frame`): the frame itself, unless the control shows
  // something beside it that needs more room.
  virtual UiSize MeasureFramed(const LayoutDelegate& delegate, UiSize frame) const;

  // Draws the control itself, not its children, at rect(): background
  // colour, background image, state colour, state images, content, border.
  // The canvas is already clipped to the control's visible part.
  void Paint(Canvas& canvas);

  // The rectangle last given by the layout, in window coordinates.
  const UiRect& rect() const { return rect_; }
  void SetRect(const UiRect& r) { rect_ = r; }

  // Interaction state set by the window from the mouse. A disabled control
  // takes no input and draws its disabled look.
  ControlState state() const { return state_; }
  // The state the control looks like: its state, or disabled when it is.
  ControlState VisualState() const { return enabled_ ? state_ : ControlState::kDisabled; }
  void SetState(ControlState s);
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Opacity (0 to 255) of the hot look over the normal one while the control
  // fades between them; 255 when it is fully hot, 0 when fully normal.
  int hotAlpha() const { return hotAlpha_; }
  void SetHotAlpha(int alpha);
  // Whether the change between normal and hot fades: true when a hot image,
  // colour or text colour is given.
  virtual bool HasHotLook() const;

  // Input, from the window showing the tree. The window hit-tests the
  // mouse and sends its events to one control: the one under the mouse
  // (the hovered control), or, after a press the control accepted, to that
  // control until the button is released (the capturing control). Keys and
  // wheel turns the hovered control does not take go to the control with
  // the keyboard focus. Points are in window coordinates.
  //
  // The mouse came over the control, or left it.
  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave() {}
  virtual void OnMouseMove(const MouseEvent&) {}
  // The left button went down over the control (it is enabled). True makes
  // it the capturing control until the release.
  virtual bool OnMouseDown(const MouseEvent&) { return false; }
  // The left button went up after a press the control accepted. `over`
  // tells whether the mouse is still over the control. A click handler may
  // destroy the window: nothing of the control or its window may be touched
  // after it ran.
  virtual void OnMouseUp(const MouseEvent&, bool /*over*/) {}
  // Another window took the mouse while this control held it (`e`: where
  // the mouse is). No click follows.
  virtual void OnCaptureLost(const MouseEvent&) {}
  // Whether the control, while it holds the mouse, takes every move for
  // itself (a drag selecting text): the window then stops tracking what is
  // under the mouse until the release.
  virtual bool HoldsMouseExclusively() const { return false; }
  // A wheel turn of `delta` (120 per notch, positive away from the user);
  // true when the control used it.
  virtual bool OnMouseWheel(int /*delta*/) { return false; }
  // A key press while the control has the keyboard focus; true when used.
  virtual bool OnKeyDown(const KeyEvent&) { return false; }
  // The window gained or lost the keyboard focus while the control holds it.
  virtual void OnFocusChanged(bool /*focused*/) {}
  // Sets the mouse cursor for a point over the control itself and returns
  // true, or returns false to let the window show cursor().
  virtual bool SetCursorAt(const UiPoint&) { return false; }
  // Whether the control takes clicks (a button).
  virtual bool TakesClicks() const { return false; }
  // Whether the control can hold the keyboard focus: one that takes clicks,
  // or one that uses keys itself (a text box).
  virtual bool TakesFocus() const { return TakesClicks(); }
  // Whether Tab stops at the control: TakesFocus() unless code said
  // otherwise (SetTabStop).
  bool TabStop() const { return tabStop_ < 0 ? TakesFocus() : tabStop_ != 0; }
  void SetTabStop(bool stop) { tabStop_ = stop ? 1 : 0; }
  // Does what a click on the control does (the keyboard's Enter and Space);
  // nothing for a control that takes no clicks. The window may be gone
  // afterwards, as after FireClick.
  virtual void Activate() {}

  // Accessibility: what the control is, what it is called and what it holds
  // for someone who cannot see it. The role is the control's own unless
  // code set another (a button that acts as a link); the name is the one
  // code set, else the control's text, else its tooltip.
  AccessibleRole accessibleRole() const { return roleSet_ ? role_ : DefaultAccessibleRole(); }
  void SetAccessibleRole(AccessibleRole role) {
    role_ = role;
    roleSet_ = true;
  }
  std::string AccessibleName() const;
  void SetAccessibleName(std::string_view name) { accessibleName_.assign(name); }
  // The value shown (a progress bar's percentage); empty when none.
  virtual std::string AccessibleValue() const { return std::string(); }
  // Whether the control is ticked (a check box).
  virtual bool AccessibleChecked() const { return false; }
  // Tells the window's host about a change, when the control is shown.
  void NotifyAccessible(AccessibleEvent event) const;

  // Draws the keyboard focus mark around the control: a ring in the skin's
  // accent colour with a white line inside it, kFocusMarkGap pixels outside
  // the control (FocusMarkRect), so it covers none of the control's own
  // picture. The caller sets the clip.
  static constexpr int kFocusMarkGap = 3;
  UiRect FocusMarkRect() const;
  void PaintFocusMark(Canvas& canvas) const;
  // Whether pressing the control inside the window's caption area presses
  // the control instead of dragging the window.
  virtual bool BlocksCaptionDrag() const { return TakesClicks(); }

  // Click handlers. A handler attached here sees clicks on this control and,
  // bubbling up, clicks on every control inside it. Handlers run in the
  // order they were attached.
  void AttachClick(EventCallback callback) { clickHandlers_.push_back(std::move(callback)); }
  // Delivers a click on this control: first to its own handlers, then to each
  // ancestor's, each with this control's name, until a handler returns false.
  // Returns false when a handler stopped it.
  //
  // A handler may destroy the window (and so this control); the caller must
  // check the window is alive before touching anything afterwards.
  bool FireClick();

  // Asks the window for a new picture. The request travels to the topmost
  // box; the window installs the receiver there (SetInvalidateHandler). A
  // tree without a window ignores it.
  void Invalidate() const;
  void SetInvalidateHandler(std::function<void()> handler) { invalidate_ = std::move(handler); }
  // The window showing the tree, found on the topmost box; null for a tree
  // without a window. SetHost is for the window, on the topmost box.
  ControlHost* host() const;
  void SetHost(ControlHost* host) { host_ = host; }
  // Fades hotAlpha() to `target` through the host (at once without one).
  void FadeHot(int target);

 protected:
  uint32_t ResolveColor(std::string_view name) const;

  // The state images: the normal one with the hot one over it at
  // hotAlpha() while fading; pushed and disabled drawn as they are (with the
  // fallbacks of ResolveStateLook).
  virtual void PaintStateImages(Canvas& canvas);
  // The role the control has unless code sets one; none by default.
  virtual AccessibleRole DefaultAccessibleRole() const { return AccessibleRole::kNone; }
  // The text the control shows, for its accessible name; empty by default.
  virtual std::string AccessibleText() const { return std::string(); }

  // What the control shows inside its looks (text, a bar's fill); nothing
  // by default.
  virtual void PaintContent(Canvas&) {}
  // PaintStateImages with the images of each state from `image` and the
  // area each is drawn in from `area`.
  void PaintStateLayers(Canvas& canvas, const std::function<const ImageString&(ControlState)>& image,
                        const std::function<UiRect(const ImageString&)>& area) const;

 private:
  friend class Box;

  bool ApplyClass(std::string_view names);

  const StyleScope* scope_;
  Box* parent_ = nullptr;
  std::string name_;
  Length width_ = Length::Stretch();
  Length height_ = Length::Stretch();
  int minWidth_ = 0;
  int maxWidth_ = INT_MAX;
  int minHeight_ = 0;
  int maxHeight_ = INT_MAX;
  UiRect margin_;
  HorAlign halign_ = HorAlign::kLeft;
  VerAlign valign_ = VerAlign::kTop;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  CursorType cursor_ = CursorType::kArrow;
  std::string tooltip_;
  uint32_t bkColor_ = 0;
  ImageString bkImage_;
  UiRect borderSize_;
  uint32_t borderColor_ = 0;
  UiSize borderRound_;
  std::array<ImageString, 4> stateImages_;
  std::array<uint32_t, 4> stateColors_{};
  UiRect rect_;
  int classDepth_ = 0;
  ControlState state_ = ControlState::kNormal;
  bool enabled_ = true;
  int hotAlpha_ = 0;
  int tabStop_ = -1;
  AccessibleRole role_ = AccessibleRole::kNone;
  bool roleSet_ = false;
  std::string accessibleName_;
  std::vector<EventCallback> clickHandlers_;
  std::function<void()> invalidate_;
  ControlHost* host_ = nullptr;
};

}  // namespace ui
