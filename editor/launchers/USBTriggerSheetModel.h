#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "editor/launchers/LauncherAdding.h"

namespace qivra::editor {

// A typed USB vendor or product identifier: an optional "+" or "-" and
// decimal digits only, within a signed 64-bit integer; anything else
// (spaces, "0x", separators, a sign alone, overflow) is no identifier.
std::optional<std::int64_t> parseUSBIdentifier(const QString& text);

// The sheet that adds a USB-device launcher: button or wheel, the vendor
// and product identifiers in decimal and an optional product name (stored
// as typed). "Add" cannot be pressed while an identifier field is empty;
// an identifier that does not read leaves the sheet open with nothing
// written. Cancel writes nothing. Main thread only.
class USBTriggerSheetModel final : public QObject {
    Q_OBJECT
    // 0 button press, 1 scroll wheel.
    Q_PROPERTY(int usbType READ usbType WRITE setUsbType NOTIFY changed)
    Q_PROPERTY(QString productName READ productName WRITE setProductName NOTIFY changed)
    Q_PROPERTY(QString vendorID READ vendorID WRITE setVendorID NOTIFY changed)
    Q_PROPERTY(QString productID READ productID WRITE setProductID NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    // Why the launcher will not fire here, said before it is added.
    Q_PROPERTY(QString linuxNotice READ linuxNotice CONSTANT)

public:
    USBTriggerSheetModel(LauncherSheetDependencies dependencies, EntityID shortcutID,
                         QObject* parent = nullptr);

    int usbType() const { return usbType_; }
    void setUsbType(int type);
    QString productName() const { return productName_; }
    void setProductName(const QString& name);
    QString vendorID() const { return vendorID_; }
    void setVendorID(const QString& text);
    QString productID() const { return productID_; }
    void setProductID(const QString& text);
    bool addEnabled() const { return !vendorID_.isEmpty() && !productID_.isEmpty(); }

    static QString linuxNotice();

    Q_INVOKABLE void add();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openHelp();

Q_SIGNALS:
    void changed();

private:
    LauncherSheetDependencies deps_;
    EntityID shortcutID_;
    int usbType_ = 0;
    QString productName_;
    QString vendorID_;
    QString productID_;
};

}  // namespace qivra::editor
