#pragma once

#include <initializer_list>
#include <memory>
#include <string>

namespace qivra::testing {

// Xlib's KeySym; <X11/keysym.h> names the keys. Xlib itself stays in
// XTestKeys.cpp: its macros (None, Bool…) break the Qt headers a test includes.
using KeySym = unsigned long;

// Key presses and clicks as another program would inject them: XTEST on a
// connection of their own, never noted as the product's.
class XTestKeys {
public:
    explicit XTestKeys(const char* display = nullptr);
    // Keys typed on the keyboard device `device` of the core keyboard (the
    // server's own "Xvfb keyboard", say) rather than on the XTEST device, as
    // a person types on a second keyboard: the server switches the core
    // keyboard between the two devices as they take turns.
    XTestKeys(const std::string& device, const char* display);
    ~XTestKeys();
    XTestKeys(const XTestKeys&) = delete;
    XTestKeys& operator=(const XTestKeys&) = delete;

    void press(KeySym keysym) { fake(keysym, true); }
    void release(KeySym keysym) { fake(keysym, false); }
    // Presses the keys in order and releases them in reverse.
    void chord(std::initializer_list<KeySym> keys) {
        for (KeySym key : keys)
            press(key);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            release(*key);
    }

    // Types `text` (printable ASCII) as a user does on the US layout:
    // Shift held for the characters on a key's upper level.
    void type(const std::string& text) { typeKeys(text, true); }
    // The same keys sent as fast as the connection takes them, with one round
    // trip at the end: no typist can send them sooner.
    void typeInOneBurst(const std::string& text);

    // A click at the screen point (x, y): the left button, or `button`
    // (3 is the right one).
    void click(int x, int y, unsigned button = 1);
    // A button pressed at (x, y) and held until releaseButton().
    void pressButton(int x, int y, unsigned button = 1);
    void releaseButton(unsigned button = 1);
    // The pointer to (x, y) on the root window, no button pressed.
    void move(int x, int y);

    // Whether another client holds the keyboard grabbed: a grab of our own
    // is refused. (When it is not, ours is let go at once.)
    bool keyboardGrabbedElsewhere();

private:
    void typeKeys(const std::string& text, bool waitForEach);
    // `waitForEach`: returns once the server has taken the key.
    void fake(KeySym keysym, bool down, bool waitForEach = true);

    struct Connection;
    std::unique_ptr<Connection> x_;
};

}  // namespace qivra::testing
