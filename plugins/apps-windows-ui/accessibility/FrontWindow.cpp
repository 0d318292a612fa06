#include "plugins/apps-windows-ui/accessibility/FrontWindow.h"

#include "plugins/apps-windows-ui/accessibility/AccessibilityElements.h"

namespace qivra::plugins {

platform::AXElement applicationWindow(platform::Accessibility& ax,
                                      const platform::AXElement& application,
                                      std::initializer_list<std::string_view> attributes) {
    if (!application) return nullptr;
    for (const std::string_view name : attributes)
        if (auto window = axElementAttribute(ax, application, name)) return window;
    auto windows = axElementArray(ax, application, "AXWindows");
    return windows.empty() ? nullptr : windows.front();
}

}  // namespace qivra::plugins
