#include "platform/quick/MaskedFieldAccessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace qivra::platform {
namespace {

// TextInput's `echoMode` values.
constexpr int normalEcho = 0;
constexpr int noEcho = 1;

// The `Accessible` attached object QML made for `item`: a child of the
// item, when there is one.
const QObject* accessibleAttached(const QObject* item) {
    for (const QObject* child : item->children())
        if (child->inherits("QQuickAccessibleAttached")) return child;
    return nullptr;
}

// Whether the text input `input` hides its text now.
bool masks(const QObject* input) {
    return input->property("echoMode").toInt() != normalEcho;
}

// `text` as the text input `input` shows it: masked, one bullet a
// character, nothing when it echoes nothing.
QString asShown(const QObject* input, const QString& text) {
    const int echo = input->property("echoMode").toInt();
    if (echo == normalEcho) return text;
    if (echo == noEcho) return {};
    return QString(text.size(), QChar(0x25CF));
}

// A text input on the bus. Masked, it hides its text from the bus as from
// the screen: its text reads one bullet a character (nothing when it
// echoes nothing). Unmasked, it reads what it shows. Every input gets it:
// Qt asks for an input's interface as the input is made, before a binding
// has set its echo mode.
class MaskedField final : public QAccessibleObject,
                          public QAccessibleTextInterface,
                          public QAccessibleActionInterface {
public:
    explicit MaskedField(QQuickItem* item) : QAccessibleObject(item) {}

    QWindow* window() const override { return item()->window(); }
    QAccessibleInterface* parent() const override {
        QQuickWindow* window = item()->window();
        const QQuickItem* content = window ? window->contentItem() : nullptr;
        for (QQuickItem* above = item()->parentItem(); above; above = above->parentItem()) {
            if (above == content) return QAccessible::queryAccessibleInterface(window);
            if (QAccessibleInterface* found = QAccessible::queryAccessibleInterface(above))
                return found;
        }
        return nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QRect rect() const override {
        const QQuickWindow* window = item()->window();
        if (!window) return {};
        const QRectF scene =
            item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
        return {window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
    }
    // Masked, the bus calls it password text (its passwordEdit state).
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        const QQuickWindow* window = item()->window();
        const bool readOnly = item()->property("readOnly").toBool();
        state.focusable = true;
        state.focused = item()->hasActiveFocus();
        state.editable = !readOnly;
        state.readOnly = readOnly;
        state.passwordEdit = masks(item());
        state.disabled = !item()->isEnabled();
        state.invisible = !window || !window->isVisible() || !item()->isVisible() ||
                          qFuzzyIsNull(item()->opacity());
        state.offscreen = state.invisible || !rect().intersects(window->geometry());
        return state;
    }
    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            // Qt's attached object answers no name while a TextField is
            // masked: a masked field gives it as `maskedName` too.
            case QAccessible::Name: {
                const QString name = attached("name");
                return name.isEmpty() ? item()->property("maskedName").toString() : name;
            }
            case QAccessible::Description:
                return attached("description");
            case QAccessible::Value:
                return shown();
            default:
                return {};
        }
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return QAccessibleObject::interface_cast(type);
    }

    // The one action Qt's own interface offers a field: a screen reader
    // (AT-SPI's GrabFocus) puts the keyboard there.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString& name) override {
        if (name == setFocusAction()) item()->forceActiveFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The text interface, over what `shown` gives.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || selectionCount() == 0) return;
        *start = item()->property("selectionStart").toInt();
        *end = item()->property("selectionEnd").toInt();
    }
    int selectionCount() const override {
        return item()->property("selectionStart") != item()->property("selectionEnd") ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { QMetaObject::invokeMethod(item(), "deselect"); }
    void setSelection(int, int start, int end) override {
        QMetaObject::invokeMethod(item(), "select", Q_ARG(int, start), Q_ARG(int, end));
    }
    int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override {
        item()->setProperty("cursorPosition", position);
    }
    QString text(int start, int end) const override { return shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int offset) const override {
        QRectF local;
        QMetaObject::invokeMethod(item(), "positionToRectangle", Q_RETURN_ARG(QRectF, local),
                                  Q_ARG(int, offset));
        const QQuickWindow* window = item()->window();
        if (!window) return {};
        const QRectF scene = item()->mapRectToScene(local);
        return {window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize()};
    }
    // TextInput's positionAt is reachable from QML only.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QQuickItem* item() const { return static_cast<QQuickItem*>(object()); }
    // What the field's `Accessible` attached object holds as `property`.
    QString attached(const char* property) const {
        const QObject* found = accessibleAttached(item());
        return found ? found->property(property).toString() : QString();
    }
    QString shown() const { return asShown(item(), item()->property("text").toString()); }
};

QAccessibleInterface* maskedFieldFactory(const QString&, QObject* object) {
    // Inputs without an `Accessible` attached object (a spin box's) stay
    // off the bus, as Qt keeps them.
    if (!object || !object->inherits("QQuickTextInput") || !accessibleAttached(object))
        return nullptr;
    return new MaskedField(static_cast<QQuickItem*>(object));
}

// Where text events go after ours: the handler installed before, or Qt's
// own delivery to the bus when there was none.
QAccessible::UpdateHandler forwardTo = nullptr;

void maskTextEvents(QAccessibleEvent* event);

void deliver(QAccessibleEvent* event) {
    if (forwardTo) return forwardTo(event);
    // Qt hands an event to the bus itself only while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(maskTextEvents);
}

// A text event names the characters it inserted and removed, and Qt's
// bridge sends them on the bus as they are: emptying a masked field (its
// key saved) would broadcast the key. A masked input's events name what
// it shows instead.
void maskTextEvents(QAccessibleEvent* event) {
    QObject* input = event->object();
    if (!input || !input->inherits("QQuickTextInput") || !masks(input)) return deliver(event);
    switch (event->type()) {
        case QAccessible::TextInserted: {
            const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
            QAccessibleTextInsertEvent masked(input, inserted->changePosition(),
                                              asShown(input, inserted->textInserted()));
            masked.setCursorPosition(inserted->cursorPosition());
            return deliver(&masked);
        }
        case QAccessible::TextRemoved: {
            const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            QAccessibleTextRemoveEvent masked(input, removed->changePosition(),
                                              asShown(input, removed->textRemoved()));
            masked.setCursorPosition(removed->cursorPosition());
            return deliver(&masked);
        }
        case QAccessible::TextUpdated: {
            const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
            QAccessibleTextUpdateEvent masked(input, updated->changePosition(),
                                              asShown(input, updated->textRemoved()),
                                              asShown(input, updated->textInserted()));
            masked.setCursorPosition(updated->cursorPosition());
            return deliver(&masked);
        }
        default:
            return deliver(event);
    }
}

}  // namespace

void installMaskedFieldAccessibility() {
    // The factory installed last is asked first, ahead of Qt Quick's own.
    QAccessible::removeFactory(maskedFieldFactory);
    QAccessible::installFactory(maskedFieldFactory);
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(maskTextEvents);
    if (previous != maskTextEvents) forwardTo = previous;
}

}  // namespace qivra::platform
