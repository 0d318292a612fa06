#include "platform/qt/X11Compositing.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <string>
// Xlib after Qt: its macros (Bool, Status) break Qt's headers.
#include <X11/Xlib.h>

namespace qivra::platform {

bool compositorRunning() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return true;
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False)) != None;
}

}  // namespace qivra::platform
