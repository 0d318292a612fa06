#include "platform/sim/SimFilePanels.h"

namespace qivra::platform {

void SimFilePanels::present(FilePanelRequest request, Completion done) {
    requests_.push_back(std::move(request));
    open_.push_back(std::move(done));
}

bool SimFilePanels::choose(std::filesystem::path path) {
    return answer(std::move(path));
}

bool SimFilePanels::cancel() {
    return answer(std::nullopt);
}

bool SimFilePanels::answer(std::optional<std::filesystem::path> path) {
    if (open_.empty()) return false;
    auto done = std::move(open_.front());
    open_.pop_front();
    if (done) done(std::move(path));
    return true;
}

}  // namespace qivra::platform
