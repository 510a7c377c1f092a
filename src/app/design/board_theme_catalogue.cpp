/*
 * Gives QML the ids of the textured and the coloured board themes as two lists, collected from
 * BoardTheme on each call and kept in its order.
 */
#include "app/design/board_theme_catalogue.h"

#include "board/board_theme.h"

namespace tolvera {

namespace {
QStringList idsOf(const std::vector<BoardTheme>& themes)
{
    QStringList ids;
    for (const BoardTheme& theme : themes)
        ids.push_back(theme.id);
    return ids;
}
} // namespace

QStringList BoardThemeCatalogue::texturedIds() const
{
    return idsOf(BoardTheme::textured());
}

QStringList BoardThemeCatalogue::coloredIds() const
{
    return idsOf(BoardTheme::colored());
}

} // namespace tolvera

#include "moc_board_theme_catalogue.cpp"
