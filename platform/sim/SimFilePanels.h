#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/panels/FilePanels.h"

namespace qivra::platform {

// Panels a test scripts: every request is recorded and stays open until the
// test answers it, oldest first. Main thread only.
class SimFilePanels final : public FilePanels {
public:
    void presentForPaths(FilePanelRequest request, MultipleCompletion done) override;

    // Every request presented so far, answered or not.
    const std::vector<FilePanelRequest>& requests() const { return requests_; }
    std::size_t openPanels() const { return open_.size(); }
    // Chooses `path` in the oldest open panel; false when none is open.
    bool choose(std::filesystem::path path);
    // Chooses all of `paths` in the oldest open panel.
    bool chooseAll(std::vector<std::filesystem::path> paths);
    // Cancels the oldest open panel; false when none is open.
    bool cancel();

private:
    bool answer(std::vector<std::filesystem::path> paths);

    std::vector<FilePanelRequest> requests_;
    std::deque<MultipleCompletion> open_;
};

}  // namespace qivra::platform
