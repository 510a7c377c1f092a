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
    case GameTermination::unspecified: return {};
    }
    return {};
}

QString kindText(PieceKind kind)
{
    switch (kind) {
    case PieceKind::pawn: return translate("piyoda");
    case PieceKind::knight: return QStringLiteral("ot");
    case PieceKind::bishop: return QStringLiteral("fil");
    case PieceKind::rook: return QStringLiteral("rux");
    case PieceKind::queen: return translate("farzin");
    case PieceKind::king: return translate("shoh");
    }
    return {};
}

} // namespace

QString localizedSentence(const GameOutcome& outcome)
{
    const QString result = resultText(outcome.result);
    const QString word = terminationText(outcome.termination);
    return word.isEmpty() ? result : result + QStringLiteral(" · ") + word;
}

QString accessibilityText(Square square, std::optional<Piece> occupant)
{
    const QString name = qstr(square.name());
    if (!occupant)
        return name + QStringLiteral(", bo'sh");
    const QString color = occupant->color == PieceColor::white ? QStringLiteral("oq") : translate("qora");
    return name + QStringLiteral(", ") + color + u' ' + kindText(occupant->kind);
}

} // namespace tolvera
