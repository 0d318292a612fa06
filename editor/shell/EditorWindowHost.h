#pragma once

#include <functional>
#include <memory>

#include "editor/shell/QuickWindowHost.h"

namespace qivra::editor {

class EditorViewModel;

// The one editor window of the application, with the life of every
// QuickWindowHost. Main thread only.
class EditorWindowHost final : public QuickWindowHost {
    Q_OBJECT

public:
    using ViewModelFactory = std::function<std::unique_ptr<EditorViewModel>()>;

    EditorWindowHost(platform::QmlEngineSource qml, QObject* filePanels,
                     ViewModelFactory makeViewModel, QObject* parent = nullptr);

    // The AI Coach area's workspace model, made with each window and kept
    // as long as it; none: the area says it is not available.
    std::function<std::unique_ptr<QObject>()> makeCoachWorkspace;

    EditorViewModel* viewModel() const;

private:
    std::unique_ptr<QObject> makeViewModel() override;
    QQmlContext* makeContext(QQmlEngine& engine, QObject& viewModel) override;
    void aboutToMake(QObject& viewModel) override;

    ViewModelFactory makeViewModel_;
};

}  // namespace qivra::editor
