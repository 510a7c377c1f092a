/*
 * Serves the league look to QML by integer tier index and paints the tier's glyph. Each tier index
 * goes through tierAtIndex, which clamps it, before any look is read from the shared table. The
 * glyph item stores its inputs as given; a setter that changes one emits the shared signal and
 * schedules a repaint, and paint reads them all.
 */
#include "app/design/league_style.h"

#include "app/design/league_tier_style.h"
#include "app/design/symbol_icons.h"
#include "app/design/tier_glyph_painter.h"
#include "protocol/wire_fields.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tolvera {

QColor LeagueStyle::violet() const
{
    return tierColor(LeagueTier::rook);
}

QColor LeagueStyle::night() const
{
    return promotionNight;
}

QColor LeagueStyle::medalInk() const
{
    return QColor(0x1B, 0x1F, 0x27);
}

QColor LeagueStyle::color(int tier) const
{
    return tierColor(tierAtIndex(tier));
}

QString LeagueStyle::title(int tier) const
{
    return tierTitle(tierAtIndex(tier));
}

QString LeagueStyle::level(int tier) const
{
    return tierLevelText(tierAtIndex(tier));
}

int LeagueStyle::tierOf(const QString& raw) const
{
    return tierIndex(fromRawText<LeagueTier>(raw).value_or(LeagueTier::pawn));
}

QColor LeagueStyle::medalColor(int rank) const
{
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return tolvera::medalColor(rank).value_or(QColor(Qt::transparent));
}

bool LeagueStyle::hasMedal(int rank) const
{
    return tolvera::medalColor(rank).has_value();
}

LeagueGlyph::LeagueGlyph(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LeagueGlyph::setTier(int tier)
{
    if (tier == m_tier)
        return;
    m_tier = tier;
    emit glyphChanged();
    update();
}

void LeagueGlyph::setGlyphSize(double size)
{
    if (size == m_glyphSize)
        return;
    m_glyphSize = size;
    emit glyphChanged();
    update();
}

void LeagueGlyph::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit glyphChanged();
    update();
}

void LeagueGlyph::paint(QPainter* painter)
{
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    QImage image = tierSymbolImage(tierAtIndex(m_tier), side, m_glyphSize);
    if (image.isNull()) {
        // Three pixels per unit of side, rounded up, so a side of 12.5 gives 38.
        const int pixels = int(std::ceil(side * 3));
        image = renderSymbol(QStringLiteral("trophy.fill"), m_color, QSize(pixels, pixels));
    } else {
        // Only the picture's alpha counts: fill it with the tint.
        image = image.copy();
        QPainter tint(&image);
        // SourceIn scales the fill by the alpha already there, so a half-transparent edge pixel
        // gets half-strength tint. This painter ends with the block, before the image is drawn
        // below.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(image.rect(), m_color);
    }
    // Centres the square: an item 40 by 24 gets side 24 at x 8, y 0.
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

} // namespace tolvera

#include "moc_league_style.cpp"
