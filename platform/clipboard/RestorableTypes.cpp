#include "platform/clipboard/RestorableTypes.h"

#include <algorithm>
#include <string_view>

#include "platform/clipboard/Clipboard.h"

namespace qivra::platform {

namespace {

bool isOneOf(std::string_view type, std::initializer_list<std::string_view> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool isRichText(std::string_view type) {
    return type == "text/html" ||
           std::find(std::begin(rtfTypes), std::end(rtfTypes), type) != std::end(rtfTypes);
}

bool isPlainTextVariant(std::string_view type) {
    return type.starts_with("text/plain;");
}

}  // namespace

std::vector<std::string> restorableTypes(const std::vector<std::string>& offered) {
    const auto offers = [&](std::string_view type) {
        return std::find(offered.begin(), offered.end(), type) != offered.end();
    };
    const bool plain = offers(plainTextType);
    const bool png = offers("image/png");
    std::vector<std::string> kept;
    const auto keeps = [&](auto&& matches) {
        return std::any_of(kept.begin(), kept.end(), matches);
    };
    for (const std::string& type : offered) {
        bool keep = false;
        if (type == plainTextType)
            keep = true;
        else if (isPlainTextVariant(type))
            keep = !plain && !keeps([](const std::string& k) { return isPlainTextVariant(k); });
        else if (type.starts_with("image/"))
            keep = (png ? type == "image/png" : true) &&
                   !keeps([](const std::string& k) { return k.starts_with("image/"); });
        else
            keep = isRichText(type) ||
                   isOneOf(type, {"text/uri-list", "x-special/gnome-copied-files"});
        if (keep && std::find(kept.begin(), kept.end(), type) == kept.end()) kept.push_back(type);
    }
    return kept;
}

}  // namespace qivra::platform
