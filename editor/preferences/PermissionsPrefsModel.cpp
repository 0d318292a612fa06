#include "editor/preferences/PermissionsPrefsModel.h"

#include <QVariantMap>
#include <algorithm>

namespace qivra::editor {

namespace {

struct RowText {
    const char* title;
    const char* description;
    // The button while not granted, else nullptr.
    const char* action;
    // The line shown instead of a button, else nullptr (the probe's own).
    const char* remedy;
};

constexpr std::array<RowText, PermissionsPrefsModel::rowCount> rowTexts{{
    {"Accessibility", "Reading and working other applications' controls (AT-SPI)",
     "Turn On Accessibility", nullptr},
    {"Screen Capture",
     "Screenshots: any X11 program may read the screen; Wayland does not allow it", nullptr,
     "Needs an X11 session"},
    {"Microphone", "Speech input from the sound server's (PulseAudio) source",
     "Open Sound Settings", nullptr},
    {"Speech Recognition", "On-device voice commands", nullptr, nullptr},
    {"Secret Service", "Keeps API keys and passwords in the desktop keyring", nullptr,
     "Start or unlock the desktop keyring (gnome-keyring or KWallet)."},
}};

}  // namespace

PermissionsPrefsModel::PermissionsPrefsModel(Dependencies dependencies, AlertModel& alerts,
                                             QObject* parent)
    : QObject(parent), d_(std::move(dependencies)), alerts_(alerts) {}

PermissionsPrefsModel::~PermissionsPrefsModel() {
    if (roundTimeout_) d_.loop.cancel(*roundTimeout_);
}

void PermissionsPrefsModel::appeared() {
    refresh();
}

void PermissionsPrefsModel::disappeared() {
    if (requesting_) endSequence();
}

void PermissionsPrefsModel::refresh() {
    probe();
}

void PermissionsPrefsModel::probe(Then then) {
    if (then) afterRound_.push_back(std::move(then));
    // A round under way gives way to this one, and hands on what waits for it.
    if (roundTimeout_) d_.loop.cancel(*roundTimeout_);
    const auto round = ++round_;
    answered_ = {};
    unanswered_ = rowCount;
    const std::weak_ptr<bool> alive = alive_;
    for (std::size_t row = 0; row < rowCount; ++row) {
        auto& running = (*running_)[row];
        // Still under way from an earlier round: its answer serves this one.
        if (running) continue;
        running = true;
        d_.loop.async(
            [this, alive, row, running = running_, probe = d_.probes[row], &loop = d_.loop] {
                auto reading = probe ? probe() : PermissionReading{};
                loop.post([this, alive, row, running, reading = std::move(reading)]() mutable {
                    (*running)[row] = false;
                    if (alive.lock()) take(row, std::move(reading));
                });
            });
    }
    roundTimeout_ = d_.loop.postAfter(probeTimeout, [this, alive, round] {
        if (!alive.lock() || round != round_) return;
        roundTimeout_.reset();
        // The silent ones are not granted.
        for (std::size_t row = 0; row < rowCount; ++row)
            if (!answered_[row]) readings_[row] = {};
        finishRound();
    });
}

void PermissionsPrefsModel::take(std::size_t row, PermissionReading reading) {
    // A finished round counts every row as answered.
    if (answered_[row]) return;
    answered_[row] = true;
    readings_[row] = std::move(reading);
    if (--unanswered_ == 0) {
        if (roundTimeout_) d_.loop.cancel(*roundTimeout_);
        roundTimeout_.reset();
        finishRound();
    }
}

void PermissionsPrefsModel::finishRound() {
    answered_.fill(true);
    unanswered_ = 0;
    ++roundsCompleted_;
    Q_EMIT changed();
    auto waiting = std::move(afterRound_);
    afterRound_.clear();
    for (auto& then : waiting)
        then();
}

PermissionsPrefsModel::Then PermissionsPrefsModel::step(
    std::uint64_t sequence, std::function<void(PermissionsPrefsModel&)> body) {
    return [weak = std::weak_ptr<bool>(alive_), this, sequence, body = std::move(body)] {
        if (weak.lock() && requesting_ && sequence == sequence_) body(*this);
    };
}

void PermissionsPrefsModel::requestPermissions() {
    if (requesting_) return;
    requesting_ = true;
    const auto sequence = ++sequence_;
    Q_EMIT changed();
    probe(step(sequence, [sequence](PermissionsPrefsModel& self) {
        // What the first reading found decides which requests are made.
        const bool screenMissing = !self.granted(Row::screenCapture);
        const bool accessibilityMissing = !self.granted(Row::accessibility);
        if (screenMissing && self.d_.requestScreenCapture) self.d_.requestScreenCapture();
        auto afterSpeech = self.step(sequence, [sequence, accessibilityMissing](auto& model) {
            if (accessibilityMissing && model.d_.requestAccessibility)
                model.d_.requestAccessibility();
            model.pass(sequence, 1);
        });
        if (self.d_.ensureListeningPermissions)
            self.d_.ensureListeningPermissions(std::move(afterSpeech));
        else
            afterSpeech();
    }));
}

void PermissionsPrefsModel::pass(std::uint64_t sequence, int number) {
    probe(step(sequence, [sequence, number](PermissionsPrefsModel& self) {
        if (self.allGranted()) {
            self.endSequence();
            return;
        }
        self.d_.loop.postAfter(requestInterval,
                               self.step(sequence, [sequence, number](auto& model) {
                                   if (number >= requestPasses)
                                       model.endSequence();
                                   else
                                       model.pass(sequence, number + 1);
                               }));
    }));
}

void PermissionsPrefsModel::endSequence() {
    requesting_ = false;
    ++sequence_;
    Q_EMIT changed();
}

void PermissionsPrefsModel::act(int row) {
    if (row < 0 || row >= static_cast<int>(rowCount)) return;
    if (readings_[static_cast<std::size_t>(row)].granted) return;
    switch (static_cast<Row>(row)) {
        case Row::accessibility:
            if (d_.requestAccessibility) d_.requestAccessibility();
            return;
        case Row::microphone:
            if (const auto reason = d_.helper.openPrivacySettings("Privacy_Microphone"))
                alerts_.show(
                    {"Cannot Open Settings", *reason, {"OK"}, platform::AlertStyle::Warning});
            return;
        case Row::screenCapture:
        case Row::speechRecognition:
        case Row::secretService:
            return;
    }
}

void PermissionsPrefsModel::showProgramFile() {
    d_.helper.revealCurrentAppInFinder();
}

void PermissionsPrefsModel::copyProgramPath() {
    d_.helper.copyCurrentAppPathToClipboard();
}

bool PermissionsPrefsModel::allGranted() const {
    return std::all_of(readings_.begin(), readings_.end(),
                       [](const PermissionReading& reading) { return reading.granted; });
}

QString PermissionsPrefsModel::requestTitle() const {
    return requesting_ ? QStringLiteral("Checking Permissions\u2026")
                       : QStringLiteral("Request Permissions");
}

QVariantList PermissionsPrefsModel::rows() const {
    QVariantList rows;
    for (std::size_t row = 0; row < rowCount; ++row) {
        const auto& text = rowTexts[row];
        const auto& reading = readings_[row];
        const bool open = !reading.granted;
        QString remedy;
        if (open) remedy = text.remedy ? text.remedy : QString::fromStdString(reading.remedy);
        rows.append(QVariantMap{{"title", text.title},
                                {"description", text.description},
                                {"granted", reading.granted},
                                {"action", open && text.action ? text.action : ""},
                                {"remedy", remedy}});
    }
    return rows;
}

}  // namespace qivra::editor
