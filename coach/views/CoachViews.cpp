#include "coach/views/CoachViews.h"

namespace tovira {

QUrl coachViewUrl(const QString& file) {
    return QUrl(QStringLiteral("qrc:/Tovira/Coach/") + file);
}

}  // namespace tovira
