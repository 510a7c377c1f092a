#pragma once

#include "app/rules/puzzle_session.h"
#include "content/curriculum.h"

#include <QString>

namespace tolvera {

// What the lesson coach says about the session beside it; recomputed on every change.
struct LessonCoachInput {
    const Lesson& lesson;
    const PuzzleSession& session;
    int tipIndex = 0;
    int cleanStreak = 0;
    bool complete = false;
};

// The tip quoted at tipIndex, or the lesson's summary when it has no tips.
[[nodiscard]] QString lessonTip(const Lesson& lesson, int tipIndex);
[[nodiscard]] QString lessonCoachMessage(const LessonCoachInput& input);

} // namespace tolvera
