#pragma once

#include <functional>
#include <memory>

#include "editor/shell/QuickWindowHost.h"

namespace qivra::editor {

class PreferencesViewModel;

// The one Preferences window of the application (the stored route says
// which pane it shows), with the life of every QuickWindowHost. Main
// thread only.
class PreferencesWindowHost final : public QuickWindowHost {
    Q_OBJECT

public:
    using ViewModelFactory = std::function<std::unique_ptr<PreferencesViewModel>()>;

    PreferencesWindowHost(platform::QmlEngineSource qml, QObject* filePanels,
                          ViewModelFactory makeViewModel, QObject* parent = nullptr);

    PreferencesViewModel* viewModel() const;

private:
    std::unique_ptr<QObject> makeViewModel() override;

    ViewModelFactory makeViewModel_;
};

}  // namespace qivra::editor
