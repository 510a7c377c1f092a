/*
 * Turns a played move into one board event and an event into the sound that goes with it. The move
 * is judged from the positions before and after it: check is read from the later one, while the
 * mover and what it took are read from the earlier one. The tests run in order of priority and the
 * first match decides. Sound names are looked up by enumerator value in one direction and by a
 * linear search in the other.
 */
#include "board_feedback.h"

#include "core/move.h"
#include "core/position.h"

#include <cstdlib>

namespace tolvera {

namespace {

// Indexed by SoundEffect's value, so the order must follow that enum, where check comes before
// promotion.
constexpr std::array<const char16_t*, 9> effectNames{
    u"move", u"capture", u"castle", u"check", u"promotion", u"gameOver", u"illegal", u"great", u"brilliant",
};

} // namespace

QString soundEffectName(SoundEffect effect)
{
    return QString::fromUtf16(effectNames[std::size_t(effect)]);
}

std::optional<SoundEffect> soundEffectFromName(QStringView name)
{
    for (SoundEffect effect : allSoundEffects)
        if (name == QStringView(effectNames[std::size_t(effect)]))
            return effect;
    return std::nullopt;
}

BoardEvent boardEventForMove(const Move& move, const Position& before, const Position& after)
{
    // A mate is not a check: the board sends gameOver after the move's own event.
    if (after.isInCheck() && !after.isCheckmate())
        return BoardEvent::check;
    if (move.promotion)
        return BoardEvent::promotion;
    const auto mover = before.piece(move.from);
    const int fileChange = move.to.file() - move.from.file();
    if (mover && mover->kind == PieceKind::king && std::abs(fileChange) == 2)
        return BoardEvent::castle;
    // Covers en passant, whose target square is empty.
    if (mover && mover->kind == PieceKind::pawn && fileChange != 0)
        return BoardEvent::capture;
    // Castling and pawn moves are settled above, so a piece on the target square means an ordinary
    // capture.
    if (before.piece(move.to))
        return BoardEvent::capture;
    return BoardEvent::move;
}

SoundEffect soundEffectFor(BoardEvent event)
{
    // Mapped by name because the two enums are ordered differently: promotion is 3 as an event but
    // 4 as a sound, so a cast would play check for it.
    switch (event) {
    case BoardEvent::move: return SoundEffect::move;
    case BoardEvent::capture: return SoundEffect::capture;
    case BoardEvent::castle: return SoundEffect::castle;
    case BoardEvent::promotion: return SoundEffect::promotion;
    case BoardEvent::check: return SoundEffect::check;
    case BoardEvent::gameOver: return SoundEffect::gameOver;
    case BoardEvent::illegal: return SoundEffect::illegal;
    }
    return SoundEffect::move;
}

} // namespace tolvera
