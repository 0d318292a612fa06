#include "editor/shell/AlertModel.h"

namespace qivra::editor {

void AlertModel::show(platform::Alert alert, Answer answer) {
    if (alert.buttons.empty()) alert.buttons.push_back("OK");
    queue_.push_back({std::move(alert), std::move(answer)});
    if (queue_.size() == 1) Q_EMIT changed();
}

void AlertModel::showNothingCreated(const std::string& reason) {
    show({"Nothing Was Created", reason, {"OK"}, platform::AlertStyle::Warning});
}

QString AlertModel::title() const {
    return queue_.empty() ? QString() : QString::fromStdString(queue_.front().alert.title);
}

QString AlertModel::message() const {
    return queue_.empty() ? QString() : QString::fromStdString(queue_.front().alert.text);
}

QStringList AlertModel::buttons() const {
    QStringList list;
    if (!queue_.empty())
        for (const auto& button : queue_.front().alert.buttons)
            list.append(QString::fromStdString(button));
    return list;
}

QString AlertModel::style() const {
    if (queue_.empty()) return {};
    switch (queue_.front().alert.style) {
        case platform::AlertStyle::Warning:
            return QStringLiteral("warning");
        case platform::AlertStyle::Critical:
            return QStringLiteral("critical");
        default:
            return QStringLiteral("informational");
    }
}

int AlertModel::defaultButton() const {
    return queue_.empty() ? -1 : queue_.front().alert.defaultButton;
}

int AlertModel::cancelButton() const {
    return queue_.empty() ? -1 : queue_.front().alert.cancelButton;
}

void AlertModel::answer(int button) {
    if (queue_.empty()) return;
    if (button < 0 || button >= static_cast<int>(queue_.front().alert.buttons.size())) return;
    auto shown = std::move(queue_.front());
    queue_.pop_front();
    Q_EMIT changed();
    if (shown.answer) shown.answer(button);
}

}  // namespace qivra::editor
