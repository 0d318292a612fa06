#include "platform/sim/SimFilePanels.h"

namespace qivra::platform {

void SimFilePanels::presentForPaths(FilePanelRequest request, MultipleCompletion done) {
    requests_.push_back(std::move(request));
    open_.push_back(std::move(done));
}

bool SimFilePanels::choose(std::filesystem::path path) {
    return answer({std::move(path)});
}

bool SimFilePanels::chooseAll(std::vector<std::filesystem::path> paths) {
    return answer(std::move(paths));
}

bool SimFilePanels::cancel() {
    return answer({});
}

bool SimFilePanels::answer(std::vector<std::filesystem::path> paths) {
    if (open_.empty()) return false;
    auto done = std::move(open_.front());
    open_.pop_front();
    if (done) done(std::move(paths));
    return true;
}

}  // namespace qivra::platform
