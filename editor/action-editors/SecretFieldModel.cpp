#include "editor/action-editors/SecretFieldModel.h"

namespace qivra::editor {

SecretFieldModel::SecretFieldModel(Binding<std::string> secret, QObject* parent)
    : QObject(parent), secret_(std::move(secret)), onShowing_(secret_.get()) {}

QString SecretFieldModel::placeholder() const {
    return saved() ? tr("password saved") : tr("(optional)");
}

bool SecretFieldModel::saved() const {
    return !onShowing_.empty() && secret_.get() == onShowing_;
}

void SecretFieldModel::edit(const QString& text) {
    secret_.set(text.isEmpty() ? onShowing_ : text.toStdString());
    Q_EMIT changed();
}

void SecretFieldModel::forget() {
    secret_.set({});
    Q_EMIT changed();
}

void SecretFieldModel::refresh() {
    Q_EMIT changed();
}

}  // namespace qivra::editor
