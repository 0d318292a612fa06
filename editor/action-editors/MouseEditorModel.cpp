#include "editor/action-editors/MouseEditorModel.h"

#include <QLocale>
#include <cmath>

#include "editor/action-editors/MouseEditor.h"
#include "plugins/apps-windows-ui/mouse/MousePlugin.h"

namespace qivra::editor {

namespace {

bool positioned(std::int64_t type) {
    return type == 0 || type == 1 || type == 2 || type == 5 || type == 6;
}

QString number(double value) {
    return QLocale().toString(std::isfinite(value) ? value : 0.0, 'g',
                              QLocale::FloatingPointShortest);
}

}  // namespace

MouseEditorModel::MouseEditorModel(DataBinding data, std::unique_ptr<MouseLocationPicker> picker,
                                   QObject* parent)
    : QObject(parent), movements_(std::move(data)), picker_(std::move(picker)) {
    // Connected first, so every later receiver reads the new rows.
    connect(this, &MouseEditorModel::changed, this, [this] { rows_.reset(); });
}

MouseEditorModel::~MouseEditorModel() = default;

QVariantList MouseEditorModel::rows() const {
    if (rows_) return *rows_;
    QVariantList& rows = rows_.emplace();
    for (const auto& movement : movements_.movements())
        rows.append(QVariantMap{
            {QStringLiteral("summary"),
             QString::fromStdString(MouseEditor::movementSummary(movement))},
            {QStringLiteral("pause"),
             QString::asprintf("%.1f",
                               std::isfinite(movement.pauseAfter) ? movement.pauseAfter : 0.0)}});
    return rows;
}

int MouseEditorModel::selectedIndex() const {
    const auto index = movements_.selectedIndex();
    return index && *index < movements_.movements().size() ? static_cast<int>(*index) : -1;
}

std::optional<MouseMovement> MouseEditorModel::selected() const {
    const int index = selectedIndex();
    if (index < 0) return std::nullopt;
    return movements_.movements()[static_cast<std::size_t>(index)];
}

QVariantMap MouseEditorModel::detail() const {
    const auto movement = selected();
    if (!movement) return {};
    const auto type = movement->moveType;
    QStringList rows{QStringLiteral("type")};
    if (positioned(type)) rows << QStringLiteral("location") << QStringLiteral("origin");
    if (type == 9 || type == 10) rows << QStringLiteral("offset");
    if (type == 11 || type == 12) rows << QStringLiteral("amount");
    rows << QStringLiteral("pause");
    const bool screen = plugins::MousePlugin::resolvedCoordSystem(movements_.data()) == 1;
    return {{QStringLiteral("type"), QVariant::fromValue(type >= 0 && type <= 14 ? type : -1)},
            {QStringLiteral("x"), number(movement->x)},
            {QStringLiteral("y"), number(movement->y)},
            {QStringLiteral("origin"), QString::fromStdString(movement->origin)},
            {QStringLiteral("pause"), number(movement->pauseAfter)},
            {QStringLiteral("amount"),
             QLocale().toString(static_cast<qlonglong>(MouseEditor::wholeNumber(movement->x)))},
            {QStringLiteral("rows"), rows},
            {QStringLiteral("originLabel"), screen ? tr("Origin:") : tr("Corner:")}};
}

QVariantList MouseEditorModel::typeOptions() const {
    QVariantList options;
    for (const auto& option : MouseEditor::movementTypeOptions())
        options.append(QVariantMap{{QStringLiteral("value"), QVariant::fromValue(option.value)},
                                   {QStringLiteral("text"), QString::fromStdString(option.text)},
                                   {QStringLiteral("divider"), option.divider}});
    return options;
}

void MouseEditorModel::appear() {
    movements_.normalizeCommand();
    Q_EMIT changed();
}

void MouseEditorModel::select(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= movements_.movements().size()) return;
    movements_.select(static_cast<std::size_t>(index));
    Q_EMIT changed();
}

void MouseEditorModel::add(int type) {
    movements_.addMovement(type);
    Q_EMIT changed();
}

void MouseEditorModel::deleteSelected() {
    movements_.deleteSelectedMovement();
    Q_EMIT changed();
}

void MouseEditorModel::edit(const std::function<void(MouseMovement&)>& change) {
    auto movement = selected();
    if (!movement) return;
    change(*movement);
    movements_.replaceMovement(static_cast<std::size_t>(selectedIndex()), *movement);
    Q_EMIT changed();
}

void MouseEditorModel::setType(int type) {
    edit([type](MouseMovement& movement) { movement.moveType = type; });
}

void MouseEditorModel::setOrigin(const QString& origin) {
    edit([&](MouseMovement& movement) { movement.origin = origin.toStdString(); });
}

bool MouseEditorModel::setNumberText(const QString& field, const QString& text) {
    const QLocale locale;
    bool read = false;
    const bool whole = field == QLatin1String("amount");
    const double value = whole ? static_cast<double>(locale.toLongLong(text.trimmed(), &read))
                               : locale.toDouble(text.trimmed(), &read);
    if (!read || !std::isfinite(value)) return false;
    edit([&](MouseMovement& movement) {
        if (field == QLatin1String("y"))
            movement.y = value;
        else if (field == QLatin1String("pauseAfter"))
            movement.pauseAfter = value;
        else
            movement.x = value;
    });
    return true;
}

void MouseEditorModel::pickLocation() {
    const int index = selectedIndex();
    if (!picker_ || index < 0) return;
    picker_->pickLocation(movements_, static_cast<std::size_t>(index),
                          [this] { Q_EMIT changed(); });
}

}  // namespace qivra::editor
