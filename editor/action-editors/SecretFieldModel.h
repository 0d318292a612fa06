#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "editor/action-editors/ParameterBindings.h"

namespace qivra::editor {

// A write-only secret field over one string entry (a password, a key): the
// field never receives the stored value. It starts empty; its placeholder
// tells whether a secret was stored when the form appeared. Each edit writes
// the typed text; an edit that leaves the field empty writes back the value
// found on showing, so erasing what was typed never loses the saved secret.
// forget() writes "". The placeholder says "password saved" while the
// stored secret is the one found on showing, else "(optional)". Main thread only.
class SecretFieldModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    // A secret is stored and the field has not replaced it: "Forget" shows.
    Q_PROPERTY(bool saved READ saved NOTIFY changed)

public:
    // Reads the value found on showing now.
    SecretFieldModel(Binding<std::string> secret, QObject* parent = nullptr);

    QString placeholder() const;
    bool saved() const;
    Q_INVOKABLE void edit(const QString& text);
    Q_INVOKABLE void forget();

public Q_SLOTS:
    // The stored entry may have changed.
    void refresh();

Q_SIGNALS:
    void changed();

private:
    Binding<std::string> secret_;
    std::string onShowing_;
};

}  // namespace qivra::editor
