/*
 * Chooses the one line the coach says for the current state of a lesson's puzzle session. The
 * session's phase selects a group of lines; within it the latest message, the mistakes, the hints
 * and the clean streak are tested in turn, and the first match wins. Nothing is stored here, so
 * the same input gives the same line, and the caller has to ask again after a change.
 */
#include "lesson_coach.h"

#include "common/language.h"

namespace tolvera {

QString lessonTip(const Lesson& lesson, int tipIndex)
{
    if (lesson.tips.isEmpty())
        return lesson.summary;
    const int count = int(lesson.tips.size());
    // The double remainder folds an index of either sign into the list: with 3 tips, 7 gives 1 and
    // -1 gives (-1 + 3) % 3 = 2. The empty list has to be handled first, as it would mean dividing
    // by zero.
    return lesson.tips[((tipIndex % count) + count) % count];
}

QString lessonCoachMessage(const LessonCoachInput& input)
{
    using Phase = PuzzleSession::Phase;
    using Kind = PuzzleMessage::Kind;
    const PuzzleSession& session = input.session;
    const auto greeting = [&] {
        return qtr("Salom! Men sizning ustozingizman. «{0}» mavzusini birga o'rganamiz.", input.lesson.title);
    };
    const auto& run = session.run();
    // The branches below read the run's mistakes and hints, so a session without a run must leave
    // here.
    if (!run)
        return greeting();
    const auto& message = session.message();
    const QString tip = lessonTip(input.lesson, input.tipIndex);
    switch (session.phase()) {
    case Phase::idle:
        return greeting();
    case Phase::settingUp:
        return qtr("Raqib yurdi. Pozitsiyaga diqqat bilan qarang.");
    case Phase::solving:
        // A message about the latest move comes before the streak and the tip, which fill in only
        // when none of these three kinds is present.
        if (message && message->kind == Kind::hint)
            return message->showsTarget
                ? qtr("Mana qayerga yurish kerak. Nima uchun bu yurish ishlashini o'ylab ko'ring.")
                : qtr("Shu figura bilan yurish kerak. U qayerga borishi mumkin?");
        if (message && message->kind == Kind::keepGoing)
            return qtr("To'g'ri yo'ldasiz! Davom eting.");
        if (message && message->kind == Kind::wrong)
            return run->mistakes() >= 2
                ? qtr("Qiynalayapsizmi? «Maslahat» tugmasini bosing: avval figurani, keyin katakni ko'rsataman.")
                : qtr("Bu emas. Mavzuni eslang: {0}", tip);
        if (input.cleanStreak >= 2)
            return qtr("{0} ta masala ketma-ket xatosiz! Shu tempni saqlang.", input.cleanStreak);
        return qtr("Eslab qoling: {0}", tip);
    case Phase::solved:
        // Completion outranks the rest, so the last puzzle gets the closing line even when it took
        // hints or mistakes. A clean solve then needs a streak of 3 to be counted aloud; a streak
        // of 2 gets the plain praise.
        if (input.complete)
            return qtr("Dars tugadi! Barakalla, mavzuni puxta o'zlashtirdingiz.");
        if (run->mistakes() != 0 || run->hintsUsed() != 0)
            return qtr("Yechdingiz! Keyingi safar yordamsiz va xatosiz urinib ko'ring.");
        if (input.cleanStreak < 3)
            return qtr("Ajoyib, xatosiz yechdingiz!");
        return qtr("{0} ta ketma-ket xatosiz! Siz bu mavzuni bilasiz.", input.cleanStreak);
    case Phase::revealed:
        return qtr("Hechqisi yo'q. Yechimni diqqat bilan ko'ring va eslab qoling: {0}", tip);
    }
    return greeting();
}

} // namespace tolvera
