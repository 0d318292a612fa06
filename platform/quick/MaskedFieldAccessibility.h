#pragma once

namespace qivra::platform {

// Puts every accessible Qt Quick text input (TextInput, TextField) on
// the accessibility bus through our own interface, named by its
// `Accessible.name` (Qt answers none for a masked TextField, so such a
// field also gives its name as `property string maskedName`). While its
// echo mode masks it, it is password text whose text reads bullets, so no
// accessibility client can read a typed secret; unmasked (a "Show key"
// button), it reads what it shows. Qt's own interface would give a masked
// TextField no name and hand out its unmasked text. The text events a
// masked input sends (inserted, removed, replaced text) also name bullets,
// not the characters: the handler installed before this one, if any, gets
// them so. Idempotent; call on the main thread once Qt Quick and its
// templates are loaded, before the first window shows.
void installMaskedFieldAccessibility();

}  // namespace qivra::platform
