#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/accessibility/Accessibility.h"

namespace qivra::plugins {

// The window of `application` that the first of `attributes` holding an
// element names ("AXFocusedWindow", "AXMainWindow"), else the first of its
// "AXWindows"; null when it has none. Any thread but the main one.
platform::AXElement applicationWindow(platform::Accessibility& ax,
                                      const platform::AXElement& application,
                                      std::initializer_list<std::string_view> attributes);

}  // namespace qivra::plugins
