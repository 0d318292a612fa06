#pragma once

#include "platform/accessibility/Accessibility.h"

namespace qivra::platform {

// `inner` seen through what it remembers: every attribute read is
// Accessibility::cachedAttribute, everything else goes to `inner` as it is.
// Lets code written against the seam walk a tree cheaply without a second
// set of readers. Same threads as `inner`.
class CachedReads final : public Accessibility {
public:
    explicit CachedReads(Accessibility& inner) : inner_(inner) {}

    SeamStatus status() const override { return inner_.status(); }
    SeamStatus requestPermission() override { return inner_.requestPermission(); }
    std::optional<std::string> focusedWindowTitle(std::int32_t pid) override {
        return inner_.focusedWindowTitle(pid);
    }
    AXElement applicationElement(std::int32_t pid) override {
        return inner_.applicationElement(pid);
    }
    AXValue attribute(const AXElement& element, std::string_view name) override {
        return inner_.cachedAttribute(element, name);
    }
    AXValue cachedAttribute(const AXElement& element, std::string_view name) override {
        return inner_.cachedAttribute(element, name);
    }
    bool readAhead(const AXElement& root, int maxElements, int maxDepth) override {
        return inner_.readAhead(root, maxElements, maxDepth);
    }
    AXStatus setAttribute(const AXElement& element, std::string_view name,
                          const AXWritableValue& value) override {
        return inner_.setAttribute(element, name, value);
    }
    AXStatus performAction(const AXElement& element, std::string_view action) override {
        return inner_.performAction(element, action);
    }
    std::vector<std::string> actionNames(const AXElement& element) override {
        return inner_.actionNames(element);
    }
    AXElement elementAtPoint(const AXElement& application, ScreenPoint point,
                             const std::optional<ScreenRect>& window) override {
        return inner_.elementAtPoint(application, point, window);
    }
    std::int32_t pid(const AXElement& element) override { return inner_.pid(element); }
    bool sameElement(const AXElement& a, const AXElement& b) override {
        return inner_.sameElement(a, b);
    }
    bool answers(std::int32_t pid) const override { return inner_.answers(pid); }

private:
    Accessibility& inner_;
};

}  // namespace qivra::platform
