#pragma once

#include <QString>

#include <cstddef>

namespace tolvera {

// The number of shipped openings as the current language groups digits ("10,359", "10 359").
[[nodiscard]] QString openingCountText(std::size_t count);
// The explorer mode's subtitle and its invitation line, quoting how many openings the book holds.
[[nodiscard]] QString explorerSubtitle(std::size_t count);
[[nodiscard]] QString explorerInvitation(std::size_t count);

} // namespace tolvera
