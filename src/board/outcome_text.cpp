/*
 * Builds the interface-language sentences for a finished game and for a square read aloud. Each
 * public function assembles its text from small switch helpers, and the phrases pass through qtr
 * with the Uzbek wording as the lookup text. Changing a literal here therefore also changes what
 * is looked up.
 */
#include "outcome_text.h"

#include "common/language.h"
#include "common/text.h"

namespace tolvera {

namespace {

QString translate(std::string_view uzbek)
{
    return qtr(uzbek);
}

QString resultText(GameResult result)
{
    switch (result) {
    case GameResult::whiteWins: return translate("Oq yutdi");
    case GameResult::blackWins: return translate("Qora yutdi");
    case GameResult::draw: return translate("Durang");
    }
    // The switch has no default, so a compiler can warn when a new result is added without a text.
    // A value outside the enum gives an empty string.
    return {};
}

// "mat" and "pat" read the same in every language.
QString terminationText(GameTermination termination)
{
    switch (termination) {
    case GameTermination::checkmate: return QStringLiteral("mat");
    case GameTermination::resignation: return translate("taslim bo'ldi");
    case GameTermination::timeout: return translate("vaqt tugadi");
    case GameTermination::stalemate: return QStringLiteral("pat");
    case GameTermination::threefoldRepetition: return translate("uch marta takror");
    case GameTermination::fiftyMoveRule: return translate("50 yurish qoidasi");
    case GameTermination::insufficientMaterial: return translate("material yetarli emas");
    case GameTermination::timeoutVsInsufficientMaterial: return translate("vaqt tugadi, material yetarli emas");
    case GameTermination::agreement: return translate("kelishuv");
    // Empty on purpose: localizedSentence takes it as a sign to show the result alone.
    case GameTermination::unspecified: return {};
    }
    return {};
}

// Colour and kind are translated as one phrase, since Russian adjectives agree with the noun
// ("чёрный король", "чёрная ладья").
QString pieceText(Piece piece)
{
    const bool white = piece.color == PieceColor::white;
    switch (piece.kind) {
    // The whole phrase is one lookup, so a new kind needs two entries, one for each colour.
    case PieceKind::pawn: return white ? qtr("oq piyoda") : qtr("qora piyoda");
    case PieceKind::knight: return white ? qtr("oq ot") : qtr("qora ot");
    case PieceKind::bishop: return white ? qtr("oq fil") : qtr("qora fil");
    case PieceKind::rook: return white ? qtr("oq rux") : qtr("qora rux");
    case PieceKind::queen: return white ? qtr("oq farzin") : qtr("qora farzin");
    case PieceKind::king: return white ? qtr("oq shoh") : qtr("qora shoh");
    }
    return {};
}

} // namespace

QString localizedSentence(const GameOutcome& outcome)
{
    const QString result = resultText(outcome.result);
    const QString word = terminationText(outcome.termination);
    // The separator appears only with a reason behind it. A white win by timeout joins both parts,
    // while one with an unspecified termination reads just "Oq yutdi".
    return word.isEmpty() ? result : result + QStringLiteral(" · ") + word;
}

QString accessibilityText(Square square, std::optional<Piece> occupant)
{
    const QString name = qstr(square.name());
    // Only the word for an empty square is fixed text here; it does not go through qtr.
    if (!occupant)
        return name + QStringLiteral(", bo'sh");
    return name + QStringLiteral(", ") + pieceText(*occupant);
}

} // namespace tolvera
