#pragma once

#include <string>
#include <vector>

#include "editor/shell/HelpTargets.h"

namespace qivra::editor {

// The marked views the pointer is over, which nest: an area holds a
// section that holds a button, and one move may enter all three in any
// order. The most specific one speaks (a control before a section before
// an area, the latest entered among equals); leaving it hands back to the
// view around it. Views with one identifier count as one. Holds the
// targets' addresses: they are the editor's fixed targets.
class HoveredHelpTargets {
public:
    void enter(const HelpTarget& target);
    void leave(const std::string& identifier);
    // None while the pointer is over no marked view.
    const HelpTarget* speaking() const;

private:
    std::vector<const HelpTarget*> hovered_;
};

}  // namespace qivra::editor
