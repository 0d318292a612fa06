#include "engine/ProductControlObserver.h"

#include "engine/QVEngine.h"
#include "plugins/input-text-scripts/QivraPlugin.h"

namespace qivra {

namespace {

void call(const std::function<void()>& request) {
    if (request) request();
}

}  // namespace

ProductControlObserver::ProductControlObserver(WindowRequests requests,
                                               platform::NotificationCenter& center)
    : requests_(std::move(requests)),
      center_(center),
      registration_(center.observe(plugins::QivraPlugin::notificationName,
                                   [this](const platform::UserInfo& info) { receive(info); })) {}

void ProductControlObserver::receive(const platform::UserInfo& info) {
    const auto action = platform::textValue(info, "action");
    if (!action) return;
    const std::string& command = *action;
    if (command == "openEditor") {
        call(requests_.showEditor);
    } else if (command == "openPreferences") {
        call(requests_.openPreferences);
    } else if (command == "quit") {
        call(requests_.quit);
    } else if (command == "showReport") {
        center_.post(openEditorRequested, {{"auxSection", "log"}});
        call(requests_.showEditor);
    } else if (auto engine = QVEngine::shared()) {
        engine->handleQivraControl(command, platform::textValue(info, "shortcutName"));
    }
}

}  // namespace qivra
