#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coach/core/CoachLesson.h"
#include "coach/core/CoachMessageFormatting.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/random/Uuid.h"
#include "platform/time/Clock.h"

namespace qivra::editor {

enum class CanvasStatusKind { info, success, warning, error, working };

// One element of the canvas. `text` is the element's text, an action's
// title or an image's address; `identifier` is an action's.
struct CanvasElement {
    enum class Type { text, heading, code, status, image, action, progress, divider };

    platform::Uuid id;
    platform::TimePoint timestamp;
    Type type = Type::text;
    std::string text;
    CanvasStatusKind status = CanvasStatusKind::info;
    std::string identifier;
    double progress = 0;
};

std::string_view canvasElementTypeName(CanvasElement::Type type);
std::string_view canvasStatusKindName(CanvasStatusKind kind);

// The process's one AI canvas: a titled list of elements the coach and the
// editor put up, and the callback its action buttons run. The editor window
// that shows it installs the callback. Main thread only.
class CanvasManager final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ titleText NOTIFY changed)
    // Each element as {id, type, text, status, identifier, progress}, in order.
    Q_PROPERTY(QVariantList elements READ elementList NOTIFY changed)

public:
    using ActionHandler = std::function<void(const std::string& identifier)>;

    // Posted after a poster was built, and after one asked to be shown.
    static constexpr const char* contentUpdated = "qvCanvasContentUpdated";
    static constexpr const char* showCanvasSection = "qvShowCanvasSection";

    CanvasManager(platform::NotificationCenter& notifications, const platform::Clock& clock,
                  QObject* parent = nullptr);

    const std::vector<CanvasElement>& elements() const { return elements_; }
    const std::string& title() const { return title_; }
    void clear();
    void setTitle(std::string title);

    void addHeading(std::string text);
    void addText(std::string text);
    void addStatus(std::string text, CanvasStatusKind kind);
    void addDivider();
    void addAction(std::string title, std::string identifier);

    // Replaces the handler; an empty one (the window closed) makes the
    // buttons do nothing.
    void setOnAction(ActionHandler handler) { onAction_ = std::move(handler); }
    // A button of the canvas was pressed.
    Q_INVOKABLE void performAction(const QString& identifier);

    // The lesson's poster as the canvas (its title, the lesson's subtitle,
    // numbered steps, the verification); a lesson without a poster changes
    // nothing. `reveal` asks the editor to show the canvas.
    void showLessonPosterOnCanvas(const tovira::CoachLesson& lesson, bool reveal);
    void showProceduralStepsOnCanvas(const std::string& subtitle,
                                     const std::vector<tovira::ProceduralStep>& steps,
                                     const std::string& title, bool reveal);
    const std::optional<tovira::CoachLesson>& lastPosterLesson() const { return lastPosterLesson_; }

    // "Step 3: line", the canvas's numbered step.
    static std::string stepLine(std::size_t number, const std::string& line);

    QString titleText() const { return QString::fromStdString(title_); }
    QVariantList elementList() const;

Q_SIGNALS:
    void changed();

private:
    void append(CanvasElement::Type type, std::string text,
                CanvasStatusKind status = CanvasStatusKind::info, std::string identifier = {});
    // Clears the canvas into a poster headed `title`, with `subtitle` under
    // it when not empty and `steps` as numbered lines.
    void buildPoster(const std::string& title, const std::string& subtitle,
                     const std::vector<std::string>& steps);
    void posted(bool reveal);

    platform::NotificationCenter& notifications_;
    const platform::Clock& clock_;
    std::string title_;
    std::vector<CanvasElement> elements_;
    ActionHandler onAction_;
    std::optional<tovira::CoachLesson> lastPosterLesson_;
};

}  // namespace qivra::editor
