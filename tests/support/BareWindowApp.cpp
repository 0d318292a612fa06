// A plain Xlib window standing in for a program that names no process: it
// never sets _NET_WM_PID, and sets WM_CLASS only when a class is given. The
// text typed into it is written to the file named by the first argument
// (atomically, after each key), which first appears, empty, once the window
// holds the keyboard focus.
//
// usage: qivra-test-bare-window OUTPUT [CLASS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <iostream>
#include <string>

#include "platform/files/AtomicFile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: qivra-test-bare-window OUTPUT [CLASS]\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 80, 0, 0, 0xffffff);
    if (argc > 2) {
        XClassHint hint{argv[2], argv[2]};
        XSetClassHint(display, window, &hint);
    }
    XStoreName(display, window, "Qivra bare window");
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, KeyPressMask | FocusChangeMask);
    XMapWindow(display, window);
    XFlush(display);

    XIM method = XOpenIM(display, nullptr, nullptr, nullptr);
    XIC context = method ? XCreateIC(method, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                                     XNClientWindow, window, XNFocusWindow, window, nullptr)
                         : nullptr;
    std::string text;
    bool focused = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == FocusIn && !focused) {
            focused = true;
            qivra::platform::writeFileAtomically(output, text);
        }
        if (event.type != KeyPress) continue;
        char buffer[64];
        KeySym keysym = 0;
        Status status = 0;
        const int length =
            context
                ? Xutf8LookupString(context, &event.xkey, buffer, sizeof buffer, &keysym, &status)
                : XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
        // Text only: a chord with Ctrl gives a control character.
        if (length <= 0 || static_cast<unsigned char>(buffer[0]) < 0x20 || buffer[0] == 0x7f)
            continue;
        text.append(buffer, static_cast<std::size_t>(length));
        qivra::platform::writeFileAtomically(output, text);
    }
}
