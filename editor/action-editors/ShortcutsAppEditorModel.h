#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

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
// list stays empty. The picker offers "Choose a shortcut…" (value 0, the
// empty name) and then the names (value i + 1); with no names it offers
// nothing and only the name field shows. Main thread only.
class ShortcutsAppEditorModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names NOTIFY namesChanged)
    // The picker's [{value, text, divider}].
    Q_PROPERTY(QVariantList options READ options NOTIFY namesChanged)
    Q_PROPERTY(QString fieldPlaceholder READ fieldPlaceholder NOTIFY namesChanged)

public:
    ShortcutsAppEditorModel(platform::SystemShortcutsRunner* shortcuts,
                            platform::BackgroundQueue* background, platform::MainQueue& main,
                            QObject* parent = nullptr);

    QStringList names() const { return names_; }
    QVariantList options() const;
    QString fieldPlaceholder() const;
    Q_INVOKABLE void load();
    // The option showing the stored name `stored`: -1 (none) for a name not
    // listed, which then shows only in the field.
    Q_INVOKABLE int selection(const QString& stored) const;
    // The name the option `value` stores.
    Q_INVOKABLE QString nameFor(int value) const;

Q_SIGNALS:
    void namesChanged();

private:
    platform::SystemShortcutsRunner* shortcuts_;
    platform::BackgroundQueue* background_;
    platform::MainQueue& main_;
    QStringList names_;
};

}  // namespace qivra::editor
