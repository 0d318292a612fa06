#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "editor/action-editors/ParameterBindings.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Offload.h"

namespace qivra::editor {

// A write-only secret field over one string entry (a password, a key): the
// field never receives the stored value. It starts empty; its placeholder
// tells whether a secret was stored when the form appeared.
//
// Without a keyring each edit writes the typed text; an edit that leaves the
// field empty writes back the value found on showing, so erasing what was
// typed never loses the saved secret. forget() writes "".
//
// With a keyring the typed text stays here until commit() (Return, focus
// leaving, the form closing): the keyring then stores it and the entry gets
// `marker`; when it refuses, the entry gets the typed text (which a binding
// over the keyring alone drops) and `message` says so. Either way the field
// is empty again.
//
// A keyring may wait for its unlock prompt or a slow daemon, so with an
// `Offload` its calls run on a worker: meanwhile `pending` holds, commit()
// and forget() change nothing (the typed text stays), and the outcome is
// applied on the main thread unless the field is gone by then (a key
// committed as its form closed is still stored, the entry then keeps what it
// had).
//
// The placeholder is `savedText` while the stored secret is the one found on
// showing (or the one just committed), else `emptyText`. Main thread only;
// the keyring's calls run on whichever thread `Offload` gives them.
class SecretFieldModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    // A secret is stored and the field has not replaced it: "Forget" shows.
    Q_PROPERTY(bool saved READ saved NOTIFY changed)
    // What the field holds: "" but for a typed text not yet committed.
    Q_PROPERTY(QString typed READ typed NOTIFY changed)
    // Why the last keyring call failed, or "".
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // A keyring call is under way.
    Q_PROPERTY(bool pending READ pending NOTIFY changed)

public:
    // Given a committed secret on the main thread, the keyring call that
    // stores it: true when it was kept.
    using Keeper = std::function<std::function<bool()>(const std::string&)>;
    using Offload = platform::Offload;
    struct Keyring {
        Keeper keep;
        // For a secret in the keyring alone: asked as the field appears
        // (found: the entry gets `marker`), and what forget() calls, true
        // once nothing is stored. None: the entry tells, forget() clears it.
        std::function<platform::SecretResult()> find = {};
        std::function<bool()> erase = {};
        // Where the calls run; none: where they are made.
        std::optional<Offload> offload = std::nullopt;
    };
    struct Texts {
        QString saved;
        QString empty;
        // What `message` says when the keyring refused; none: the command's
        // text (the key stays in the command).
        QString refused = {};
    };

    // Reads the value found on showing now.
    SecretFieldModel(Binding<std::string> secret, QObject* parent = nullptr);
    SecretFieldModel(Binding<std::string> secret, Keyring keyring, std::string marker, Texts texts,
                     QObject* parent = nullptr);

    QString placeholder() const;
    bool saved() const;
    QString typed() const { return typed_; }
    QString message() const { return message_; }
    bool pending() const { return pending_; }
    Q_INVOKABLE void edit(const QString& text);
    Q_INVOKABLE void commit();
    Q_INVOKABLE void forget();

public Q_SLOTS:
    // The stored entry may have changed.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    // Runs `work` as the keyring's calls run, then `done` with its outcome
    // on the main thread while this field lives.
    template <class Result>
    void call(std::function<Result()> work, std::function<void(Result)> done);
    void found(const platform::SecretResult& result);
    void kept(const std::string& key, bool stored);
    void erased(bool erased);

    Binding<std::string> secret_;
    std::string onShowing_;
    Keyring keyring_;
    std::string marker_;
    Texts texts_;
    QString typed_;
    QString message_;
    bool pending_ = false;
};

}  // namespace qivra::editor
