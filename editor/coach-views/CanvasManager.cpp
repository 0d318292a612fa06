#include "editor/coach-views/CanvasManager.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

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

std::int64_t canvasPercent(double value) {
    using Limits = std::numeric_limits<std::int64_t>;
    if (std::isnan(value)) return 0;
    const double percent = std::trunc(value * 100);
    // 2^63 is exact as a double; anything at or past it does not convert.
    if (percent >= 9223372036854775808.0) return Limits::max();
    if (percent < -9223372036854775808.0) return Limits::min();
    return static_cast<std::int64_t>(percent);
}

double canvasBarFraction(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

CanvasManager::CanvasManager(platform::NotificationCenter& notifications,
                             const platform::Clock& clock, QObject* parent)
    : QAbstractListModel(parent),
      notifications_(notifications),
      clock_(clock),
      locale_(QLocale::system()),
      // The medium time style: hours, minutes and seconds, no zone.
      timeFormat_(locale_.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed()) {}

CanvasElement CanvasManager::make(CanvasElement::Type type, std::string text, std::string detail,
                                  CanvasStatusKind status, double value) const {
    return {platform::Uuid::random(), clock_.now(), type, std::move(text),
            std::move(detail),        status,       value};
}

void CanvasManager::append(CanvasElement element) {
    const int row = count();
    beginInsertRows({}, row, row);
    elements_.push_back(std::move(element));
    endInsertRows();
    Q_EMIT countChanged();
}

void CanvasManager::setElements(std::vector<CanvasElement> elements) {
    if (elements.empty() && elements_.empty()) return;
    const bool counted = elements.size() != elements_.size();
    beginResetModel();
    elements_ = std::move(elements);
    endResetModel();
    if (counted) Q_EMIT countChanged();
}

void CanvasManager::setTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    Q_EMIT titleChanged();
}

void CanvasManager::addText(std::string text) {
    append(make(CanvasElement::Type::text, std::move(text)));
}

void CanvasManager::addHeading(std::string text) {
    append(make(CanvasElement::Type::heading, std::move(text)));
}

void CanvasManager::addCode(std::string code, std::string language) {
    append(make(CanvasElement::Type::code, std::move(code), std::move(language)));
}

void CanvasManager::addStatus(std::string text, CanvasStatusKind kind) {
    append(make(CanvasElement::Type::status, std::move(text), {}, kind));
}

void CanvasManager::addImage(std::string source, std::string caption) {
    append(make(CanvasElement::Type::image, std::move(caption), std::move(source)));
}

void CanvasManager::addDivider() {
    append(make(CanvasElement::Type::divider, {}));
}

void CanvasManager::addAction(std::string title, std::string identifier) {
    append(make(CanvasElement::Type::action, std::move(title), std::move(identifier)));
}

void CanvasManager::updateProgress(const std::string& label, double value) {
    auto bar = make(CanvasElement::Type::progress, label, {}, CanvasStatusKind::info, value);
    for (auto row = elements_.size(); row-- > 0;) {
        const auto& element = elements_[row];
        if (element.type != CanvasElement::Type::progress || element.text != label) continue;
        elements_[row] = std::move(bar);
        const auto changed = index(static_cast<int>(row));
        Q_EMIT dataChanged(changed, changed);
        return;
    }
    append(std::move(bar));
}

void CanvasManager::showPoster(const std::string& title, const std::optional<std::string>& subtitle,
                               const std::vector<std::string>& steps,
                               const std::optional<std::string>& verification) {
    using Type = CanvasElement::Type;
    std::vector<CanvasElement> poster;
    poster.reserve(steps.size() + 5);
    poster.push_back(make(Type::heading, title));
    if (subtitle && !subtitle->empty()) poster.push_back(make(Type::text, *subtitle));
    poster.push_back(make(Type::divider, {}));
    for (std::size_t i = 0; i < steps.size(); ++i)
        poster.push_back(make(Type::status, stepLine(i + 1, steps[i]), {}, CanvasStatusKind::info));
    if (verification && !verification->empty()) {
        poster.push_back(make(Type::divider, {}));
        poster.push_back(make(Type::status, *verification, {}, CanvasStatusKind::success));
    }
    setTitle(title);
    setElements(std::move(poster));
}

void CanvasManager::reshowLastPoster() {
    if (!elements_.empty() || !lastPosterLesson_ || !lastPosterLesson_->canvasPoster) return;
    const auto& poster = *lastPosterLesson_->canvasPoster;
    showPoster(poster.title, lastPosterLesson_->subtitle, poster.steps, poster.verification);
}

void CanvasManager::reveal() {
    notifications_.post(showCanvasSection);
}

void CanvasManager::posted(bool revealing) {
    notifications_.post(contentUpdated);
    if (revealing) reveal();
}

void CanvasManager::showLessonPosterOnCanvas(const tovira::CoachLesson& lesson, bool reveal) {
    if (!lesson.canvasPoster) return;
    lastPosterLesson_ = lesson;
    const auto& poster = *lesson.canvasPoster;
    showPoster(poster.title, lesson.subtitle, poster.steps, poster.verification);
    posted(reveal);
}

void CanvasManager::showProceduralStepsOnCanvas(const tovira::ProceduralContent& content,
                                                const std::string& title, bool reveal) {
    if (content.steps.empty()) return;
    std::vector<std::string> titles;
    titles.reserve(content.steps.size());
    for (const auto& step : content.steps)
        titles.push_back(step.title);
    showPoster(title, content.intro, titles, std::nullopt);
    posted(reveal);
}

void CanvasManager::performAction(const QString& identifier) {
    // The handler may replace itself (a window closing): call a copy.
    if (auto handler = onAction_) handler(identifier.toStdString());
}

std::string CanvasManager::stepLine(std::size_t number, const std::string& line) {
    return "Step " + std::to_string(number) + ": " + line;
}

std::string CanvasManager::plainText() const {
    using Type = CanvasElement::Type;
    std::string text;
    for (const auto& element : elements_) {
        switch (element.type) {
            case Type::text:
                text += element.text + "\n";
                break;
            case Type::heading:
                text += "## " + element.text + "\n";
                break;
            case Type::code:
                text += "```" + element.detail + "\n" + element.text + "\n```\n";
                break;
            case Type::status:
                text += "[" + element.text + "]\n";
                break;
            case Type::image:
                text += "[Image: " + element.text + "]\n";
                break;
            case Type::action:
                text += "[Action: " + element.text + "]\n";
                break;
            case Type::progress:
                text += "[" + element.text + ": " + std::to_string(canvasPercent(element.value)) +
                        "%]\n";
                break;
            case Type::divider:
                text += "---\n";
                break;
        }
    }
    return text;
}

int CanvasManager::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant CanvasManager::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& element = elements_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case elementIdRole:
            return QString::fromStdString(element.id.uuidString());
        case typeRole:
            return QString::fromUtf8(canvasElementTypeName(element.type).data());
        case textRole:
            return QString::fromStdString(element.text);
        case detailRole:
            return QString::fromStdString(element.detail);
        case statusRole:
            return QString::fromUtf8(canvasStatusKindName(element.status).data());
        case fractionRole:
            return canvasBarFraction(element.value);
        case percentRole:
            return QString::number(canvasPercent(element.value)) + QLatin1Char('%');
        case timeRole: {
            const auto moment = QDateTime::fromMSecsSinceEpoch(
                std::chrono::duration_cast<std::chrono::milliseconds>(
                    element.timestamp.time_since_epoch())
                    .count());
            return locale_.toString(moment.time(), timeFormat_);
        }
        default:
            return {};
    }
}

QHash<int, QByteArray> CanvasManager::roleNames() const {
    return {{elementIdRole, "elementId"}, {typeRole, "kind"},   {textRole, "text"},
            {detailRole, "detail"},       {statusRole, "tone"}, {fractionRole, "fraction"},
            {percentRole, "percent"},     {timeRole, "time"}};
}

}  // namespace qivra::editor
