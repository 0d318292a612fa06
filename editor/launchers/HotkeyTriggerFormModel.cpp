#include "editor/launchers/HotkeyTriggerFormModel.h"

namespace qivra::editor {

namespace {
template <class T>
Binding<T> bindField(T& field) {
    return {[&field] { return field; }, [&field](T value) { field = std::move(value); }};
}
}  // namespace

HotkeyTriggerFormModel::Bindings HotkeyTriggerFormModel::bind(HotkeyFormValues& values) {
    return {bindField(values.keycode),         bindField(values.modifiers),
            bindField(values.useSequence),     bindField(values.additionalStrokes),
            bindField(values.sequenceTimeout), bindField(values.useHoldTrigger),
            bindField(values.holdDuration),    bindField(values.releaseOnly),
            bindField(values.repeatEnabled),   bindField(values.repeatDelay)};
}

HotkeyTriggerFormModel::HotkeyTriggerFormModel(Bindings bindings, KeyCodeMap keys,
                                               platform::RecorderKeys& recorderKeys,
                                               HotkeyRecordingState& recording, AlertModel& alerts,
                                               QObject* parent)
    : QObject(parent),
      b_(std::move(bindings)),
      keys_(keys),
      recorderKeys_(recorderKeys),
      recording_(recording),
      alerts_(alerts),
      recorder_({{b_.keycode.get, [this](std::int64_t value) { write(b_.keycode, value); }},
                 {b_.modifiers.get, [this](std::uint64_t value) { write(b_.modifiers, value); }}},
                true, keys, recorderKeys, recording, alerts) {
    syncRows();
}

HotkeyTriggerFormModel::~HotkeyTriggerFormModel() {
    disappeared();
}

template <class T>
void HotkeyTriggerFormModel::write(const Binding<T>& binding, T value) {
    binding.set(std::move(value));
    Q_EMIT changed();
}

bool HotkeyTriggerFormModel::hasRecorded() const {
    return b_.keycode.get() != 0 || b_.modifiers.get() != 0;
}

QString HotkeyTriggerFormModel::recordedSummary() const {
    if (!hasRecorded()) return {};
    return QString::fromStdString(keys_.displayString(b_.keycode.get(), b_.modifiers.get())) +
           (b_.releaseOnly.get() ? QStringLiteral(" (↑)") : QStringLiteral(" (↓)"));
}

void HotkeyTriggerFormModel::setRecorderSpotlight(bool on) {
    if (on == spotlight_) return;
    spotlight_ = on;
    Q_EMIT changed();
}

void HotkeyTriggerFormModel::setShowAdvancedOptions(bool open) {
    if (open == showAdvanced_) return;
    showAdvanced_ = open;
    Q_EMIT changed();
}

void HotkeyTriggerFormModel::setUseSequence(bool on) {
    if (on && b_.additionalStrokes.get().empty()) b_.additionalStrokes.set({HotkeyStroke{}});
    write(b_.useSequence, on);
    syncRows();
}

QVariantList HotkeyTriggerFormModel::strokes() const {
    QVariantList list;
    for (const auto& row : rows_)
        list.append(QVariant::fromValue(static_cast<QObject*>(row.get())));
    return list;
}

HotkeyRecorderModel* HotkeyTriggerFormModel::strokeRecorder(int index) const {
    return index >= 0 && index < static_cast<int>(rows_.size()) ? rows_[index].get() : nullptr;
}

void HotkeyTriggerFormModel::addStroke() {
    auto list = b_.additionalStrokes.get();
    list.push_back({});
    write(b_.additionalStrokes, std::move(list));
    syncRows();
}

void HotkeyTriggerFormModel::removeStroke(int index) {
    auto list = b_.additionalStrokes.get();
    if (list.size() < 2 || index < 0 || index >= static_cast<int>(list.size())) return;
    list.erase(list.begin() + index);
    // The rows after it move up: each row reads its position again.
    for (const auto& row : rows_)
        row->disappeared();
    write(b_.additionalStrokes, std::move(list));
    syncRows();
    for (const auto& row : rows_)
        row->refresh();
}

HotkeyStroke HotkeyTriggerFormModel::strokeAt(std::size_t index) const {
    const auto list = b_.additionalStrokes.get();
    return index < list.size() ? list[index] : HotkeyStroke{};
}

void HotkeyTriggerFormModel::setStrokeAt(std::size_t index,
                                         const std::function<void(HotkeyStroke&)>& edit) {
    auto list = b_.additionalStrokes.get();
    // A position the list no longer has: the write is dropped.
    if (index >= list.size()) return;
    edit(list[index]);
    write(b_.additionalStrokes, std::move(list));
}

void HotkeyTriggerFormModel::syncRows() {
    const std::size_t count = b_.additionalStrokes.get().size();
    if (count == rows_.size()) return;
    while (rows_.size() > count) {
        rows_.back()->disappeared();
        // QML may still hold the row until it reads the new list.
        rows_.back().release()->deleteLater();
        rows_.pop_back();
    }
    while (rows_.size() < count) {
        const std::size_t at = rows_.size();
        rows_.push_back(std::make_unique<HotkeyRecorderModel>(
            HotkeyRecorderModel::Bindings{
                {[this, at] { return strokeAt(at).keycode; },
                 [this, at](std::int64_t value) {
                     setStrokeAt(at, [value](HotkeyStroke& stroke) { stroke.keycode = value; });
                 }},
                {[this, at] { return strokeAt(at).modifiers; },
                 [this, at](std::uint64_t value) {
                     setStrokeAt(at, [value](HotkeyStroke& stroke) { stroke.modifiers = value; });
                 }}},
            true, keys_, recorderKeys_, recording_, alerts_));
    }
    Q_EMIT strokesChanged();
}

void HotkeyTriggerFormModel::setDuration(const Binding<double>& binding, const QString& text) {
    if (const auto value = parseDuration(text)) write(binding, *value);
}

void HotkeyTriggerFormModel::setSequenceTimeoutText(const QString& text) {
    setDuration(b_.sequenceTimeout, text);
}

void HotkeyTriggerFormModel::setUseHoldTrigger(bool on) {
    write(b_.useHoldTrigger, on);
}

void HotkeyTriggerFormModel::setHoldDurationText(const QString& text) {
    setDuration(b_.holdDuration, text);
}

void HotkeyTriggerFormModel::setReleaseOnly(bool on) {
    write(b_.releaseOnly, on);
}

void HotkeyTriggerFormModel::setRepeatEnabled(bool on) {
    write(b_.repeatEnabled, on);
}

void HotkeyTriggerFormModel::setRepeatDelayText(const QString& text) {
    setDuration(b_.repeatDelay, text);
}

void HotkeyTriggerFormModel::disappeared() {
    recorder_.disappeared();
    for (const auto& row : rows_)
        row->disappeared();
}

void HotkeyTriggerFormModel::refresh() {
    syncRows();
    recorder_.refresh();
    for (const auto& row : rows_)
        row->refresh();
    Q_EMIT changed();
}

}  // namespace qivra::editor
