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

QVariantList ShortcutsAppEditorModel::options() const {
    if (names_.isEmpty()) return {};
    const auto option = [](int value, const QString& text) {
        return QVariantMap{{QStringLiteral("value"), value},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("divider"), false}};
    };
    QVariantList options{option(0, tr("Choose a shortcut…"))};
    for (int i = 0; i < names_.size(); ++i)
        options.append(option(i + 1, names_[i]));
    return options;
}

QString ShortcutsAppEditorModel::fieldPlaceholder() const {
    return names_.isEmpty() ? tr("Shortcut name") : tr("Or type the name");
}

int ShortcutsAppEditorModel::selection(const QString& stored) const {
    if (stored.isEmpty()) return 0;
    const auto index = names_.indexOf(stored);
    return index < 0 ? -1 : static_cast<int>(index) + 1;
}

QString ShortcutsAppEditorModel::nameFor(int value) const {
    return value >= 1 && value <= names_.size() ? names_[value - 1] : QString();
}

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
