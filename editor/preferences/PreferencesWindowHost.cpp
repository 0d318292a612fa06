#include "editor/preferences/PreferencesWindowHost.h"

#include "editor/preferences/PreferencesViewModel.h"

namespace qivra::editor {

PreferencesWindowHost::PreferencesWindowHost(platform::QmlEngineSource qml, QObject* filePanels,
                                             ViewModelFactory makeViewModel, QObject* parent)
    : QuickWindowHost(qml, filePanels,
                      {QUrl(QStringLiteral("qrc:/Qivra/Editor/PreferencesWindow.qml")),
                       QStringLiteral("prefs"), "The Preferences window"},
                      parent),
      makeViewModel_(std::move(makeViewModel)) {}

PreferencesViewModel* PreferencesWindowHost::viewModel() const {
    return static_cast<PreferencesViewModel*>(viewModelObject());
}

std::unique_ptr<QObject> PreferencesWindowHost::makeViewModel() {
    return makeViewModel_();
}

}  // namespace qivra::editor
