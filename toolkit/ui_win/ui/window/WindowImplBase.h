// The base of the program's skinned windows: a Window built from a layout
// file of the skin. While the native window is created it reads
// <skin folder>\<skin file>, attaches the tree, calls OnWindowInitialised,
// sizes the window to the layout and attaches the default click handling of
// "closebtn" (close), "minbtn", "maxbtn" and "restorebtn".
//
// A layout that cannot be read or parsed shows the message box "Failed to
// load xml file <path>" (caption "Duilib", error icon) and creation fails.
#pragma once

#include <string>

#include "ui/window/Window.h"

namespace ui {

class WindowImplBase : public Window, public IUIMessageFilter {
 public:
  WindowImplBase();
  ~WindowImplBase() override;

  // Sees messages before the toolkit's handling; not handled by default.
  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

 protected:
  std::wstring GetWindowClassName() const override = 0;
  // Called once the layout is attached, before the window is sized and shown.
  virtual void OnWindowInitialised() {}
  // The skin folder ("zelqa") and the layout file in it ("controls.xml").
  virtual std::wstring GetSkinFolder() = 0;
  virtual std::wstring GetSkinFile() = 0;
  // Whether a "closebtn" of the layout closes the window by itself. A window
  // that asks before closing handles its close buttons itself and says no.
  virtual bool UsesDefaultCloseButton() const { return true; }

 private:
  bool OnCreateWindow() override;
  void AttachDefaultClicks();
};

}  // namespace ui
