#pragma once

#include <QObject>
#include <optional>

#include "platform/time/MainQueue.h"

namespace qivra::editor {

// Whether one radar banner shows its card: unfolded while the pointer is on
// it, folded `collapseDelay` after the pointer left unless it came back
// first. Removing the banner cancels a pending fold. It decides nothing
// about the notice or its actions: those are the window's.
//
// Main thread only; `queue` outlives it.
class RadarBannerModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(bool compact READ compact CONSTANT)

public:
    static constexpr platform::Duration collapseDelay = std::chrono::milliseconds(180);

    RadarBannerModel(platform::MainQueue& queue, bool compact, QObject* parent = nullptr);
    ~RadarBannerModel() override;

    bool expanded() const { return expanded_; }
    bool compact() const { return compact_; }

    // The banner came on screen: folded, as a new banner starts.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerLeft();
    // The banner left the screen (its notice went, or the area changed).
    Q_INVOKABLE void removed();

Q_SIGNALS:
    void expandedChanged();

private:
    void cancelCollapse();
    void setExpanded(bool expanded);

    platform::MainQueue& queue_;
    const bool compact_;
    bool expanded_ = false;
    std::optional<platform::TaskId> collapse_;
};

}  // namespace qivra::editor
