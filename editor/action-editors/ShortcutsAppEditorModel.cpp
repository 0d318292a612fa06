#include "editor/action-editors/ShortcutsAppEditorModel.h"

#include <QPointer>

#include "platform/time/BackgroundQueue.h"
#include "platform/time/MainQueue.h"
#include "plugins/input-text-scripts/ShortcutsAppPlugin.h"

namespace qivra::editor {

ShortcutsAppEditorModel::ShortcutsAppEditorModel(platform::SystemShortcutsRunner* shortcuts,
                                                 platform::BackgroundQueue* background,
                                                 platform::MainQueue& main, QObject* parent)
    : QObject(parent), shortcuts_(shortcuts), background_(background), main_(main) {}

void ShortcutsAppEditorModel::load() {
    if (!shortcuts_ || !background_) return;
    // A weak reference: the worker may outlive the form.
    QPointer<ShortcutsAppEditorModel> self(this);
    background_->async([shortcuts = shortcuts_, &main = main_, self] {
        const auto listed = shortcuts->list();
        QStringList names;
        if (const auto* output = std::get_if<std::string>(&listed))
            for (const auto& name : plugins::ShortcutsAppPlugin::parseShortcutNames(*output))
                names.append(QString::fromStdString(name));
        main.post([self, names = std::move(names)] {
            // On the main thread, where the model is destroyed: checked there.
            if (!self) return;
            self->names_ = names;
            Q_EMIT self->namesChanged();
        });
    });
}

}  // namespace qivra::editor
