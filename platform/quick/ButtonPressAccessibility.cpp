#include "platform/quick/ButtonPressAccessibility.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QQuickItem>

namespace qivra::platform {
namespace {

// Clicks its button when one of the button's `Accessible` attached objects
// is asked for Press (or Toggle, on a checkable button), as Space does on
// the focused button: Qt 6.4's buttons offer no click of their own, and
// Space presses and releases one the way a click does (it toggles when
// checkable, then `clicked`, or a menu item's `triggered`).
class SpaceClick final : public QObject {
    Q_OBJECT
public:
    explicit SpaceClick(QQuickItem* button) : QObject(button) {
        button->installEventFilter(this);
        connectActions();
    }

    // A button can get a further attached object after it is made (one of
    // an inline component does), and Qt's interface may ask that one. A
    // child is announced before it is made whole: it is looked at once
    // the loop comes back.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, &SpaceClick::connectActions, Qt::QueuedConnection);
        return false;
    }

public Q_SLOTS:
    // The screen reader's call returns before the click runs: what the
    // click opens (a long menu, a sheet) never holds it waiting.
    void click() { QMetaObject::invokeMethod(this, &SpaceClick::clickNow, Qt::QueuedConnection); }

private:
    void clickNow() {
        auto* button = static_cast<QQuickItem*>(parent());
        if (!button->isEnabled()) return;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(button, &up);
    }
    void connectActions() {
        const bool checkable = parent()->property("checkable").toBool();
        for (QObject* child : parent()->children()) {
            if (!child->inherits("QQuickAccessibleAttached")) continue;
            connectAction(child, "pressAction()");
            if (checkable) connectAction(child, "toggleAction()");
        }
    }
    void connectAction(QObject* attached, const char* signal) {
        const QMetaObject* from = attached->metaObject();
        QObject::connect(attached, from->method(from->indexOfSignal(signal)), this,
                         metaObject()->method(metaObject()->indexOfSlot("click()")),
                         Qt::UniqueConnection);
    }
};

// Asked first for every object Qt puts on the bus, it makes no interface:
// Qt Quick's own follows. On the way it gives each button its SpaceClick,
// which Qt's interface then calls through the attached object. Qt asks
// for an interface before anything can press it.
QAccessibleInterface* buttonPressFactory(const QString&, QObject* object) {
    if (object && object->inherits("QQuickAbstractButton") &&
        !object->findChild<SpaceClick*>(QString(), Qt::FindDirectChildrenOnly)) {
        new SpaceClick(static_cast<QQuickItem*>(object));
    }
    return nullptr;
}

}  // namespace

void installButtonPressAccessibility() {
    // The factory installed last is asked first.
    QAccessible::removeFactory(buttonPressFactory);
    QAccessible::installFactory(buttonPressFactory);
}

}  // namespace qivra::platform

#include "ButtonPressAccessibility.moc"
