#include "engine/sharing/SkillManager.h"
#include "platform/hash/Sha256.h"
#include "platform/net/Url.h"

namespace qivra {

std::string SkillManager::fetchPackage(const SkillManifest& manifest, std::stop_token stop) const {
    const std::string& url = manifest.downloadURL;
    const auto parsed = platform::parseHttpUrl(url);
    if (!parsed || parsed->scheme != "https") throw SkillError::downloadFailed(url);
    const SkillCatalogueEntry* pinned = d_.catalogue.find(manifest);
    if (pinned == nullptr) throw SkillError::downloadFailed(url);

    platform::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.timeout = d_.downloadTimeout;
    request.maxResponseBytes = maxPackageBytes;
    platform::HttpResponse response = d_.http.send(request, stop);
    if (response.status != 200) throw SkillError::downloadFailed(url);
    if (platform::sha256Hex(response.body) != pinned->sha256) throw SkillError::downloadFailed(url);
    return std::move(response.body);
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
