#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "editor/action-editors/ParameterBindings.h"

namespace qivra::editor {

// A write-only secret field over one string entry (a password, a key): the
// field never receives the stored value. It starts empty; its placeholder
// tells whether a secret was stored when the form appeared.
//
// Without a keeper each edit writes the typed text; an edit that leaves the
// field empty writes back the value found on showing, so erasing what was
// typed never loses the saved secret. forget() writes "".
//
// With a keeper (the keyring) the typed text stays here until commit()
// (Return, focus leaving, the form closing): the keeper then stores it and
// the entry gets `marker`; when the keeper refuses, the entry gets the typed
// text (which a binding over the keyring alone drops) and `message` says
// so. Either way the field is empty again.
//
// The placeholder is `savedText` while the stored secret is the one found on
// showing (or the one just committed), else `emptyText`. Main thread only.
class SecretFieldModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    // A secret is stored and the field has not replaced it: "Forget" shows.
    Q_PROPERTY(bool saved READ saved NOTIFY changed)
    // What the field holds: "" but for a typed text not yet committed.
    Q_PROPERTY(QString typed READ typed NOTIFY changed)
    // Why the last committed key stayed in the command, or "".
    Q_PROPERTY(QString message READ message NOTIFY changed)

public:
    // Stores a committed secret; true when it was kept.
    using Keeper = std::function<bool(const std::string&)>;
    struct Texts {
        QString saved;
        QString empty;
        // What `message` says when the keeper refused; none: the command's
        // text (the key stays in the command).
        QString refused = {};
    };

    // Reads the value found on showing now.
    SecretFieldModel(Binding<std::string> secret, QObject* parent = nullptr);
    SecretFieldModel(Binding<std::string> secret, Keeper keeper, std::string marker, Texts texts,
                     QObject* parent = nullptr);

    QString placeholder() const;
    bool saved() const;
    QString typed() const { return typed_; }
    QString message() const { return message_; }
    Q_INVOKABLE void edit(const QString& text);
    Q_INVOKABLE void commit();
    Q_INVOKABLE void forget();

public Q_SLOTS:
    // The stored entry may have changed.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    Binding<std::string> secret_;
    std::string onShowing_;
    Keeper keeper_;
    std::string marker_;
    Texts texts_;
    QString typed_;
    QString message_;
};

}  // namespace qivra::editor
