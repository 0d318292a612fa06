#include "app/StartingMenu.h"

namespace qivra::app {

std::vector<platform::MenuEntry> startingMenu() {
    return {platform::MenuEntry::label("Qivra Pro is starting\u2026")};
}

}  // namespace qivra::app
