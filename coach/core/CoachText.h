#pragma once

#include "platform/text/CaseInsensitive.h"
#include "platform/text/Graphemes.h"
#include "platform/text/Trim.h"
#include "platform/text/Utf8.h"

namespace tovira {

// The coach counts and cuts text by user-perceived characters, so an emoji
// or a letter with combining marks counts once and is never split.
using qivra::platform::graphemeCount;
using qivra::platform::graphemePrefix;
using qivra::platform::hasMoreGraphemesThan;
using qivra::platform::isValidUtf8;
using qivra::platform::lowercased;
using qivra::platform::trimmedWhitespace;

}  // namespace tovira
