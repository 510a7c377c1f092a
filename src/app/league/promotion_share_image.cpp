/*
 * Paints the promotion picture into an image in memory, from top to bottom: background, product
 * name, medallion, tier name, player name and level line. The heights and gaps are added up first
 * to centre the whole stack, and y then walks down by the same amounts, so a changed gap must be
 * changed in the sum and in the step. drawMedallion builds its disc in layers, from the glow at
 * the back to the white piece in front.
 */
#include "app/league/promotion_share_image.h"

#include "app/design/league_tier_style.h"
#include "app/design/tier_glyph_painter.h"
#include "common/language.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace tolvera {

namespace {

const QColor backgroundTop = promotionNight;
// The design palette's navy, the gradient's foot.
const QColor backgroundBottom(0x14, 0x1C, 0x3A);

// The size is in pixels, not points, so the text fits its fixed boxes whatever the screen's
// resolution.
QFont cardFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void drawMedallion(QPainter& painter, LeagueTier tier, QPointF centre, double size)
{
    const QColor colour = tierColor(tier);
    // The glow behind the disc.
    QRadialGradient glow(centre, size / 2 + 60);
    QColor inner = colour;
    inner.setAlphaF(0.7);
    QColor outer = colour;
    outer.setAlphaF(0);
    // This stop lies on the disc's edge. For size 520 the disc's radius is 260 and the glow's 320,
    // so the stop is 0.8125 and the colour fades out over the last 60 pixels.
    glow.setColorAt(size / 2 / (size / 2 + 60), inner);
    glow.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, size / 2 + 60, size / 2 + 60);

    // The gradient starts at the upper left corner of the square around the disc, which makes that
    // side strong and the opposite one faint.
    QRadialGradient fill(centre - QPointF(size / 2, size / 2), size);
    QColor strong = colour;
    strong.setAlphaF(0.55);
    QColor faint = colour;
    faint.setAlphaF(0.18);
    fill.setColorAt(0, strong);
    fill.setColorAt(1, faint);
    // The fill is translucent, so the disc first gets a base in the background's colour; otherwise
    // the glow would show through it.
    painter.setBrush(backgroundTop);
    painter.drawEllipse(centre, size / 2, size / 2);
    painter.setBrush(fill);
    painter.drawEllipse(centre, size / 2, size / 2);
    const double border = std::max(1.5, 0.035 * size);
    QColor rim = colour;
    rim.setAlphaF(0.9);
    painter.setPen(QPen(rim, border));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its outline, so half the border comes off the radius and the rim ends at the
    // disc's edge. For size 520 the border is 18.2 and the radius 250.9.
    painter.drawEllipse(centre, size / 2 - border / 2, size / 2 - border / 2);

    // The tier's piece, white, from the glyph picture (only its alpha counts).
    const double glyphSide = 0.66 * size;
    QImage glyph = tierSymbolImage(tier, glyphSide / 3, glyphSide / 3);
    if (glyph.isNull())
        return;
    // A deep copy, so the tint goes onto pixels that belong to this call alone.
    glyph = glyph.copy();
    QPainter tint(&glyph);
    // SourceIn keeps the glyph's alpha and takes the colour from the white fill.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(glyph.rect(), Qt::white);
    tint.end();
    // The target rectangle sets the drawn size, whatever the picture's own pixel size, and sits 2%
    // of the medallion above centre, 10.4 pixels for 520.
    const QRectF target(centre.x() - glyphSide / 2, centre.y() - glyphSide / 2 - 0.02 * size, glyphSide, glyphSide);
    painter.drawImage(target, glyph);
}

} // namespace

QImage renderPromotionShareImage(const LeagueInfo& league, const QString& playerName)
{
    QImage image(shareImageWidth, shareImageHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient background(0, 0, 0, shareImageHeight);
    background.setColorAt(0, backgroundTop);
    background.setColorAt(1, backgroundBottom);
    painter.fillRect(image.rect(), background);

    const double width = shareImageWidth;
    const int titleHeight = 70;
    const double medallion = 520;
    const int nameHeight = 130;
    const int playerHeight = 64;
    const int levelHeight = 50;
    // The sum is 942, so y starts at (1350 - 942) / 2 = 204.
    const double stack = titleHeight + 40 + medallion + 40 + nameHeight + 14 + playerHeight + 14 + levelHeight;
    double y = (shareImageHeight - stack) / 2;

    QColor title = Qt::white;
    title.setAlphaF(0.9);
    painter.setPen(title);
    painter.setFont(cardFont(54, QFont::Black));
    painter.drawText(QRectF(0, y, width, titleHeight), Qt::AlignCenter, QStringLiteral("Tolvera"));
    y += titleHeight + 40;

    drawMedallion(painter, league.tier, QPointF(width / 2, y + medallion / 2), medallion);
    y += medallion + 40;

    painter.setPen(Qt::white);
    painter.setFont(cardFont(110, QFont::Black));
    painter.drawText(QRectF(0, y, width, nameHeight), Qt::AlignCenter, tierTitle(league.tier));
    y += nameHeight + 14;

    QColor name = Qt::white;
    name.setAlphaF(0.8);
    painter.setPen(name);
    painter.setFont(cardFont(52, QFont::DemiBold));
    painter.drawText(QRectF(40, y, width - 80, playerHeight), Qt::AlignCenter, playerName);
    y += playerHeight + 14;

    painter.setPen(tierColor(league.tier));
    painter.setFont(cardFont(40, QFont::Bold));
    // Tier indices count from 0 and levels from 1, so index 0 reads as level 1.
    painter.drawText(QRectF(0, y, width, levelHeight), Qt::AlignCenter,
                     qtr("Liga · {0}-daraja", tierIndex(league.tier) + 1));
    // Painting ends before the image is handed out, while the painter still refers to it.
    painter.end();
    return image;
}

} // namespace tolvera
