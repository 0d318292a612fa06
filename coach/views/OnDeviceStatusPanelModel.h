#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "coach/core/AppleIntelligenceInfo.h"

namespace tovira {

// The settings form's panel for the on-device provider: whether the
// platform's on-device model can answer, and what the user does until it
// can. The status changes only when checked: as the form comes on screen,
// when the user picks the provider, and by "Check Again". On Linux the
// platform has no on-device model, so the panel shows its header and the
// availability note. Main thread only; the runtime outlives the model.
class OnDeviceStatusPanelModel final : public QObject {
    Q_OBJECT
    // "unsupportedOS", "needsSetup" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString headerSymbol READ headerSymbol NOTIFY changed)
    // The availability note while the platform has no on-device model.
    Q_PROPERTY(QString availabilityNote READ availabilityNote CONSTANT)
    // While setup is needed: the caption and the numbered steps.
    Q_PROPERTY(QString setupCaption READ setupCaption CONSTANT)
    Q_PROPERTY(QStringList setupLines READ setupLines CONSTANT)
    Q_PROPERTY(QString modelGeneration READ modelGeneration NOTIFY changed)

public:
    explicit OnDeviceStatusPanelModel(OnDeviceModelRuntime& runtime, QObject* parent = nullptr);

    QString status() const;
    QString headerSymbol() const;
    QString availabilityNote() const;
    QString setupCaption() const;
    QStringList setupLines() const;
    QString modelGeneration() const;

    // Reads the status afresh.
    Q_INVOKABLE void checkAgain();

Q_SIGNALS:
    void changed();

private:
    AppleIntelligenceInfo info_;
    AppleIntelligenceInfo::Status status_;
};

}  // namespace tovira
