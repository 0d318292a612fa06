#include "editor/coach-views/CanvasManager.h"

#include <QVariantMap>

namespace qivra::editor {

std::string_view canvasElementTypeName(CanvasElement::Type type) {
    using Type = CanvasElement::Type;
    switch (type) {
        case Type::text:
            return "text";
        case Type::heading:
            return "heading";
        case Type::code:
            return "code";
        case Type::status:
            return "status";
        case Type::image:
            return "image";
        case Type::action:
            return "action";
        case Type::progress:
            return "progress";
        case Type::divider:
            return "divider";
    }
    return "text";
}

std::string_view canvasStatusKindName(CanvasStatusKind kind) {
    switch (kind) {
        case CanvasStatusKind::info:
            return "info";
        case CanvasStatusKind::success:
            return "success";
        case CanvasStatusKind::warning:
            return "warning";
        case CanvasStatusKind::error:
            return "error";
        case CanvasStatusKind::working:
            return "working";
    }
    return "info";
}

CanvasManager::CanvasManager(platform::NotificationCenter& notifications,
                             const platform::Clock& clock, QObject* parent)
    : QObject(parent), notifications_(notifications), clock_(clock) {}

void CanvasManager::clear() {
    elements_.clear();
    Q_EMIT changed();
}

void CanvasManager::setTitle(std::string title) {
    title_ = std::move(title);
    Q_EMIT changed();
}

void CanvasManager::append(CanvasElement::Type type, std::string text, CanvasStatusKind status,
                           std::string identifier) {
    CanvasElement element;
    element.id = platform::Uuid::random();
    element.timestamp = clock_.now();
    element.type = type;
    element.text = std::move(text);
    element.status = status;
    element.identifier = std::move(identifier);
    elements_.push_back(std::move(element));
    Q_EMIT changed();
}

void CanvasManager::addHeading(std::string text) {
    append(CanvasElement::Type::heading, std::move(text));
}

void CanvasManager::addText(std::string text) {
    append(CanvasElement::Type::text, std::move(text));
}

void CanvasManager::addStatus(std::string text, CanvasStatusKind kind) {
    append(CanvasElement::Type::status, std::move(text), kind);
}

void CanvasManager::addDivider() {
    append(CanvasElement::Type::divider, {});
}

void CanvasManager::addAction(std::string title, std::string identifier) {
    append(CanvasElement::Type::action, std::move(title), CanvasStatusKind::info,
           std::move(identifier));
}

void CanvasManager::performAction(const QString& identifier) {
    // The handler may replace itself (a window closing): call a copy.
    if (auto handler = onAction_) handler(identifier.toStdString());
}

std::string CanvasManager::stepLine(std::size_t number, const std::string& line) {
    return "Step " + std::to_string(number) + ": " + line;
}

void CanvasManager::buildPoster(const std::string& title, const std::string& subtitle,
                                const std::vector<std::string>& steps) {
    elements_.clear();
    setTitle(title);
    addHeading(title);
    if (!subtitle.empty()) addText(subtitle);
    addDivider();
    for (std::size_t i = 0; i < steps.size(); ++i)
        addStatus(stepLine(i + 1, steps[i]), CanvasStatusKind::info);
}

void CanvasManager::posted(bool reveal) {
    notifications_.post(contentUpdated);
    if (reveal) notifications_.post(showCanvasSection);
}

void CanvasManager::showLessonPosterOnCanvas(const tovira::CoachLesson& lesson, bool reveal) {
    if (!lesson.canvasPoster) return;
    lastPosterLesson_ = lesson;
    const auto& poster = *lesson.canvasPoster;
    buildPoster(poster.title, lesson.subtitle.value_or(""), poster.steps);
    if (poster.verification && !poster.verification->empty()) {
        addDivider();
        addStatus(*poster.verification, CanvasStatusKind::success);
    }
    posted(reveal);
}

void CanvasManager::showProceduralStepsOnCanvas(const std::string& subtitle,
                                                const std::vector<tovira::ProceduralStep>& steps,
                                                const std::string& title, bool reveal) {
    std::vector<std::string> titles;
    titles.reserve(steps.size());
    for (const auto& step : steps)
        titles.push_back(step.title);
    buildPoster(title, subtitle, titles);
    posted(reveal);
}

QVariantList CanvasManager::elementList() const {
    QVariantList list;
    list.reserve(static_cast<qsizetype>(elements_.size()));
    for (const auto& element : elements_)
        list.append(
            QVariantMap{{"id", QString::fromStdString(element.id.uuidString())},
                        {"type", QString::fromUtf8(canvasElementTypeName(element.type).data())},
                        {"text", QString::fromStdString(element.text)},
                        {"status", QString::fromUtf8(canvasStatusKindName(element.status).data())},
                        {"identifier", QString::fromStdString(element.identifier)},
                        {"progress", element.progress}});
    return list;
}

}  // namespace qivra::editor
