#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tovira {

// A place that ships read-only resources by file name ("MANUAL.md").
// Callable from any thread.
class CoachResourceBundle {
public:
    virtual ~CoachResourceBundle() = default;
    // The resource's bytes, or nothing when the bundle has no such resource
    // or it cannot be read.
    virtual std::optional<std::string> resource(std::string_view fileName) const = 0;
};

// The coach library's own resources, compiled into it, so no installed file
// can go missing.
const CoachResourceBundle& coachLibraryResources();
// The generated table behind coachLibraryResources().
std::span<const unsigned char> embeddedCoachResource(std::string_view fileName);

// Resources that lie as files in one folder (the application's data folder).
class FolderResourceBundle final : public CoachResourceBundle {
public:
    explicit FolderResourceBundle(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::optional<std::string> resource(std::string_view fileName) const override;

private:
    const std::filesystem::path folder_;
};

// Where built-in resources are looked up, in this order: the coach
// library's bundle, then the application's, which the program hands in at
// start (none: only the library's).
struct CoachResourceBundles {
    const CoachResourceBundle* coach = &coachLibraryResources();
    const CoachResourceBundle* application = nullptr;
};

}  // namespace tovira
