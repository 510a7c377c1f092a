/*
 * Flattens a Game and the details around it into one GameRecord, using the same date for the
 * record and for the PGN text so that the two agree.
 */
#include "app/play/game_recorder.h"

#include "common/text.h"
#include "core/pgn.h"

namespace tolvera {

QString pgnDate(const QDateTime& date)
{
    // Local time comes before the date is cut off: a game at 20:30 UTC on 4 March is dated 5 March
    // at UTC+5.
    const QDate day = date.toLocalTime().date();
    return QString::asprintf("%04d.%02d.%02d", day.year(), day.month(), day.day());
}

GameRecord makeGameRecord(const Game& game, const QString& white, const QString& black, std::int64_t whiteRating,
                          std::int64_t blackRating, const QString& kind, const QDateTime& date,
                          std::optional<bool> userIsWhite)
{
    const std::vector<PGNTag> tags{{"White", stdstr(white)},
                                   {"Black", stdstr(black)},
                                   {"Date", stdstr(pgnDate(date))},
                                   {"Event", stdstr(kind)}};
    GameRecord record;
    record.id = QUuid::createUuid();
    record.date = date;
    record.pgn = qstr(PGN::exportGame(game, tags));
    record.white = white;
    record.black = black;
    record.whiteRating = whiteRating;
    record.blackRating = blackRating;
    // Without an outcome the result is "*", the PGN mark for a game still open.
    record.result = game.outcome() ? qstr(toString(game.outcome()->result)) : QStringLiteral("*");
    record.kind = kind;
    // Counts single moves of either side, so 1. e4 e5 gives 2.
    record.moveCount = std::int64_t(game.moves().size());
    record.userIsWhite = userIsWhite;
    return record;
}

} // namespace tolvera
