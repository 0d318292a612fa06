#pragma once

#include <QTextBrowser>
#include <memory>
#include <string>

namespace qivra::app {

// The product's own window for the installed manual, for a desktop where no
// application opens it: the page at its section, its links followed inside.
// Made when first shown; main thread.
class ManualWindow {
public:
    static constexpr const char* title = "Qivra Pro Help";

    // Shows the page at `address` (a file:// address, with the section as its
    // fragment) and brings the window to the front.
    void show(const std::string& address);

private:
    std::unique_ptr<QTextBrowser> browser_;
};

}  // namespace qivra::app
