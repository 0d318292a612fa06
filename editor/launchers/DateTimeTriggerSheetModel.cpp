#include "editor/launchers/DateTimeTriggerSheetModel.h"

namespace qivra::editor {

namespace {
QVariantList listOf(const std::set<int>& numbers) {
    QVariantList list;
    for (int number : numbers)
        list.append(number);
    return list;
}

void toggle(std::set<int>& numbers, int number) {
    if (!numbers.erase(number)) numbers.insert(number);
}
}  // namespace

DateTimeTriggerSheetModel::DateTimeTriggerSheetModel(LauncherSheetDependencies dependencies,
                                                     EntityID shortcutID, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), shortcutID_(shortcutID) {}

QStringList DateTimeTriggerSheetModel::weekdayNames() {
    return {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
}

QStringList DateTimeTriggerSheetModel::overdueChoices() {
    return {"Skip it", "Ask what to do", "Run anyway"};
}

void DateTimeTriggerSheetModel::setTime(const QString& time) {
    if (time == time_) return;
    time_ = time;
    Q_EMIT changed();
}

void DateTimeTriggerSheetModel::setScheduleType(int type) {
    if (type < 0 || type > 2 || type == scheduleType_) return;
    scheduleType_ = type;
    Q_EMIT changed();
}

void DateTimeTriggerSheetModel::setOverdueAction(int action) {
    if (action < 0 || action > 2 || action == overdueAction_) return;
    overdueAction_ = action;
    Q_EMIT changed();
}

QVariantList DateTimeTriggerSheetModel::selectedWeekdays() const {
    return listOf(weekdays_);
}

QVariantList DateTimeTriggerSheetModel::selectedMonthDays() const {
    return listOf(monthDays_);
}

void DateTimeTriggerSheetModel::toggleWeekday(int weekday) {
    if (weekday < 1 || weekday > 7) return;
    scheduleType_ = 1;
    toggle(weekdays_, weekday);
    Q_EMIT changed();
}

void DateTimeTriggerSheetModel::toggleMonthDay(int day) {
    if (day < 1 || day > 31) return;
    scheduleType_ = 2;
    toggle(monthDays_, day);
    Q_EMIT changed();
}

DateTrigger DateTimeTriggerSheetModel::trigger() const {
    DateTrigger trigger{.schedule = static_cast<DateScheduleType>(scheduleType_),
                        .time = time_.toStdString(),
                        .overdueAction = static_cast<DateOverdueAction>(overdueAction_)};
    if (scheduleType_ != 0) {
        const auto& chosen = scheduleType_ == 1 ? weekdays_ : monthDays_;
        trigger.days.emplace(chosen.begin(), chosen.end());
    }
    return trigger;
}

void DateTimeTriggerSheetModel::add() {
    if (!addEnabled()) return;
    if (addLauncher(*deps_.engine, deps_.alerts, shortcutID_, trigger()) && deps_.dismiss)
        deps_.dismiss();
}

void DateTimeTriggerSheetModel::cancel() {
    if (deps_.dismiss) deps_.dismiss();
}

void DateTimeTriggerSheetModel::openHelp() {
    deps_.manual.open(ManualSection::launchers);
}

}  // namespace qivra::editor
