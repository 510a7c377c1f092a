#include "core/position.h"
#include "core/game.h"
#include "core/pgn.h"

namespace tolvera {
} // namespace tolvera
