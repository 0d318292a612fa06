#pragma once

#include "coach/core/CoachLesson.h"

namespace tovira {

// The lessons that ship with the coach, shown without asking a model. Each
// call builds a fresh value.
namespace CoachLessonLibrary {

// How to set up voice input, spoken replies and the listen hotkey.
CoachLesson speechSetup();

}  // namespace CoachLessonLibrary

}  // namespace tovira
