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

void CanvasViewModel::showDemo() {
    canvas_.addHeading("Welcome to AI Canvas");
    canvas_.addText(
        "This is where the AI shows its work. Everything the AI does appears here in real time.");
    canvas_.addDivider();
    canvas_.addStatus("Qivra Engine is running", CanvasStatusKind::success);
    canvas_.addStatus("3 shortcuts active", CanvasStatusKind::info);
    canvas_.addCode(
        "// Example: AI-generated shortcut\n"
        "const shortcut = qivra.shortcut(\"Greeting\", [qivra.typeText(\"Hello World\")]);\n"
        "shortcut.run();",
        "javascript");
    canvas_.addDivider();
    canvas_.updateProgress("Processing automation", 0.75);
    canvas_.addAction("Run Morning Routine", "morning-routine");
    canvas_.addText(
        "The AI can push text, code, status updates, progress bars, images, and action buttons "
        "here. It's a collaboration workspace.");
}

}  // namespace qivra::editor
