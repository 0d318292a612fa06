#include "editor/shell/BundleExport.h"

#include <exception>
#include <memory>

#include "platform/files/AtomicFile.h"

namespace qivra::editor {

void exportBundle(platform::FilePanels& panels, platform::EventLoop& queue, BundleExport job) {
    platform::FilePanelRequest request;
    request.kind = platform::FilePanelKind::SaveFile;
    request.title = job.title;
    request.nameFilters = {"Qivra export (*.qvex)", "All files (*)"};
    request.suggestedName = job.suggestedName;
    panels.present(std::move(request), [&queue, job = std::move(job)](
                                           std::optional<std::filesystem::path> chosen) {
        if (!chosen) return;
        std::optional<std::string> bytes;
        try {
            bytes = job.encode();
        } catch (const std::exception& error) {
            job.failed(error.what());
            return;
        }
        if (!bytes) return;
        // Writing waits for the disk: never on the main thread.
        queue.async([&queue, failed = job.failed, file = *chosen, bytes = std::move(*bytes)] {
            try {
                platform::writeFileAtomically(file, bytes);
            } catch (const std::exception& error) {
                queue.post([failed, reason = std::string(error.what())] { failed(reason); });
            }
        });
    });
}

}  // namespace qivra::editor
