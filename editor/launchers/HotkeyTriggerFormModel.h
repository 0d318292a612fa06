#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

#include "editor/Binding.h"
#include "editor/launchers/HotkeyFormValues.h"
#include "editor/shell/HotkeyRecorderModel.h"

namespace qivra::editor {

// The form that edits a hotkey trigger over ten bindings its host owns: the
// first stroke's recorder, the strokes after it (one recorder each, a
// modifier required), the sequence time-out, the hold, release-only and
// auto-repeat. Every row reads and writes the bound values at once; the
// form's own state is only whether "Advanced Options" is open. Duration
// fields read and show the current locale's decimals; text that is not a
// finite number a float can hold leaves the value. Main thread only.
class HotkeyTriggerFormModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(HotkeyRecorderModel* recorder READ recorder CONSTANT)
    Q_PROPERTY(bool hasRecorded READ hasRecorded NOTIFY changed)
    Q_PROPERTY(QString recordedSummary READ recordedSummary NOTIFY changed)
    Q_PROPERTY(bool recorderSpotlight READ recorderSpotlight NOTIFY changed)
    Q_PROPERTY(bool showAdvancedOptions READ showAdvancedOptions WRITE setShowAdvancedOptions NOTIFY
                   changed)
    Q_PROPERTY(bool useSequence READ useSequence WRITE setUseSequence NOTIFY changed)
    // One HotkeyRecorderModel per additional stroke, in order; the first is
    // "Stroke 2".
    Q_PROPERTY(QVariantList strokes READ strokes NOTIFY strokesChanged)
    Q_PROPERTY(bool canRemoveStrokes READ canRemoveStrokes NOTIFY changed)
    Q_PROPERTY(QString sequenceTimeout READ sequenceTimeoutText WRITE setSequenceTimeoutText NOTIFY
                   changed)
    Q_PROPERTY(bool useHoldTrigger READ useHoldTrigger WRITE setUseHoldTrigger NOTIFY changed)
    Q_PROPERTY(QString holdDuration READ holdDurationText WRITE setHoldDurationText NOTIFY changed)
    Q_PROPERTY(bool releaseOnly READ releaseOnly WRITE setReleaseOnly NOTIFY changed)
    Q_PROPERTY(bool repeatEnabled READ repeatEnabled WRITE setRepeatEnabled NOTIFY changed)
    Q_PROPERTY(QString repeatDelay READ repeatDelayText WRITE setRepeatDelayText NOTIFY changed)

public:
    struct Bindings {
        Binding<std::int64_t> keycode;
        Binding<std::uint64_t> modifiers;
        Binding<bool> useSequence;
        Binding<std::vector<HotkeyStroke>> additionalStrokes;
        Binding<double> sequenceTimeout;
        Binding<bool> useHoldTrigger;
        Binding<double> holdDuration;
        Binding<bool> releaseOnly;
        Binding<bool> repeatEnabled;
        Binding<double> repeatDelay;
    };
    // The ten bindings over a host's `values`, which must outlive them.
    static Bindings bind(HotkeyFormValues& values);

    HotkeyTriggerFormModel(Bindings bindings, KeyCodeMap keys, platform::RecorderKeys& recorderKeys,
                           HotkeyRecordingState& recording, AlertModel& alerts,
                           QObject* parent = nullptr);
    ~HotkeyTriggerFormModel() override;

    HotkeyRecorderModel* recorder() { return &recorder_; }
    bool hasRecorded() const;
    // The first stroke's keys, then " (↑)" on release, " (↓)" on press.
    QString recordedSummary() const;
    bool recorderSpotlight() const { return spotlight_; }
    // Set by the host on each of its updates.
    void setRecorderSpotlight(bool on);
    bool showAdvancedOptions() const { return showAdvanced_; }
    void setShowAdvancedOptions(bool open);

    bool useSequence() const { return b_.useSequence.get(); }
    // Ticking with no strokes adds one empty stroke; unticking keeps them.
    void setUseSequence(bool on);
    QVariantList strokes() const;
    HotkeyRecorderModel* strokeRecorder(int index) const;
    bool canRemoveStrokes() const { return b_.additionalStrokes.get().size() >= 2; }
    Q_INVOKABLE void addStroke();
    // Only while two or more strokes remain; other positions do nothing.
    Q_INVOKABLE void removeStroke(int index);

    QString sequenceTimeoutText() const { return formatDuration(b_.sequenceTimeout.get()); }
    void setSequenceTimeoutText(const QString& text);
    bool useHoldTrigger() const { return b_.useHoldTrigger.get(); }
    void setUseHoldTrigger(bool on);
    QString holdDurationText() const { return formatDuration(b_.holdDuration.get()); }
    void setHoldDurationText(const QString& text);
    bool releaseOnly() const { return b_.releaseOnly.get(); }
    void setReleaseOnly(bool on);
    bool repeatEnabled() const { return b_.repeatEnabled.get(); }
    void setRepeatEnabled(bool on);
    QString repeatDelayText() const { return formatDuration(b_.repeatDelay.get()); }
    void setRepeatDelayText(const QString& text);

    // The form left the screen: every recorder stops.
    Q_INVOKABLE void disappeared();
    // The host changed the values itself: redraw.
    void refresh();

Q_SIGNALS:
    void changed();
    void strokesChanged();

private:
    template <class T>
    void write(const Binding<T>& binding, T value);
    void setDuration(const Binding<double>& binding, const QString& text);
    // One recorder per stroke of the list.
    void syncRows();
    HotkeyStroke strokeAt(std::size_t index) const;
    void setStrokeAt(std::size_t index, const std::function<void(HotkeyStroke&)>& edit);

    Bindings b_;
    KeyCodeMap keys_;
    platform::RecorderKeys& recorderKeys_;
    HotkeyRecordingState& recording_;
    AlertModel& alerts_;
    bool spotlight_ = false;
    bool showAdvanced_ = false;
    HotkeyRecorderModel recorder_;
    std::vector<std::unique_ptr<HotkeyRecorderModel>> rows_;
};

}  // namespace qivra::editor
