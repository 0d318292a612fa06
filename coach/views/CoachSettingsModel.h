#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "coach/core/CoachSettingsStore.h"
#include "coach/views/OnDeviceStatusPanelModel.h"

namespace tovira {

// The coach settings form's state over the shared settings store: provider
// rows, the selected provider's details, the model control, the key field
// and the response style.
//
// The key is write-only: the field starts empty and is never filled from
// the store, so revealing it shows only what was typed now. An empty field
// means "no change" to every commit (Save Key, a provider switch, leaving);
// only Clear deletes a saved key. No text of this model ever holds the key.
// The store reads the keys as it can: until the selected provider's key is
// read the placeholder says so, and another provider's row is marked once
// the keyring said it holds a key.
//
// Main thread only; `settings` and `onDevice` outlive the model.
class CoachSettingsModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList providerRows READ providerRows NOTIFY changed)
    Q_PROPERTY(int providerIndex READ providerIndex NOTIFY changed)
    // "apple", "cloud" (openai, anthropic, gemini), "local" or "custom".
    Q_PROPERTY(QString detailsKind READ detailsKind NOTIFY changed)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY changed)
    Q_PROPERTY(QString keyCaption READ keyCaption NOTIFY changed)
    Q_PROPERTY(QString endpointTitle READ endpointTitle NOTIFY changed)
    Q_PROPERTY(QString endpointPlaceholder READ endpointPlaceholder NOTIFY changed)
    Q_PROPERTY(QString endpointCaption READ endpointCaption NOTIFY changed)
    Q_PROPERTY(QString endpoint READ endpoint WRITE setEndpoint NOTIFY changed)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY changed)
    Q_PROPERTY(QStringList presetLabels READ presetLabels NOTIFY changed)
    Q_PROPERTY(int presetIndex READ presetIndex NOTIFY changed)
    Q_PROPERTY(bool useCustomModel READ useCustomModel NOTIFY changed)
    Q_PROPERTY(QString modelFieldLabel READ modelFieldLabel NOTIFY changed)
    Q_PROPERTY(QString draftKey READ draftKey WRITE setDraftKey NOTIFY draftKeyChanged)
    Q_PROPERTY(bool showKey READ showKey WRITE setShowKey NOTIFY draftKeyChanged)
    Q_PROPERTY(QString keyPlaceholder READ keyPlaceholder NOTIFY changed)
    Q_PROPERTY(bool hasSavedKey READ hasSavedKey NOTIFY changed)
    // Why the keyring failed the key, or "".
    Q_PROPERTY(QString keyMessage READ keyMessage NOTIFY changed)
    Q_PROPERTY(double temperature READ temperature WRITE setTemperature NOTIFY changed)
    Q_PROPERTY(QString temperatureText READ temperatureText NOTIFY changed)
    Q_PROPERTY(int maxTokens READ maxTokens WRITE setMaxTokens NOTIFY changed)
    // The on-device provider's panel, checked as the form shows and when
    // that provider is picked.
    Q_PROPERTY(OnDeviceStatusPanelModel* onDeviceStatus READ onDeviceStatus CONSTANT)

public:
    static constexpr const char* keySavedMark = "  \u00b7  key saved";

    CoachSettingsModel(CoachSettingsStore& settings, OnDeviceModelRuntime& onDevice,
                       QObject* parent = nullptr);
    ~CoachSettingsModel() override;

    // The provider menu's text for `provider`: its menu label, marked
    // "key saved" only for another keyed provider whose key is stored.
    QString providerRowLabel(CoachConfig::Provider provider) const;
    QStringList providerRows() const;
    int providerIndex() const;
    QString detailsKind() const;
    QString sectionTitle() const;
    QString keyCaption() const;
    QString endpointTitle() const;
    QString endpointPlaceholder() const;
    QString endpointCaption() const;
    QString endpoint() const { return QString::fromStdString(settings_.customEndpoint()); }
    void setEndpoint(const QString& endpoint);
    QString model() const { return QString::fromStdString(settings_.model()); }
    void setModel(const QString& model);
    QStringList presetLabels() const;
    // The preset row of the store's model, or -1 (a model not among them).
    int presetIndex() const;
    bool useCustomModel() const { return useCustomModel_; }
    QString modelFieldLabel() const;
    QString draftKey() const { return draftKey_; }
    void setDraftKey(const QString& key);
    bool showKey() const { return showKey_; }
    void setShowKey(bool shown);
    QString keyPlaceholder() const;
    bool hasSavedKey() const { return settings_.hasSavedKey(settings_.provider()); }
    QString keyMessage() const { return QString::fromStdString(settings_.keyMessage()); }
    double temperature() const { return settings_.temperature(); }
    // 0 to 1.2 in steps of 0.1.
    void setTemperature(double temperature);
    QString temperatureText() const;
    int maxTokens() const { return settings_.maxTokens(); }
    // 256 to 8192 in steps of 256.
    void setMaxTokens(int maxTokens);
    OnDeviceStatusPanelModel* onDeviceStatus() { return &onDeviceStatus_; }

    // Stores a typed key for the selected provider and empties the field;
    // a blank field, or the key already stored, changes nothing.
    Q_INVOKABLE void commitDraftKey();
    // The provider picker: commits the typed key for the provider being
    // left, switches, empties the field and returns to the presets.
    Q_INVOKABLE void chooseProvider(int row);
    // The form came on screen: an empty field, the free model field for a
    // model that is not a preset, and the key read again if that failed.
    Q_INVOKABLE void loadFromStore();
    Q_INVOKABLE void saveKey() { commitDraftKey(); }
    // The only way to delete a saved key.
    Q_INVOKABLE void clearKey();
    Q_INVOKABLE void useCustomModelID();
    Q_INVOKABLE void usePresets();
    Q_INVOKABLE void pickPreset(int row);
    // The form left the screen.
    Q_INVOKABLE void left() { commitDraftKey(); }

Q_SIGNALS:
    void changed();
    void draftKeyChanged();

private:
    CoachSettingsStore& settings_;
    OnDeviceStatusPanelModel onDeviceStatus_;
    QString draftKey_;
    bool showKey_ = false;
    bool useCustomModel_ = false;
    int observer_;
};

}  // namespace tovira
