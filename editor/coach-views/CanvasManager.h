#pragma once

#include <QAbstractListModel>
#include <QLocale>
#include <QString>
#include <cstdint>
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

// One element of the canvas. `text` is a paragraph's, heading's, code's or
// status line's text, an image's caption, an action's title or a progress
// bar's label; `detail` is a code block's language label, an action's
// identifier or an image's address; `value` is a progress bar's fraction.
struct CanvasElement {
    enum class Type { text, heading, code, status, image, action, progress, divider };

    platform::Uuid id;
    platform::TimePoint timestamp;
    Type type = Type::text;
    std::string text;
    std::string detail;
    CanvasStatusKind status = CanvasStatusKind::info;
    double value = 0;
};

std::string_view canvasElementTypeName(CanvasElement::Type type);
std::string_view canvasStatusKindName(CanvasStatusKind kind);

// A progress value as a whole percentage, cut toward zero. A value that is
// not a number reads as 0; one beyond the integer range as its nearest end.
std::int64_t canvasPercent(double value);
// A progress value as the bar's fill: within 0…1, not a number as 0.
double canvasBarFraction(double value);

// The process's one AI canvas: a titled list of elements the coach and the
// editor put up, the lesson whose poster it last showed, and the callback
// its action buttons run. The program makes it once and hands it to every
// part that shows or fills it; the editor window installs the callback.
//
// The elements are its rows. Every operation changes them in one step (one
// insertion, one row's change or one reset), so a view never sees a
// half-built poster. Main thread only.
class CanvasManager final : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString title READ titleText NOTIFY titleChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        elementIdRole = Qt::UserRole + 1,
        typeRole,
        textRole,
        detailRole,
        statusRole,
        fractionRole,
        percentRole,
        timeRole
    };
    using ActionHandler = std::function<void(const std::string& identifier)>;

    // Posted after a poster was built, and by a caller that wants the
    // canvas brought forward.
    static constexpr const char* contentUpdated = "qvCanvasContentUpdated";
    static constexpr const char* showCanvasSection = "qvShowCanvasSection";
    static constexpr const char* defaultTitle = "AI Canvas";

    CanvasManager(platform::NotificationCenter& notifications, const platform::Clock& clock,
                  QObject* parent = nullptr);

    const std::vector<CanvasElement>& elements() const { return elements_; }
    const std::string& title() const { return title_; }
    const std::optional<tovira::CoachLesson>& lastPosterLesson() const { return lastPosterLesson_; }
    int count() const { return static_cast<int>(elements_.size()); }

    // The whole list at once (one reset); the title and the remembered
    // lesson stay.
    void setElements(std::vector<CanvasElement> elements);
    // Empties the canvas.
    Q_INVOKABLE void clear() { setElements({}); }
    void setTitle(std::string title);

    void addText(std::string text);
    void addHeading(std::string text);
    void addCode(std::string code, std::string language);
    void addStatus(std::string text, CanvasStatusKind kind);
    void addImage(std::string source, std::string caption);
    void addDivider();
    void addAction(std::string title, std::string identifier);
    // Replaces the last progress bar labelled `label` (a new element in its
    // place), else appends one.
    void updateProgress(const std::string& label, double value);
    // The whole canvas becomes a poster: `title` as heading, the subtitle
    // when not empty, a divider, "Step n: …" info lines, then a divider and
    // the verification as success when not empty. Sets the title.
    void showPoster(const std::string& title, const std::optional<std::string>& subtitle,
                    const std::vector<std::string>& steps,
                    const std::optional<std::string>& verification);
    // On an empty canvas, the last lesson's poster again; else nothing.
    Q_INVOKABLE void reshowLastPoster();

    // The lesson's poster as the canvas, remembered for reshowLastPoster; a
    // lesson without a poster changes nothing and posts nothing. `reveal`
    // asks the editor to show the canvas.
    void showLessonPosterOnCanvas(const tovira::CoachLesson& lesson, bool reveal);
    // Numbered steps parsed from a reply, as a poster titled `title`; no
    // steps: nothing. The remembered lesson stays.
    void showProceduralStepsOnCanvas(const tovira::ProceduralContent& content,
                                     const std::string& title, bool reveal);

    // Asks the editor to bring its canvas area forward.
    void reveal();

    // Replaces the handler; an empty one (the window closed) makes the
    // buttons do nothing.
    void setOnAction(ActionHandler handler) { onAction_ = std::move(handler); }
    // A button of the canvas was pressed.
    Q_INVOKABLE void performAction(const QString& identifier);

    // The canvas as plain text, one piece an element, for the clipboard.
    std::string plainText() const;

    // "Step 3: line", the canvas's numbered step.
    static std::string stepLine(std::size_t number, const std::string& line);

    QString titleText() const { return QString::fromStdString(title_); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void titleChanged();
    void countChanged();

private:
    CanvasElement make(CanvasElement::Type type, std::string text, std::string detail = {},
                       CanvasStatusKind status = CanvasStatusKind::info, double value = 0) const;
    void append(CanvasElement element);
    void posted(bool revealing);

    platform::NotificationCenter& notifications_;
    const platform::Clock& clock_;
    std::string title_ = defaultTitle;
    std::vector<CanvasElement> elements_;
    ActionHandler onAction_;
    std::optional<tovira::CoachLesson> lastPosterLesson_;
    // How rows show their time.
    const QLocale locale_;
    const QString timeFormat_;
};

}  // namespace qivra::editor
