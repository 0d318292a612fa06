#pragma once

#include <string>
#include <vector>

namespace qivra::platform {

// Of the types a clipboard's owner offers (in its order), those worth
// reading to put its content back later: the content once, not every
// alias and conversion the owner serves. Kept, in the owner's order: plain
// text (text/plain; a text/plain;charset=… variant only when that is
// missing), rich text and HTML as offered, one image type (PNG when offered,
// else the first), and file lists (text/uri-list,
// x-special/gnome-copied-files). Everything else is dropped: Qt's image
// alias, the selection's own targets (TARGETS, TIMESTAMP, MULTIPLE), X11's
// text aliases (UTF8_STRING, STRING, TEXT, COMPOUND_TEXT), further images
// and any other type.
std::vector<std::string> restorableTypes(const std::vector<std::string>& offered);

}  // namespace qivra::platform
