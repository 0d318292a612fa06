#include "editor/preferences/CoachPrefsModel.h"

namespace qivra::editor {

CoachPrefsModel::CoachPrefsModel(const Services& services, Window window, QObject* parent)
    : QObject(parent),
      settings_(services.settings, services.onDevice),
      zovEziva_({window.defaults, services.notifications, services.clipboard, services.trace,
                 window.alerts, std::move(window.openPermissions)}),
      manuals_({services.manuals, services.notifications, services.panels,
                services.applicationsFolder, window.alerts}) {}

}  // namespace qivra::editor
