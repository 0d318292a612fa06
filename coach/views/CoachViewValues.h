#pragma once

#include <QVariant>

#include "coach/core/CoachCard.h"
#include "coach/core/CoachLesson.h"
#include "coach/views/CoachReplyLayout.h"

namespace tovira {

// The values the coach's QML draws, as maps of rich and plain texts. Titles,
// card items and suggestions are verbatim (escaped, marks kept); lesson lines,
// callout bodies and paragraphs go through the inline converter.
QVariantMap styledValue(const CoachStyledText& text);
QVariantMap replyValue(const CoachReplyLayout& layout);
// Blocks carry their 1-based position as `badge`; `hasPoster` tells the view
// to offer "AI Canvas" (when the host has a canvas).
QVariantMap lessonValue(const CoachLesson& lesson);
QVariantMap cardValue(const CoachCard& card);

}  // namespace tovira
