#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "app/guide/GuideOverlayLayout.h"

namespace qivra::app {

// One scene of the guide overlay as GuideOverlay.qml reads it: places in
// window coordinates and the panel's plain texts. Main thread only.
class GuideOverlayModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(bool composited READ composited NOTIFY changed)
    Q_PROPERTY(QPointF pointer READ pointer NOTIFY changed)
    Q_PROPERTY(QRectF highlight READ highlight NOTIFY changed)
    Q_PROPERTY(bool hasHighlight READ hasHighlight NOTIFY changed)
    Q_PROPERTY(QPointF panelCentre READ panelCentre NOTIFY changed)
    Q_PROPERTY(QPointF cardCentre READ cardCentre NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString appName READ appName NOTIFY changed)
    Q_PROPERTY(QString role READ role NOTIFY changed)
    Q_PROPERTY(QString path READ path NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool speaking READ speaking NOTIFY changed)
    Q_PROPERTY(QString screenRecordingNote READ screenRecordingNote NOTIFY changed)
    Q_PROPERTY(QString cardTitle READ cardTitle CONSTANT)
    Q_PROPERTY(QString cardText READ cardText CONSTANT)

public:
    // The kinds as numbers for QML: 0 nothing, 1 permission card, 2 marker.
    void setScene(const GuideOverlayScene& scene, bool composited);
    const GuideOverlayScene& scene() const { return scene_; }

    int kind() const { return static_cast<int>(scene_.kind); }
    bool composited() const { return composited_; }
    QPointF pointer() const { return {scene_.pointer.x, scene_.pointer.y}; }
    QRectF highlight() const;
    bool hasHighlight() const { return scene_.highlight.has_value(); }
    QPointF panelCentre() const { return {scene_.panelCentre.x, scene_.panelCentre.y}; }
    QPointF cardCentre() const { return {scene_.cardCentre.x, scene_.cardCentre.y}; }
    QString title() const { return QString::fromStdString(scene_.panel.title); }
    QString appName() const { return QString::fromStdString(scene_.panel.appName); }
    QString role() const { return QString::fromStdString(scene_.panel.role); }
    QString path() const { return QString::fromStdString(scene_.panel.path); }
    QString hint() const { return QString::fromStdString(scene_.panel.hint); }
    bool speaking() const { return scene_.panel.hint == GuideOverlayLayout::aloudHint; }
    QString screenRecordingNote() const {
        return QString::fromStdString(scene_.panel.screenRecordingNote);
    }
    QString cardTitle() const { return GuideOverlayLayout::cardTitle; }
    QString cardText() const { return GuideOverlayLayout::cardText; }

Q_SIGNALS:
    void changed();

private:
    GuideOverlayScene scene_;
    bool composited_ = true;
};

}  // namespace qivra::app
