#include "editor/shell/EditingSheet.h"

namespace qivra::editor {

void SheetPresentation::present(const QVariant& item, QPointF pointer, bool dontAnimate) {
    configured_ = false;
    presentEditingSheet<QVariant>({[this] { return item_; },
                                   [this](std::optional<QVariant> value) {
                                       item_ = std::move(value);
                                       Q_EMIT changed();
                                   }},
                                  item,
                                  {[this] { return origin_; },
                                   [this](std::optional<QPointF> value) {
                                       origin_ = value;
                                       Q_EMIT changed();
                                   }},
                                  dontAnimate, [pointer] { return pointer; });
}

void SheetPresentation::dismiss() {
    item_.reset();
    Q_EMIT changed();
}

bool SheetPresentation::takeGrowth() {
    if (!item_ || configured_) return false;
    configured_ = true;
    if (!origin_) return false;
    ++growths_;
    Q_EMIT changed();
    return true;
}

}  // namespace qivra::editor
