#pragma once

#include "platform/menus/PopupMenuPresenter.h"

namespace qivra::platform {

// Pop-up menus as QMenu at the cursor (needs a QApplication). Titles show
// as plain text ("&" is doubled so it never becomes a mnemonic), icons come
// from the icon theme or a file at 16 × 16, and submenus are filled when
// they are about to show.
class QtPopupMenuPresenter final : public PopupMenuPresenter {
public:
    void show(const std::vector<PopupMenuItem>& items) override;
};

}  // namespace qivra::platform
