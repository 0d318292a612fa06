#pragma once

#include <optional>

#include "platform/alerts/AlertPresenter.h"
#include "platform/paths/AppPaths.h"

namespace qivra::app {

inline constexpr const char* dataFolderAlertTitle = "Qivra Pro Cannot Save Its Data";

// The start-up alert naming each folder the product writes its shortcuts,
// settings and logs to that takes no file now, with the cause; nothing when
// all of them do. Touches the disk: call it off the main thread.
std::optional<platform::Alert> dataFolderAlert(const platform::AppPaths& paths);

}  // namespace qivra::app
