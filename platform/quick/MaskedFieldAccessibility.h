#pragma once

namespace qivra::platform {

// Puts every Qt Quick text field that is masked when a screen reader
// first meets it (TextInput or TextField in a password or no-echo mode),
// or that declares `property bool secret: true` because it can be masked, on
// the accessibility bus through our own interface: password text while
// masked, the field's `Accessible.name`, and bullets in place of its text,
// so no accessibility client can read a typed secret. Qt's own interface
// would give such a TextField no name and hand out the unmasked text. A
// field the user unmasks (a "Show key" button) reads as plain editable
// text until it is masked again. Idempotent; call on the main thread once
// Qt Quick is loaded, before the first window shows.
void installMaskedFieldAccessibility();

}  // namespace qivra::platform
