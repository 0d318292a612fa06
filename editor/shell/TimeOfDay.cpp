#include "editor/shell/TimeOfDay.h"

#include <QDateTime>
#include <QLocale>

namespace qivra::editor {

QString timeOfDay(platform::TimePoint time) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const QTime clock = QDateTime::fromMSecsSinceEpoch(ms).time();
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale().toString(clock, format.trimmed());
}

}  // namespace qivra::editor
