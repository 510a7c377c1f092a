#pragma once

#include <QStringView>

#include <limits>

namespace tolvera {

// User-visible characters (grapheme clusters): an emoji with its modifiers or a letter with its
// combining marks counts once, whatever its UTF-16 length. Counting stops past stopAfter, for
// limits on text of any length.
[[nodiscard]] qsizetype visibleLength(QStringView text,
                                      qsizetype stopAfter = std::numeric_limits<qsizetype>::max() - 1);

} // namespace tolvera
