/*
 * Picks an opponent's board theme from a hash of their name, leaving out the user's own theme.
 */
#include "app/play/versus_intro.h"

#include <vector>

namespace tolvera::VersusIntro {

std::int64_t nameHash(const QString& name)
{
    std::int64_t hash = 0;
    for (const char32_t v : name.toUcs4())
        hash = (hash * 31 + std::int64_t(v)) % 100003;
    return hash;
}

BoardTheme opponentTheme(const BoardTheme& userTheme, const QString& opponentName)
{
    std::vector<BoardTheme> candidates;
    for (const BoardTheme& theme : BoardTheme::colored())
        if (theme.id != userTheme.id)
            candidates.push_back(theme);
    // The hash is never negative, so the remainder is a valid index: 2113 over five candidates
    // gives 3. At least one coloured theme must differ from the user's.
    return candidates[std::size_t(nameHash(opponentName) % std::int64_t(candidates.size()))];
}

} // namespace tolvera::VersusIntro
