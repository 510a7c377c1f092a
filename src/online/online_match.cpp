/*
 * Builds the client's picture of an online game from a server snapshot and answers what the
 * screens ask of it: whose turn it is, whether a takeback may be requested, how much time is left.
 * fromSnapshot replays the moves and lets continues decide whether the earlier match is the same
 * game and hands on its outcome. Clocks do not tick here; remainingMs works them out from the last
 * received values and their arrival time.
 */
#include "online/online_match.h"

#include "core/errors.h"

#include <QStringList>

namespace tolvera {

bool OnlineMatch::continues(const GameSnapshot& snapshot, const OnlineMatch& previous, bool begins)
{
    return previous.id == snapshot.gameID && previous.side == snapshot.yourSide
        && previous.whiteName == snapshot.whiteName && previous.blackName == snapshot.blackName
        && !(begins && previous.result);
}

QString OnlineMatch::identity() const
{
    // The line break keeps the parts apart: id 1 with instance 12 and id 11 with instance 2 would
    // otherwise both start with 112.
    return QStringList{id, QString::number(instance), whiteName, blackName}.join(u'\n');
}

OnlineMatch OnlineMatch::fromSnapshot(const GameSnapshot& snapshot, const OnlineMatch* previous, Millis now,
                                      bool begins)
{
    OnlineMatch match;
    match.game = Game(Position::start());
    for (const QString& text : snapshot.moves) {
        const auto move = Move::fromUci(text.toStdString());
        if (!move)
            break;
        try {
            match.game.play(*move);
        } catch (const GameError&) {
            // The moves before the refused one stay played, so the match holds a shorter game.
            break;
        }
    }
    match.id = snapshot.gameID;
    match.side = snapshot.yourSide;
    match.whiteName = snapshot.whiteName;
    match.blackName = snapshot.blackName;
    match.whiteCountry = snapshot.whiteCountry;
    match.blackCountry = snapshot.blackCountry;
    match.whiteAvatar = snapshot.whiteAvatar;
    match.blackAvatar = snapshot.blackAvatar;
    match.whiteTier = snapshot.whiteTier;
    match.blackTier = snapshot.blackTier;
    match.whiteUsername = snapshot.whiteUsername;
    match.blackUsername = snapshot.blackUsername;
    match.time = snapshot.time;
    match.clocks = snapshot.clocks;
    match.clocksReceivedAt = now;
    match.drawOfferedBy = snapshot.drawOfferedBy;
    match.takebackOfferedBy = snapshot.takebackOfferedBy;
    match.whiteRating = snapshot.whiteRating;
    match.blackRating = snapshot.blackRating;
    match.isRated = snapshot.rated.value_or(false);
    if (previous && continues(snapshot, *previous, begins)) {
        match.instance = previous->instance;
        match.result = previous->result;
        match.ratingChange = previous->ratingChange;
    }
    return match;
}

Side OnlineMatch::sideToMove() const
{
    return game.position().sideToMove() == PieceColor::white ? Side::white : Side::black;
}

bool OnlineMatch::canRequestTakeback() const
{
    if (result || takebackOfferedBy)
        return false;
    const std::size_t played = game.moves().size();
    // The player needs a move of their own to take back. On their turn the last move is the
    // opponent's, so two must have been played: Black facing White's first move cannot ask, White
    // after one move each can.
    return played >= (isMyTurn() ? 2u : 1u);
}

qint64 OnlineMatch::remainingMs(Side s, Millis at) const
{
    const qint64 value = clocks.milliseconds(s);
    if (result || clocks.running != s)
        return value;
    // With 60000 ms received at 1000 and asked at 4500, 56500 is left; an overrun gives 0.
    const qint64 elapsed = (at - clocksReceivedAt).count();
    const qint64 left = value - elapsed;
    return left >= 1 ? left : 0;
}

} // namespace tolvera
