/*
 * Paints one board theme as a thumbnail clipped to rounded corners. The setters ignore an
 * unchanged value, and otherwise notify QML and schedule a repaint. paint() looks the theme up
 * anew by its id, then draws either its texture or, when no image comes back, sixteen plain
 * squares.
 */
#include "app/design/board_swatch_item.h"

#include "board/board_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

namespace tolvera {

BoardSwatchItem::BoardSwatchItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void BoardSwatchItem::setThemeId(const QString& id)
{
    if (id == m_themeId)
        return;
    m_themeId = id;
    emit themeIdChanged();
    update();
}

void BoardSwatchItem::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void BoardSwatchItem::paint(QPainter* painter)
{
    // An unknown or still empty id shows emerald.
    const BoardTheme theme = BoardTheme::find(m_themeId).value_or(BoardTheme::emerald());
    const QRectF area(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(area, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(clip);
    // A quarter of the texture, at the swatch's pixels.
    const QRectF textureArea(0, 0, 2 * width(), 2 * height());
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A 40-wide swatch at ratio 2 asks for 160 pixels and draws them 80 wide; the clip leaves the
    // top-left 40.
    if (const auto texture = theme.textureImage((textureArea.size() * ratio).toSize())) {
        painter->drawImage(textureArea, *texture);
        return;
    }
    // Each cell is painted half a unit larger, so no seam shows between neighbours.
    const double cell = width() / 4;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            painter->fillRect(QRectF(column * cell, row * cell, cell + 0.5, cell + 0.5),
                              (row + column) % 2 == 0 ? theme.lightSquare : theme.darkSquare);
}

} // namespace tolvera

#include "moc_board_swatch_item.cpp"
