// What a window's controls look names up in: the global tables and the
// window's own classes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ui/markup/AttributeList.h"
#include "ui/skin/GlobalResources.h"

namespace ui {

class StyleScope {
 public:
  // `global` may be null (no global fonts, colours or classes); it must
  // outlive the scope.
  explicit StyleScope(const GlobalResources* global) : global_(global) {}

  void AddWindowClass(const std::string& name, AttributeList attributes) {
    windowClasses_[name] = std::move(attributes);
  }
  // A class by name: the global classes first, then the window's own.
  const AttributeList* FindClass(const std::string& name) const {
    if (global_) {
      if (const AttributeList* list = global_->FindClass(name)) return list;
    }
    auto it = windowClasses_.find(name);
    return it == windowClasses_.end() ? nullptr : &it->second;
  }
  // A colour by name; 0 (transparent, so nothing is drawn) when unknown.
  uint32_t Color(const std::string& name) const { return global_ ? global_->Color(name) : 0; }
  const GlobalResources* global() const { return global_; }

 private:
  const GlobalResources* global_;
  std::map<std::string, AttributeList> windowClasses_;
};

}  // namespace ui
