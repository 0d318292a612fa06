#include "editor/action-editors/SecretFieldModel.h"

#include <QPointer>

namespace qivra::editor {

SecretFieldModel::SecretFieldModel(Binding<std::string> secret, QObject* parent)
    : SecretFieldModel(std::move(secret), {}, {}, {tr("password saved"), tr("(optional)")},
                       parent) {}

SecretFieldModel::SecretFieldModel(Binding<std::string> secret, Keyring keyring, std::string marker,
                                   Texts texts, QObject* parent)
    : QObject(parent),
      secret_(std::move(secret)),
      onShowing_(secret_.get()),
      keyring_(std::move(keyring)),
      marker_(std::move(marker)),
      texts_(std::move(texts)) {
    if (keyring_.find)
        call<platform::SecretResult>(keyring_.find,
                                     [this](platform::SecretResult result) { found(result); });
}

template <class Result>
void SecretFieldModel::call(std::function<Result()> work, std::function<void(Result)> done) {
    if (!keyring_.offload) {
        done(work());
        return;
    }
    pending_ = true;
    Q_EMIT changed();
    // The worker may outlive the field: its outcome is dropped then.
    keyring_.offload->call(std::move(work), [self = QPointer<SecretFieldModel>(this),
                                             done = std::move(done)](Result result) {
        if (!self) return;
        self->pending_ = false;
        done(std::move(result));
    });
}

QString SecretFieldModel::placeholder() const {
    if (pending_) return tr("Waiting for the keyring…");
    return saved() ? texts_.saved : texts_.empty;
}

bool SecretFieldModel::saved() const {
    return !onShowing_.empty() && secret_.get() == onShowing_;
}

void SecretFieldModel::edit(const QString& text) {
    if (keyring_.keep) {
        typed_ = text;
    } else {
        secret_.set(text.isEmpty() ? onShowing_ : text.toStdString());
    }
    Q_EMIT changed();
}

void SecretFieldModel::commit() {
    if (!keyring_.keep || pending_ || typed_.trimmed().isEmpty()) return;
    const std::string key = typed_.toStdString();
    typed_.clear();
    call<bool>(keyring_.keep(key), [this, key](bool stored) { kept(key, stored); });
}

void SecretFieldModel::kept(const std::string& key, bool stored) {
    if (stored) {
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
    if (pending_) return;
    if (!keyring_.erase) {
        secret_.set({});
        Q_EMIT changed();
        return;
    }
    call<bool>(keyring_.erase, [this](bool done) { erased(done); });
}

void SecretFieldModel::erased(bool erased) {
    if (erased) {
        secret_.set({});
        message_.clear();
    } else {
        message_ = tr("The keyring could not delete the key; it is still saved.");
    }
    Q_EMIT changed();
}

void SecretFieldModel::found(const platform::SecretResult& result) {
    if (result.ok()) {
        onShowing_ = marker_;
        secret_.set(marker_);
    } else if (result.isFailure()) {
        message_ = tr("The keyring did not answer: %1").arg(QString::fromStdString(result.message));
    }
    Q_EMIT changed();
}

void SecretFieldModel::refresh() {
    Q_EMIT changed();
}

}  // namespace qivra::editor
