/*
 * Picks the coach's words from a move's classification and the count of user moves, keeping no
 * state between calls. The count decides both whether routine moves get a comment and which
 * wording is used, so the same input gives the same choice. Only warnings are filtered by
 * severity, and only they offer a takeback.
 */
#include "app/play/coach_feedback.h"

#include "common/language.h"

namespace tolvera::CoachFeedback {

std::optional<CoachComment> message(MoveClassification classification, const std::optional<QString>& bestSAN,
                                    int minSeverity, int userMoves)
{
    // The leading space belongs to the suffix, so a text reads correctly whether or not a best
    // move follows.
    const QString suffix = bestSAN ? qtr(" Eng yaxshisi {0} edi.", *bestSAN) : QString();
    // Alternates the two wordings: user move 1 gets the second text, move 2 the first.
    const bool even = userMoves % 2 == 0;
    // Severities run from 1 for an inaccuracy to 3 for a blunder. With a minimum of 2,
    // inaccuracies pass in silence while mistakes, misses and blunders are still mentioned.
    const auto warning = [&](int severity, const QString& text) -> std::optional<CoachComment> {
        if (severity < minSeverity)
            return std::nullopt;
        return CoachComment{text, CoachTone::warning, true};
    };
    switch (classification) {
    case MoveClassification::brilliant:
        return CoachComment{even ? qtr("Ajoyib topilma! Qurbonlik o'zini oqladi: bu Brilliant yurish.")
                                 : qtr("Vaqt bilan zo'r g'oya! Bunday yurishni juda kam o'yinchi ko'radi."),
                            CoachTone::praise, false};
    case MoveClassification::great:
        return CoachComment{even ? qtr("Zo'r! Bu yagona to'g'ri yurish edi.")
                                 : qtr("Aniq topdingiz: boshqa yurishlar pozitsiyani buzardi."),
                            CoachTone::praise, false};
    case MoveClassification::book:
        // Speaks on user moves 4, 8, 12 and so on, so a long opening is not commented at each
        // step.
        if (userMoves % 4 != 0)
            return std::nullopt;
        return CoachComment{qtr("Bu debyut nazariyasidagi yurish."), CoachTone::info, false};
    case MoveClassification::forced:
    case MoveClassification::best:
    case MoveClassification::excellent:
    case MoveClassification::good: {
        if (userMoves % 4 != 1)
            return std::nullopt;
        // Moves 1, 5, 9, 13 ... walk through the four texts in turn.
        const QStringList texts = praise();
        // On move 5, 5 / 4 = 1 picks the second text; on move 17, 4 % 4 = 0 wraps back to the
        // first.
        return CoachComment{texts[(userMoves / 4) % texts.size()], CoachTone::praise, false};
    }
    case MoveClassification::inaccuracy: return warning(1, qtr("Bu yurish biroz noaniq.{0}", suffix));
    case MoveClassification::mistake:
        return warning(2, qtr("Xato yurish.{0} Orqaga qaytarib, qayta urinib ko'rasizmi?", suffix));
    case MoveClassification::miss:
        return warning(2, qtr("Raqib xato qilgan edi, lekin imkoniyat qo'ldan ketdi.{0}", suffix));
    case MoveClassification::blunder:
        return warning(
            3, qtr("Ehtiyot bo'ling, bu qo'pol xato!{0} Orqaga qaytarib, boshqa yurishni topishingiz mumkin.", suffix));
    }
    return std::nullopt;
}

QString gameOverMessage(std::optional<GameResult> result, PieceColor userColor)
{
    const GameResult win = userColor == PieceColor::white ? GameResult::whiteWins : GameResult::blackWins;
    // An empty optional equals neither a win nor a draw, so a game without a result falls through
    // to the last text.
    if (result == win)
        return qtr("Tabriklayman, g'alaba! \"O'yin tahlili\" orqali eng yaxshi lahzalaringizni ko'ring.");
    if (result == GameResult::draw)
        return qtr("Durang. \"O'yin tahlili\"da qayerda yutish mumkin bo'lganini ko'rib chiqamiz.");
    // clang-format off
    return qtr("Bu o'yin yutqazildi, lekin xatolardan o'rganiladi. \"O'yin tahlili\" tugmasini bosing, birga ko'rib chiqamiz.");
    // clang-format on
}

QStringList praise()
{
    return {qtr("Yaxshi yurish."), qtr("To'g'ri yo'ldasiz."), qtr("Yaxshi davom etyapsiz."), qtr("Aniq yurish.")};
}

} // namespace tolvera::CoachFeedback
