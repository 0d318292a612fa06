#pragma once

#include <QString>
#include <QUrl>

namespace tovira {

// The address of one of the Tovira.Coach views ("CoachWorkspaceView.qml"),
// for a host's Loader. Calling it also ties the host to this library, whose
// loading registers the views' resources.
QUrl coachViewUrl(const QString& file);

}  // namespace tovira
