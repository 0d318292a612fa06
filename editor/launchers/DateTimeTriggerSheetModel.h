#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <set>

#include "editor/launchers/LauncherAdding.h"

namespace qivra::editor {

// The sheet that adds a schedule launcher: a time of day (stored as typed),
// daily, on chosen weekdays (1 = Sunday … 7 = Saturday) or on chosen days
// of the month, and what to do when the time passed while the engine was
// not running. A weekday or day button chooses its schedule too; switching
// schedules keeps both day sets, and only the chosen schedule's is stored,
// sorted. "Add" cannot be pressed while the time is empty. Cancel writes
// nothing. Main thread only.
class DateTimeTriggerSheetModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString time READ time WRITE setTime NOTIFY changed)
    // 0 daily, 1 weekly, 2 monthly.
    Q_PROPERTY(int scheduleType READ scheduleType WRITE setScheduleType NOTIFY changed)
    // The chosen weekday and day numbers.
    Q_PROPERTY(QVariantList selectedWeekdays READ selectedWeekdays NOTIFY changed)
    Q_PROPERTY(QVariantList selectedMonthDays READ selectedMonthDays NOTIFY changed)
    // 0 skip, 1 ask, 2 run.
    Q_PROPERTY(int overdueAction READ overdueAction WRITE setOverdueAction NOTIFY changed)
    Q_PROPERTY(bool addEnabled READ addEnabled NOTIFY changed)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames CONSTANT)
    Q_PROPERTY(QStringList overdueChoices READ overdueChoices CONSTANT)

public:
    DateTimeTriggerSheetModel(LauncherSheetDependencies dependencies, EntityID shortcutID,
                              QObject* parent = nullptr);

    QString time() const { return time_; }
    void setTime(const QString& time);
    int scheduleType() const { return scheduleType_; }
    void setScheduleType(int type);
    QVariantList selectedWeekdays() const;
    QVariantList selectedMonthDays() const;
    int overdueAction() const { return overdueAction_; }
    void setOverdueAction(int action);
    bool addEnabled() const { return !time_.isEmpty(); }
    static QStringList weekdayNames();
    static QStringList overdueChoices();

    // Weekday 1-7: chooses the weekly schedule and turns the day on or off.
    Q_INVOKABLE void toggleWeekday(int weekday);
    // Day 1-31: chooses the monthly schedule and turns the day on or off.
    Q_INVOKABLE void toggleMonthDay(int day);
    // The trigger "Add" stores.
    DateTrigger trigger() const;
    Q_INVOKABLE void add();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void openHelp();

Q_SIGNALS:
    void changed();

private:
    LauncherSheetDependencies deps_;
    EntityID shortcutID_;
    QString time_ = QStringLiteral("12:00");
    int scheduleType_ = 0;
    std::set<int> weekdays_;
    std::set<int> monthDays_;
    int overdueAction_ = 1;
};

}  // namespace qivra::editor
