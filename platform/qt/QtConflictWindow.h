#pragma once

#include <memory>

#include "platform/windows/ConflictWindow.h"

class QDialog;

namespace qivra::platform {

// The conflict window as a 500 × 330 dialog: the application's icon, a bold
// title, the message as plain text and one default button. Main thread only.
class QtConflictWindow final : public ConflictWindow {
public:
    QtConflictWindow();
    ~QtConflictWindow() override;

    void runModal(const Content& content) override;
    void show(const Content& content, std::function<void()> onDismiss) override;
    bool isVisible() const override;
    void raise() override;
    void dismiss() override;

private:
    QDialog* build(const Content& content);
    void finished();

    std::unique_ptr<QDialog> dialog_;
    std::function<void()> onDismiss_;
};

}  // namespace qivra::platform
