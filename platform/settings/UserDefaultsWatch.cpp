#include "platform/settings/UserDefaultsWatch.h"

namespace qivra::platform {

UserDefaultsWatch::UserDefaultsWatch(UserDefaults& defaults, MainQueue& main,
                                     std::set<std::string> keys, Changed changed)
    : defaults_(defaults), changed_(std::make_shared<Changed>(std::move(changed))) {
    std::weak_ptr<Changed> weak = changed_;
    token_ =
        defaults_.addKeyObserver([weak, &main, keys = std::move(keys)](const std::string& key) {
            if (!keys.contains(key)) return;
            if (main.isMainThread()) {
                if (const auto changed = weak.lock()) (*changed)(key);
                return;
            }
            main.post([weak, key] {
                if (const auto changed = weak.lock()) (*changed)(key);
            });
        });
}

UserDefaultsWatch::~UserDefaultsWatch() {
    defaults_.removeKeyObserver(token_);
    changed_.reset();
}

}  // namespace qivra::platform
