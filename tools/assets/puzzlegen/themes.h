#pragma once

#include "core/position.h"

#include <QStringList>

#include <vector>

namespace puzzlegen {

// The lesson themes a line shows, read from its geometry: line[0] is the opponent's set-up move played
// from start, then solver and opponent moves alternate, ending on the solver's move.
QStringList tagThemes(const tolvera::Position& start, const std::vector<tolvera::Move>& line);

// The lesson themes in curriculum order.
const QStringList& lessonThemes();

} // namespace puzzlegen
