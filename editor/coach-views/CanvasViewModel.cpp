#include "editor/coach-views/CanvasViewModel.h"

namespace qivra::editor {

CanvasViewModel::CanvasViewModel(CanvasManager& canvas, bool embedded,
                                 platform::Clipboard* clipboard, QObject* parent)
    : QObject(parent), canvas_(canvas), embedded_(embedded), clipboard_(clipboard) {
    connect(&canvas_, &CanvasManager::countChanged, this, [this] {
        Q_EMIT countChanged();
        if (shown_) Q_EMIT scrollToEndRequested();
    });
}

QString CanvasViewModel::countText() const {
    return tr("%1 items").arg(canvas_.count());
}

QString CanvasViewModel::emptyMessage() const {
    if (embedded_)
        return tr(
            "Visual guides appear here as you chat —\nstep posters, checklists, and "
            "walkthroughs.");
    return tr(
        "AI can push content here — text, code, images,\nstatus updates, and more. It's "
        "the AI's workspace\nwhere you can see what it's working on.");
}

void CanvasViewModel::appeared() {
    canvas_.reshowLastPoster();
    shown_ = true;
}

void CanvasViewModel::disappeared() {
    shown_ = false;
}

void CanvasViewModel::copyAsText() {
    if (clipboard_) clipboard_->setText(canvas_.plainText());
}

void CanvasViewModel::openFullScreen() {
    canvas_.reveal();
}

}  // namespace qivra::editor
