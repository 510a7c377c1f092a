#pragma once

#include "board/board_theme.h"
#include "core/piece.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tolvera {

// One side as the versus intro shows it.
struct VersusPlayer {
    QString name; // shown as it is
    QString detail; // empty hides the line
    PieceColor color = PieceColor::white;
    std::optional<QString> avatar; // Base64 of an encoded image

    friend bool operator==(const VersusPlayer&, const VersusPlayer&) = default;
};

namespace VersusIntro {

// (hash * 31 + code point) mod 100003 over the name's Unicode scalar values; 0 for an empty name.
[[nodiscard]] std::int64_t nameHash(const QString& name);

// The opponent's half: a flat colour theme picked by the name's hash among those that are not the
// user's own, so one name always gets the same board and never the user's colours.
[[nodiscard]] BoardTheme opponentTheme(const BoardTheme& userTheme, const QString& opponentName);

} // namespace VersusIntro

} // namespace tolvera
