#include "platform/screen/WindowPlace.h"

#include <algorithm>
#include <cmath>

namespace qivra::platform {

namespace {

double overlapArea(const ScreenRect& a, const ScreenRect& b) {
    const double width = std::min(a.maxX(), b.maxX()) - std::max(a.x, b.x);
    const double height = std::min(a.maxY(), b.maxY()) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? width * height : 0;
}

// From the rect's centre to the nearest point of `screen`.
double distanceTo(const ScreenRect& rect, const ScreenRect& screen) {
    const double cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
    const double dx = cx - std::clamp(cx, screen.x, screen.maxX());
    const double dy = cy - std::clamp(cy, screen.y, screen.maxY());
    return std::hypot(dx, dy);
}

nlohmann::json jsonOf(const ScreenRect& rect) {
    return nlohmann::json::array({rect.x, rect.y, rect.width, rect.height});
}

std::optional<ScreenRect> rectOf(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    double numbers[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) return std::nullopt;
        numbers[i] = value[i].get<double>();
    }
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return ScreenRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

}  // namespace

ScreenRect placedOnScreen(const ScreenRect& saved, const std::vector<ScreenRect>& screens) {
    if (screens.empty()) return saved;
    const auto most = std::max_element(screens.begin(), screens.end(),
                                       [&](const ScreenRect& a, const ScreenRect& b) {
                                           return overlapArea(saved, a) < overlapArea(saved, b);
                                       });
    const ScreenRect& target =
        overlapArea(saved, *most) > 0
            ? *most
            : *std::min_element(screens.begin(), screens.end(),
                                [&](const ScreenRect& a, const ScreenRect& b) {
                                    return distanceTo(saved, a) < distanceTo(saved, b);
                                });
    ScreenRect placed;
    placed.width = std::min(saved.width, target.width);
    placed.height = std::min(saved.height, target.height);
    placed.x = std::clamp(saved.x, target.x, target.maxX() - placed.width);
    placed.y = std::clamp(saved.y, target.y, target.maxY() - placed.height);
    return placed;
}

WindowPlaceStore::WindowPlaceStore(UserDefaults& defaults, std::string name)
    : defaults_(defaults), key_("qvWindowPlace" + std::move(name)) {}

void WindowPlaceStore::save(const WindowPlace& place) {
    defaults_.setValue(
        key_, nlohmann::json{{"frame", jsonOf(place.frame)}, {"content", jsonOf(place.content)}});
}

std::optional<WindowPlace> WindowPlaceStore::saved() const {
    const auto value = defaults_.value(key_);
    if (!value || !value->is_object() || !value->contains("frame") || !value->contains("content"))
        return std::nullopt;
    const auto frame = rectOf(value->at("frame"));
    const auto content = rectOf(value->at("content"));
    if (!frame || !content) return std::nullopt;
    return WindowPlace{*frame, *content};
}

std::optional<WindowPlace> WindowPlaceStore::restored(
    const std::vector<ScreenRect>& screens) const {
    const auto place = saved();
    if (!place) return std::nullopt;
    // The frame's edges around the content, as the window manager drew them.
    const double left = std::max(0.0, place->content.x - place->frame.x);
    const double top = std::max(0.0, place->content.y - place->frame.y);
    const double right = std::max(0.0, place->frame.maxX() - place->content.maxX());
    const double bottom = std::max(0.0, place->frame.maxY() - place->content.maxY());
    const ScreenRect frame = placedOnScreen(place->frame, screens);
    const ScreenRect content{frame.x + left, frame.y + top,
                             std::max(1.0, frame.width - left - right),
                             std::max(1.0, frame.height - top - bottom)};
    return WindowPlace{frame, content};
}

std::vector<ScreenRect> usableScreenRects(const Screen& screen) {
    std::vector<ScreenRect> rects;
    for (const ScreenInfo& display : screen.screens())
        rects.push_back(display.visibleFrame);
    return rects;
}

}  // namespace qivra::platform
