#pragma once

#include <QObject>
#include <QStringList>

namespace qivra::platform {
class BackgroundQueue;
class MainQueue;
class SystemShortcutsRunner;
}  // namespace qivra::platform

namespace qivra::editor {

// The names of the Shortcuts form's picker: load() lists them on a
// background worker (the program may block) and hands them back on the main
// queue, where every result that arrives replaces the names, so the last to
// arrive wins. The worker holds only a weak reference: a result arriving
// after the model went is dropped. Without a program (Linux) or a worker the
// list stays empty. Main thread only.
class ShortcutsAppEditorModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)

public:
    ShortcutsAppEditorModel(platform::SystemShortcutsRunner* shortcuts,
                            platform::BackgroundQueue* background, platform::MainQueue& main,
                            QObject* parent = nullptr);

    QStringList names() const { return names_; }
    Q_INVOKABLE void load();

Q_SIGNALS:
    void namesChanged();

private:
    platform::SystemShortcutsRunner* shortcuts_;
    platform::BackgroundQueue* background_;
    platform::MainQueue& main_;
    QStringList names_;
};

}  // namespace qivra::editor
