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
    void present(FilePanelRequest request, Completion done) override;

    // Every request presented so far, answered or not.
    const std::vector<FilePanelRequest>& requests() const { return requests_; }
    std::size_t openPanels() const { return open_.size(); }
    // Chooses `path` in the oldest open panel; false when none is open.
    bool choose(std::filesystem::path path);
    // Cancels the oldest open panel; false when none is open.
    bool cancel();

private:
    bool answer(std::optional<std::filesystem::path> path);

    std::vector<FilePanelRequest> requests_;
    std::deque<Completion> open_;
};

}  // namespace qivra::platform
