#include "coach/core/CoachResourceBundle.h"

#include "platform/files/AtomicFile.h"

namespace tovira {

namespace {

class EmbeddedResourceBundle final : public CoachResourceBundle {
public:
    std::optional<std::string> resource(std::string_view fileName) const override {
        const auto bytes = embeddedCoachResource(fileName);
        if (bytes.empty()) return std::nullopt;
        return std::string(bytes.begin(), bytes.end());
    }
};

}  // namespace

const CoachResourceBundle& coachLibraryResources() {
    static const EmbeddedResourceBundle bundle;
    return bundle;
}

std::optional<std::string> FolderResourceBundle::resource(std::string_view fileName) const {
    // Only plain names: a resource never reaches outside its folder.
    const std::filesystem::path name(fileName);
    if (fileName.empty() || name.has_parent_path() || name == "." || name == "..") {
        return std::nullopt;
    }
    return qivra::platform::readWholeFile(folder_ / name);
}

}  // namespace tovira
