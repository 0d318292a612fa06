#include <fstream>
#include <iterator>

#include "engine/sharing/SkillManager.h"
#include "platform/hash/Sha256.h"
#include "platform/net/Url.h"

namespace qivra {

namespace {

// The installed package's bytes; nothing when it cannot be read whole or is
// larger than `limit`.
std::optional<std::string> readPackageFile(const std::filesystem::path& file, std::size_t limit) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > limit) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || bytes.size() != size) return std::nullopt;
    return bytes;
}

}  // namespace

std::string SkillManager::fetchPackage(const SkillManifest& manifest, std::stop_token stop) const {
    const std::string& url = manifest.downloadURL;
    const SkillCatalogueEntry* pinned = d_.catalogue.find(manifest);
    if (pinned == nullptr) throw SkillError::downloadFailed(url);
    std::string bytes;
    if (const auto file = d_.catalogue.installedPackage(manifest)) {
        auto read = readPackageFile(*file, maxPackageBytes);
        if (!read) throw SkillError::downloadFailed(url);
        bytes = std::move(*read);
    } else {
        const auto parsed = platform::parseHttpUrl(url);
        if (!parsed || parsed->scheme != "https") throw SkillError::downloadFailed(url);
        platform::HttpRequest request;
        request.method = "GET";
        request.url = url;
        request.timeout = d_.downloadTimeout;
        request.maxResponseBytes = maxPackageBytes;
        platform::HttpResponse response = d_.http.send(request, stop);
        if (response.status != 200) throw SkillError::downloadFailed(url);
        bytes = std::move(response.body);
    }
    if (platform::sha256Hex(bytes) != pinned->sha256)
        throw SkillError::packageRefused(url, manifest.id + " " + manifest.version);
    return bytes;
}

Skill SkillManager::installDownloaded(std::string_view bytes, const SkillManifest& manifest,
                                      DataStore& into) const {
    Skill skill = readPackage(bytes);
    skill.sourceURL = manifest.downloadURL;
    ImportExport::setActive(skill.shortcuts, false);
    return install(std::move(skill), into);
}

void SkillManager::downloadAndInstall(const SkillManifest& manifest, DataStore& into,
                                      platform::BackgroundQueue& worker, platform::MainQueue& main,
                                      std::function<void(std::exception_ptr)> done) const {
    worker.async([this, manifest, &into, &main, done = std::move(done)] {
        std::string bytes;
        try {
            bytes = fetchPackage(manifest);
        } catch (...) {
            main.post([done, failure = std::current_exception()] { done(failure); });
            return;
        }
        main.post([this, manifest, &into, done, bytes = std::move(bytes)] {
            try {
                installDownloaded(bytes, manifest, into);
            } catch (...) {
                done(std::current_exception());
                return;
            }
            done(nullptr);
        });
    });
}

}  // namespace qivra
