#include "coach/views/OnDeviceStatusPanelModel.h"

namespace tovira {

OnDeviceStatusPanelModel::OnDeviceStatusPanelModel(OnDeviceModelRuntime& runtime, QObject* parent)
    : QObject(parent), info_(runtime), status_(info_.status()) {}

QString OnDeviceStatusPanelModel::status() const {
    switch (status_) {
        case AppleIntelligenceInfo::Status::unsupportedOS:
            return QStringLiteral("unsupportedOS");
        case AppleIntelligenceInfo::Status::needsSetup:
            return QStringLiteral("needsSetup");
        case AppleIntelligenceInfo::Status::ready:
            return QStringLiteral("ready");
    }
    return QStringLiteral("unsupportedOS");
}

QString OnDeviceStatusPanelModel::headerSymbol() const {
    return status_ == AppleIntelligenceInfo::Status::ready ? QStringLiteral("checkmark.seal.fill")
                                                           : QStringLiteral("apple.intelligence");
}

QString OnDeviceStatusPanelModel::availabilityNote() const {
    return QString::fromUtf8(AppleIntelligenceInfo::availabilityNote);
}

QString OnDeviceStatusPanelModel::setupCaption() const {
    return QStringLiteral(
               "One-time setup: enable Apple Intelligence and wait for the on-device download (") +
           QString::fromUtf8(AppleIntelligenceInfo::estimatedDownloadSize) + QStringLiteral(").");
}

QStringList OnDeviceStatusPanelModel::setupLines() const {
    QStringList lines;
    int position = 0;
    for (const auto& step : AppleIntelligenceInfo::setupSteps())
        lines.append(QString::number(++position) + QStringLiteral(". ") +
                     QString::fromStdString(step));
    return lines;
}

QString OnDeviceStatusPanelModel::modelGeneration() const {
    return QString::fromStdString(info_.installedModelGeneration());
}

void OnDeviceStatusPanelModel::checkAgain() {
    const auto now = info_.status();
    if (now == status_) return;
    status_ = now;
    Q_EMIT changed();
}

}  // namespace tovira
