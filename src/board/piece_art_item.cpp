/*
 * Paints a single piece directly with QPainter, composing the image anew on each paint. The
 * setters store raw numbers and ids without checking them, and each real change goes through
 * changed, which notifies and schedules a repaint. Validation and fallbacks wait until paint.
 */
#include "board/piece_art_item.h"

#include "board/artwork_cache.h"
#include "board/piece_theme.h"

#include <QPainter>
#include <QQuickWindow>

namespace tolvera {

PieceArtItem::PieceArtItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PieceArtItem::setPieceColor(int color)
{
    if (m_color != color) {
        m_color = color;
        changed();
    }
}

void PieceArtItem::setPieceKind(int kind)
{
    if (m_kind != kind) {
        m_kind = kind;
        changed();
    }
}

void PieceArtItem::setPieceTheme(const QString& id)
{
    if (m_pieceTheme != id) {
        m_pieceTheme = id;
        changed();
    }
}

QVariant PieceArtItem::theme() const
{
    return QVariant::fromValue(BoardTheme::find(m_themeId).value_or(BoardTheme::emerald()));
}

void PieceArtItem::setTheme(const QVariant& value)
{
    // Only the id is kept. Theme and paint look the colours up again, so a BoardTheme value with
    // altered colours but a known id is drawn with the catalogue's colours.
    const QString id = value.canConvert<BoardTheme>() ? value.value<BoardTheme>().id : value.toString();
    if (m_themeId != id) {
        m_themeId = id;
        changed();
    }
}

void PieceArtItem::changed()
{
    emit lookChanged();
    update();
}

void PieceArtItem::paint(QPainter* painter)
{
    const auto color = pieceColorFromRaw(m_color);
    // Both numbers come from QML unchecked, so an invalid one draws nothing.
    if (!color || m_kind < 0 || m_kind >= int(allPieceKinds.size()))
        return;
    const Piece piece{*color, allPieceKinds[std::size_t(m_kind)]};
    const PieceTheme set = PieceTheme::find(m_pieceTheme).value_or(PieceTheme::smooth());
    const BoardTheme board = BoardTheme::find(m_themeId).value_or(BoardTheme::emerald());
    PieceImageCache& cache = PieceImageCache::shared();
    const double side = std::min(width(), height());
    // An item outside a window has no pixel ratio to ask for, so 1 stands in.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QImage image = composePiece(piece, set, cache.rasterImage(piece, set), cache.drawings(),
                                      PieceImageCache::rimColor(piece, board), side, ratio, 1.0);
    // Centres the square: in a 60x40 item the side is 40 and the piece starts at x 10.
    painter->drawImage(QRectF((width() - side) / 2, (height() - side) / 2, side, side), image);
}

} // namespace tolvera

#include "moc_piece_art_item.cpp"
