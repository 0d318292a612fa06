#pragma once

#include <QObject>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/alerts/AlertPresenter.h"

namespace qivra::editor {

// The alert of one window, shown by its AlertDialog without blocking
// anything: `show` returns at once and the answer (the chosen button's
// index, 0 for the first) reaches the callback. Alerts that come while one
// is shown wait their turn. Texts are plain text. Main thread only.
class AlertModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QStringList buttons READ buttons NOTIFY changed)
    // "informational", "warning" or "critical".
    Q_PROPERTY(QString style READ style NOTIFY changed)
    // The buttons Return and Escape press.
    Q_PROPERTY(int defaultButton READ defaultButton NOTIFY changed)
    Q_PROPERTY(int cancelButton READ cancelButton NOTIFY changed)

public:
    using Answer = std::function<void(int button)>;

    explicit AlertModel(QObject* parent = nullptr) : QObject(parent) {}

    // An alert with no buttons gets "OK".
    void show(platform::Alert alert, Answer answer = {});
    // "Nothing Was Created" with the reason (a full identifier counter).
    void showNothingCreated(const std::string& reason);

    bool visible() const { return !queue_.empty(); }
    QString title() const;
    QString message() const;
    QStringList buttons() const;
    QString style() const;
    int defaultButton() const;
    int cancelButton() const;

    // The user chose `button` of the shown alert; out-of-range choices and
    // answers with no alert shown are ignored.
    Q_INVOKABLE void answer(int button);

Q_SIGNALS:
    void changed();

private:
    struct Pending {
        platform::Alert alert;
        Answer answer;
    };
    std::deque<Pending> queue_;
};

}  // namespace qivra::editor
