/*
 * Fits SVG path data into a rectangle and fills it with one colour. A setter that changes a value
 * emits shapeChanged, which schedules a repaint, and paint parses and fits the path afresh at the
 * current size.
 */
#include "app/design/path_shape_item.h"

#include "board/svg_piece_reader.h"

#include <QPainter>
#include <QTransform>

namespace tolvera {

QPainterPath fittedPath(const QString& data, double viewBox, const QRectF& rect)
{
    if (viewBox <= 0 || rect.isEmpty())
        return {};
    // The shorter side decides: a box of 100 in 200 by 50 gives scale 0.5, dx 75, dy 0.
    const double scale = std::min(rect.width(), rect.height()) / viewBox;
    const double dx = rect.left() + (rect.width() - scale * viewBox) / 2;
    const double dy = rect.top() + (rect.height() - scale * viewBox) / 2;
    QTransform transform;
    // Points are scaled first and then moved, since each QTransform call applies before the
    // earlier ones; swapped, the offsets would be scaled too.
    transform.translate(dx, dy);
    transform.scale(scale, scale);
    QPainterPath path = transform.map(SVGPath::parse(data));
    path.setFillRule(Qt::WindingFill);
    return path;
}

PathShapeItem::PathShapeItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &PathShapeItem::shapeChanged, this, [this] { update(); });
}

void PathShapeItem::setPathData(const QString& data)
{
    if (data == m_data)
        return;
    m_data = data;
    emit shapeChanged();
}

void PathShapeItem::setViewBox(double viewBox)
{
    if (viewBox == m_viewBox)
        return;
    m_viewBox = viewBox;
    emit shapeChanged();
}

void PathShapeItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit shapeChanged();
}

void PathShapeItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(fittedPath(m_data, m_viewBox, QRectF(0, 0, width(), height())), m_color);
}

} // namespace tolvera

#include "moc_path_shape_item.cpp"
