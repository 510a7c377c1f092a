#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tolvera {

struct Move;
class Position;

// What happened on a board, as far as sounds care.
enum class BoardEvent { move, capture, castle, promotion, check, gameOver, illegal };

// The event of a played move; first match wins, so a mating capture is a capture (the model adds
// gameOver itself) and a checking promotion is a check.
[[nodiscard]] BoardEvent boardEventForMove(const Move& move, const Position& before, const Position& after);

enum class SoundEffect { move, capture, castle, check, promotion, gameOver, illegal, great, brilliant };

inline constexpr std::array<SoundEffect, 9> allSoundEffects{
    SoundEffect::move,      SoundEffect::capture, SoundEffect::castle,
    SoundEffect::check,     SoundEffect::promotion, SoundEffect::gameOver,
    SoundEffect::illegal,   SoundEffect::great,   SoundEffect::brilliant,
};

// The raw name, which is also the sound file's base name.
[[nodiscard]] QString soundEffectName(SoundEffect effect);
[[nodiscard]] std::optional<SoundEffect> soundEffectFromName(QStringView name);
// Every board event sounds the effect of the same name.
[[nodiscard]] SoundEffect soundEffectFor(BoardEvent event);

// Receives the events of a board on the main thread.
class BoardFeedback {
public:
    virtual ~BoardFeedback() = default;
    virtual void handle(BoardEvent event) = 0;
};

} // namespace tolvera
