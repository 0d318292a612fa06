#pragma once

namespace qivra::platform {

// Whether a compositing manager owns the _NET_WM_CM_S<n> selection of the
// X screen Qt talks to, so translucent windows show what lies below them.
// Without one a translucent window draws its colour over black. Off X11 the
// platform composes: true. Main thread (Qt's X connection).
bool compositorRunning();

}  // namespace qivra::platform
