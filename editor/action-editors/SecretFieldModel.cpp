#include "editor/action-editors/SecretFieldModel.h"

namespace qivra::editor {

SecretFieldModel::SecretFieldModel(Binding<std::string> secret, QObject* parent)
    : SecretFieldModel(std::move(secret), {}, {}, {tr("password saved"), tr("(optional)")},
                       parent) {}

SecretFieldModel::SecretFieldModel(Binding<std::string> secret, Keeper keeper, std::string marker,
                                   Texts texts, QObject* parent)
    : QObject(parent),
      secret_(std::move(secret)),
      onShowing_(secret_.get()),
      keeper_(std::move(keeper)),
      marker_(std::move(marker)),
      texts_(std::move(texts)) {}

QString SecretFieldModel::placeholder() const {
    return saved() ? texts_.saved : texts_.empty;
}

bool SecretFieldModel::saved() const {
    return !onShowing_.empty() && secret_.get() == onShowing_;
}

void SecretFieldModel::edit(const QString& text) {
    if (keeper_) {
        typed_ = text;
    } else {
        secret_.set(text.isEmpty() ? onShowing_ : text.toStdString());
    }
    Q_EMIT changed();
}

void SecretFieldModel::commit() {
    if (!keeper_ || typed_.trimmed().isEmpty()) return;
    const std::string key = typed_.toStdString();
    typed_.clear();
    if (keeper_(key)) {
        onShowing_ = marker_;
        message_.clear();
    } else {
        onShowing_ = key;
        message_ = texts_.refused.isEmpty()
                       ? tr("The keyring could not keep the key, so it stays in this command.")
                       : texts_.refused;
    }
    secret_.set(onShowing_);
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
