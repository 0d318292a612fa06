#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <chrono>

namespace tovira {

// A message's time of day as the user's locale writes it briefly ("14:05").
inline QString messageTimeText(std::chrono::system_clock::time_point timestamp) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(timestamp.time_since_epoch()).count();
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms).time(), QLocale::ShortFormat);
}

}  // namespace tovira
