#include "editor/launchers/USBTriggerSheetModel.h"

#include <charconv>

#include "engine/TriggerRuntime.h"

namespace qivra::editor {

std::optional<std::int64_t> parseUSBIdentifier(const QString& text) {
    const std::string digits = text.toStdString();
    std::size_t start = 0;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) start = 1;
    if (start == digits.size()) return std::nullopt;
    for (std::size_t at = start; at < digits.size(); ++at)
        if (digits[at] < '0' || digits[at] > '9') return std::nullopt;
    // from_chars reads a "-" but no "+".
    const char* first = digits.data() + (digits[0] == '+' ? 1 : 0);
    const char* last = digits.data() + digits.size();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
}

USBTriggerSheetModel::USBTriggerSheetModel(LauncherSheetDependencies dependencies,
                                           EntityID shortcutID, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), shortcutID_(shortcutID) {}

void USBTriggerSheetModel::setUsbType(int type) {
    if (type < 0 || type > 1 || type == usbType_) return;
    usbType_ = type;
    Q_EMIT changed();
}

void USBTriggerSheetModel::setProductName(const QString& name) {
    if (name == productName_) return;
    productName_ = name;
    Q_EMIT changed();
}

void USBTriggerSheetModel::setVendorID(const QString& text) {
    if (text == vendorID_) return;
    vendorID_ = text;
    Q_EMIT changed();
}

void USBTriggerSheetModel::setProductID(const QString& text) {
    if (text == productID_) return;
    productID_ = text;
    Q_EMIT changed();
}

void USBTriggerSheetModel::add() {
    const auto vendor = parseUSBIdentifier(vendorID_);
    const auto product = parseUSBIdentifier(productID_);
    if (!vendor || !product) return;
    USBTrigger trigger{.usbType = static_cast<USBTriggerType>(usbType_),
                       .vendorID = *vendor,
                       .productID = *product};
    if (!productName_.isEmpty()) trigger.productName = productName_.toStdString();
    if (addLauncher(*deps_.engine, deps_.alerts, shortcutID_, trigger) && deps_.dismiss)
        deps_.dismiss();
}

QString USBTriggerSheetModel::linuxNotice() {
    return QString::fromStdString(TriggerRuntime::unavailableReason(USBTrigger{}).value_or(""));
}

void USBTriggerSheetModel::cancel() {
    if (deps_.dismiss) deps_.dismiss();
}

void USBTriggerSheetModel::openHelp() {
    deps_.manual.open(ManualSection::launchers);
}

}  // namespace qivra::editor
