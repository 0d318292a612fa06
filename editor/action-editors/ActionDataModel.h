#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>

#include "editor/action-editors/FormRules.h"
#include "editor/action-editors/ParameterBindings.h"
#include "editor/action-editors/SuggestedNameFollower.h"
#include "engine/QVEngine.h"

namespace qivra::editor {

// The command a form edits: one Action of the engine's store, found by its
// identifier at every read. Every write is an edit of the store in place
// (no save; the command sheet saves); after each change of the parameters
// the command's name follows them (SuggestedNameFollower). QML binds to the
// readers with `revision` in the binding, so they re-read after every
// change of the store. Holds the engine weakly: without it reads give the
// defaults and writes do nothing. Main thread only.
class ActionDataModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY dataChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY dataChanged)
    Q_PROPERTY(QString name READ name NOTIFY dataChanged)
    Q_PROPERTY(QString pluginClass READ pluginClass NOTIFY dataChanged)
    // The form for the command's class (EditorHost); it changes only with the
    // class, so that a form's own write on showing reloads no form.
    Q_PROPERTY(QString formName READ formName NOTIFY formNameChanged)
    // The key form's recorder over "keycode", "modifiers" and "hasKey" (no
    // modifier required); null without the recorder's seams.
    Q_PROPERTY(QObject* keyRecorder READ keyRecorder CONSTANT)
    // The mouse form's MouseEditorModel (its picker needs the overlay seam).
    Q_PROPERTY(QObject* mouseEditor READ mouseEditor CONSTANT)
    // The plain parameter form's GenericDataEditorModel.
    Q_PROPERTY(QObject* genericEditor READ genericEditor CONSTANT)

public:
    // `seams` are what some forms read while shown (FormRules).
    ActionDataModel(std::weak_ptr<QVEngine> engine, EntityID actionID, platform::MainQueue& queue,
                    FormSeams seams = {}, QObject* parent = nullptr);
    ~ActionDataModel() override;

    EntityID actionID() const { return actionID_; }
    // The command's parameter map, and the whole command.
    DataBinding dataBinding();
    ActionBinding actionBinding();

    int revision() const { return revision_; }
    bool exists() const;
    QString name() const;
    QString pluginClass() const;
    QString formName() const;
    QObject* keyRecorder();
    QObject* mouseEditor();
    QObject* genericEditor();

    Q_INVOKABLE QString stringValue(const QString& key, const QString& fallback) const;
    Q_INVOKABLE qint64 intValue(const QString& key, qint64 fallback) const;
    Q_INVOKABLE double doubleValue(const QString& key, double fallback) const;
    Q_INVOKABLE bool boolValue(const QString& key, bool fallback) const;
    Q_INVOKABLE void setString(const QString& key, const QString& value);
    Q_INVOKABLE void setInt(const QString& key, qint64 value);
    Q_INVOKABLE void setDouble(const QString& key, double value);
    Q_INVOKABLE void setBool(const QString& key, bool value);
    // A "Command:" picker's choice: "actionType" and "subAction" together.
    Q_INVOKABLE void setCommand(qint64 code, const QString& subActionName);
    Q_INVOKABLE qint64 actionTypeValue() const;
    // Asks the engine for its debounced save.
    Q_INVOKABLE void schedulePersistChanges();
    // The form is shown: its normalisation runs now (one write at most);
    // renaming starts with the next turn of the main queue.
    Q_INVOKABLE void formAppeared();

    // What the command's form shows (FormView as a map: rows, options
    // [{value, text, divider}], picked (-1: none), help, note, fieldKeys);
    // bind with `revision`. Empty for a form without rules.
    Q_INVOKABLE QVariantMap formView() const;
    FormView view() const;
    // The user picks `value` in the form's picker.
    Q_INVOKABLE void pick(qint64 value);
    // A number field's text in the user's locale: written under `key` (as a
    // double, or a whole number with `whole`) when it reads as one; text
    // that does not read writes nothing. True when written.
    Q_INVOKABLE bool setNumberText(const QString& key, const QString& text, bool whole);
    // A number in the user's locale, for a field.
    Q_INVOKABLE QString numberText(const QString& key, double fallback, bool whole) const;
    // The key form's modifier checkboxes.
    Q_INVOKABLE bool hasModifier(qulonglong mask) const;
    Q_INVOKABLE void setModifier(qulonglong mask, bool on);
    // The application form's rows: the target row also stores the name.
    Q_INVOKABLE void setApplication(const QString& path, bool target);
    // The pause form's number fields: the plugin's reading, and typed text
    // stored as a double (0 for text that is no number).
    Q_INVOKABLE QString pauseNumberText(const QString& key, double fallback) const;
    Q_INVOKABLE void setPauseNumber(const QString& key, const QString& text);
    // The document form's "Open with:" row: the entry's path, then its name.
    Q_INVOKABLE void setOpenWith(const QString& path, const QString& name);
    // The language-model form's temperature slider.
    Q_INVOKABLE void setTemperature(double value);
    // A write-only field over the string entry `key` (SecretFieldModel), as
    // it stands now (one for each showing of a form); a child of this model.
    Q_INVOKABLE QObject* secretField(const QString& key);
    // The language-model form's key field over "apiKey": a committed key
    // goes into the keyring for the command's provider and "apiKey" gets
    // the marker. A child of this model, one for each showing.
    Q_INVOKABLE QObject* aiKeyField();
    // The Shortcuts form's names (ShortcutsAppEditorModel), listed anew;
    // one for each showing, a child of this model.
    Q_INVOKABLE QObject* shortcutNames();
    // The date format the typing and clipboard forms show.
    Q_INVOKABLE QString dateFormatForEditing() const;

Q_SIGNALS:
    void dataChanged();
    void formNameChanged();

private:
    std::optional<Action> current() const;
    // Calls `read` with the stored command, read in place (a command's
    // parameters can be large: a mouse command of a thousand movements), or
    // with null when it or the engine is gone.
    template <class Read>
    auto reading(Read read) const;
    ActionData data() const;
    void writeData(ActionData data);

    // The rules of the command's form; null without a command or rules.
    static const FormRules* rulesOf(const Action* action);

    std::weak_ptr<QVEngine> engine_;
    EntityID actionID_;
    platform::MainQueue& queue_;
    FormSeams seams_;
    std::unique_ptr<QObject> keyRecorder_;
    std::unique_ptr<QObject> mouseEditor_;
    std::unique_ptr<QObject> genericEditor_;
    SuggestedNameFollower follower_;
    Signal<DataStore>::SubscriptionId subscription_ = 0;
    int revision_ = 0;
    QString formName_;
};

}  // namespace qivra::editor
