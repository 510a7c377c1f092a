/*
 * Paints the board's layers as separate items: squares with coordinates, highlights, move targets,
 * arrows, hint marks and a soft shadow. The board layers share a base that holds theme,
 * orientation and turn, and take their geometry from one layout, so their squares line up. Setters
 * compare before they signal and schedule a repaint, and the layers with a model also repaint on
 * its signals. Painting then reads the current state afresh, except that the squares layer first
 * compares a snapshot to avoid needless work. Sizes are fractions of a cell, so the drawing scales
 * with the board.
 */
#include "board_layers.h"

#include "board/board_model.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tolvera {

namespace {

// Multiplies the colour's own alpha instead of replacing it: a theme colour at 0.5 with opacity
// 0.5 ends at 0.25.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// A soft shadow for the QPainter layers: a few widening strokes of falling opacity.
void strokeShadow(QPainter* painter, const QPainterPath& path, double width, double blur, double opacity)
{
    if (blur <= 0)
        return;
    painter->save();
    painter->setBrush(Qt::NoBrush);
    constexpr int steps = 3;
    // Goes from the widest stroke to the narrowest, each with a third of the opacity, so they add
    // up towards the middle. A width of 3 with a blur of 6 gives strokes of 15, 11 and 7.
    for (int i = steps; i >= 1; --i) {
        QPen pen(QColor::fromRgbF(0, 0, 0, float(opacity / steps)), width + 2 * blur * i / steps);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter->setPen(pen);
        painter->drawPath(path);
    }
    painter->restore();
}

// The board is a rounded square; the painted layers keep inside it.
void clipToBoard(QPainter* painter, double cell)
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, 8 * cell, 8 * cell), 0.08 * cell, 0.08 * cell);
    painter->setClipPath(outline);
}

} // namespace

QColor premoveColor()
{
    static const QColor color = QColor::fromRgbF(236 / 255.f, 66 / 255.f, 74 / 255.f, 1);
    return color;
}

QColor hintGold()
{
    static const QColor color = QColor::fromRgbF(245 / 255.f, 184 / 255.f, 61 / 255.f, 1);
    return color;
}

BoardLayerItem::BoardLayerItem(QQuickItem* parent) : QQuickPaintedItem(parent), m_theme(BoardTheme::emerald())
{
    setAntialiasing(true);
    // The layout depends on the item's size, so a resize has to go through refresh like any other
    // change.
    connect(this, &QQuickItem::widthChanged, this, [this] { refresh(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { refresh(); });
}

void BoardLayerItem::setThemeValue(const QVariant& value)
{
    // A value that is no theme is ignored and the current theme stays, so a binding that is not
    // ready yet does not blank the board.
    if (!value.canConvert<BoardTheme>())
        return;
    const BoardTheme theme = value.value<BoardTheme>();
    if (theme == m_theme)
        return;
    m_theme = theme;
    emit themeChanged();
    refresh();
}

void BoardLayerItem::setOrientationValue(int color)
{
    const auto c = pieceColorFromRaw(color);
    // A number that stands for no colour leaves the orientation as it was.
    if (!c || *c == m_orientation)
        return;
    m_orientation = *c;
    emit orientationChanged();
    refresh();
}

void BoardLayerItem::setTurn(double turn)
{
    if (turn == m_turn)
        return;
    m_turn = turn;
    emit turnChanged();
    refresh();
}

BoardSquaresLayer::BoardSquaresLayer(QQuickItem* parent) : BoardLayerItem(parent) {}

void BoardSquaresLayer::setShowsCoordinates(bool shows)
{
    if (m_showsCoordinates == shows)
        return;
    m_showsCoordinates = shows;
    emit showsCoordinatesChanged();
    refresh();
}

void BoardSquaresLayer::refresh()
{
    // Holds what the picture depends on: geometry, theme and coordinates. An equal snapshot means
    // an equal picture, so the repaint is skipped. The theme is compared by id, so a theme with
    // changed colours needs a new id to show up here.
    const SquaresLayer now{layout(), theme().id, m_showsCoordinates};
    if (m_last == now)
        return;
    m_last = now;
    update();
}

void BoardSquaresLayer::paint(QPainter* painter)
{
    const BoardLayout board = layout();
    const BoardTheme& look = theme();
    const double cell = board.cell;
    // Written as a negation so that NaN is turned away as well as zero and negative sizes.
    if (!(cell > 0))
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    clipToBoard(painter, cell);
    const std::optional<QImage> texture = look.textureImage();
    // A texture covers the whole board in one image, so the loop below then fills no squares and
    // adds only the coordinates.
    if (texture)
        painter->drawImage(QRectF(0, 0, 8 * cell, 8 * cell), *texture);
    QFont font;
    // Qt needs a pixel size above zero, and on a tiny board the rounding would give 0. A cell of
    // 60 gives 10.
    font.setPixelSize(std::max(1, int(std::lround(0.17 * cell))));
    font.setWeight(QFont::DemiBold);
    painter->setFont(font);
    for (const Square square : Square::all()) {
        const QRectF rect = board.rect(square);
        if (!texture)
            painter->fillRect(rect, square.isLight() ? look.lightSquare : look.darkSquare);
        if (!m_showsCoordinates)
            continue;
        // Bottom and left are meant as seen on screen, so the labels stay at the edge when the
        // board is turned. The corner square passes both tests and gets a letter and a number.
        const bool bottom = board.isBottomRow(square);
        const bool left = board.isLeftColumn(square);
        if (!bottom && !left)
            continue;
        painter->setPen(square.isLight() ? look.coordinateColorOnLight() : look.coordinateColorOnDark());
        if (bottom) {
            const QRectF area(rect.left(), rect.top(), rect.width() - 0.06 * cell, rect.height() - 0.03 * cell);
            painter->drawText(area, Qt::AlignRight | Qt::AlignBottom, QString(QChar::fromLatin1(square.fileCharacter())));
        }
        if (left) {
            // The area is shifted, not shrunk, and so reaches past the square; that does no harm
            // because the text is aligned to its top left.
            const QRectF area(rect.left() + 0.06 * cell, rect.top() + 0.03 * cell, rect.width(), rect.height());
            painter->drawText(area, Qt::AlignLeft | Qt::AlignTop, QString(QChar::fromLatin1(square.rankCharacter())));
        }
    }
    ++m_paintCount;
    emit painted();
}

BoardHighlightsLayer::BoardHighlightsLayer(QQuickItem* parent) : BoardLayerItem(parent) {}

void BoardHighlightsLayer::setModel(BoardModel* model)
{
    if (m_model == model)
        return;
    // Without this, a replaced model would go on triggering repaints of this layer.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        // These signals share one member type, so a single loop can connect them. Each only
        // schedules a repaint, and several in one turn of the event loop are merged into one.
        for (auto signal : {&BoardModel::gameChanged, &BoardModel::premoveChanged, &BoardModel::selectedSquareChanged,
                            &BoardModel::isWaitingForOpponentChanged, &BoardModel::isPremoveEnabledChanged,
                            &BoardModel::orientationChanged})
            connect(m_model, signal, this, [this] { update(); });
    }
    emit modelChanged();
    update();
}

void BoardHighlightsLayer::setOverHints(bool over)
{
    if (m_overHints == over)
        return;
    m_overHints = over;
    emit overHintsChanged();
    update();
}

void BoardHighlightsLayer::setMoveHighlightColor(const QColor& color)
{
    if (m_moveColor == color)
        return;
    m_moveColor = color;
    emit colorsChanged();
    update();
}

void BoardHighlightsLayer::setMoveFromHighlightColor(const QColor& color)
{
    if (m_moveFromColor == color)
        return;
    m_moveFromColor = color;
    emit colorsChanged();
    update();
}

void BoardHighlightsLayer::paint(QPainter* painter)
{
    if (!m_model)
        return;
    const BoardLayout board = layout();
    const BoardTheme& look = theme();
    clipToBoard(painter, board.cell);
    // The flag picks one of two separate sets: last move and premove, or selection and check.
    // Showing both takes two items, which lets the hints lie between them.
    if (!m_overHints) {
        if (const auto last = m_model->lastMove()) {
            // Unset colours fall back in steps: the target square to the theme, the start square
            // to the target's colour. Setting only the move colour therefore tints both squares
            // alike.
            const QColor to = m_moveColor.isValid() ? m_moveColor : look.lastMove;
            const QColor from = m_moveFromColor.isValid() ? m_moveFromColor : to;
            painter->fillRect(board.rect(last->from), from);
            painter->fillRect(board.rect(last->to), to);
        }
        // Drawn after the last move, so on a shared square the premove's tint lies on top.
        if (const auto premove = m_model->premove()) {
            painter->fillRect(board.rect(premove->from), withOpacity(premoveColor(), 0.57));
            painter->fillRect(board.rect(premove->to), withOpacity(premoveColor(), 0.57));
        }
        return;
    }
    if (const auto selected = m_model->selectedSquare()) {
        // The selection takes the premove colour when a move made from it would be stored rather
        // than played.
        const bool premoving = m_model->isWaitingForOpponent() && m_model->isPremoveEnabled();
        painter->fillRect(board.rect(*selected), premoving ? withOpacity(premoveColor(), 0.57) : look.selection);
    }
    if (const auto king = m_model->checkedKingSquare()) {
        const QRectF rect = board.rect(*king);
        // The radius of 0.62 cells reaches past the middle of each edge at 0.5 but not the corners
        // at about 0.71, so the glow fades out inside the square's corners.
        QRadialGradient gradient(rect.center(), 0.62 * board.cell);
        gradient.setColorAt(0, look.check);
        gradient.setColorAt(0.5, withOpacity(look.check, 0.55));
        gradient.setColorAt(1, withOpacity(look.check, 0));
        painter->fillRect(rect, gradient);
    }
}

BoardTargetsLayer::BoardTargetsLayer(QQuickItem* parent) : BoardLayerItem(parent) {}

void BoardTargetsLayer::setModel(BoardModel* model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        connect(m_model, &BoardModel::targetsChanged, this, [this] { update(); });
        connect(m_model, &BoardModel::showsLegalMovesChanged, this, [this] { update(); });
        // Turning the board moves the marks on screen although the set of squares stays the same.
        connect(m_model, &BoardModel::orientationChanged, this, [this] { update(); });
    }
    emit modelChanged();
    update();
}

void BoardTargetsLayer::paint(QPainter* painter)
{
    if (!m_model || !m_model->showsLegalMoves())
        return;
    const BoardLayout board = layout();
    const double cell = board.cell;
    const Position& position = m_model->position();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Square square : m_model->targets().squares()) {
        const QPointF c = board.center(square);
        // A ring goes round a piece that can be taken, and a dot marks an empty square. An en
        // passant target is empty and so gets the dot.
        if (position.piece(square)) {
            const double width = 0.085 * cell;
            // The stroke is centred on the radius, so half its width is taken off. With a cell of
            // 100 the pen is 8.5 and the radius 42.75, which puts the outer edge at 47, inside the
            // square.
            const double radius = 0.94 * cell / 2 - width / 2;
            painter->setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.2f), width));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(c, radius, radius);
        } else {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.18f));
            painter->drawEllipse(c, 0.16 * cell, 0.16 * cell);
        }
    }
}

BoardArrowsLayer::BoardArrowsLayer(QQuickItem* parent) : BoardLayerItem(parent) {}

void BoardArrowsLayer::setArrowList(const QVariantList& list)
{
    std::vector<BoardArrow> arrows;
    // Entries that cannot be read as an arrow are skipped; the others are still drawn, in the
    // list's order.
    for (const QVariant& value : list)
        if (const auto arrow = BoardArrow::fromVariant(value))
            arrows.push_back(*arrow);
    // Stored even when the parsed arrows are equal, so the list reads back as it was given,
    // without a signal or a repaint.
    m_list = list;
    if (arrows == m_arrows)
        return;
    m_arrows = std::move(arrows);
    emit arrowsChanged();
    update();
}

void BoardArrowsLayer::paint(QPainter* painter)
{
    const BoardLayout board = layout();
    painter->setRenderHint(QPainter::Antialiasing);
    for (const BoardArrow& arrow : m_arrows) {
        const auto shape = ArrowShape::of(arrow, board);
        // Some arrows have no shape in this layout; they are passed over and the rest still drawn.
        if (!shape)
            continue;
        QPen pen(arrow.color, shape->shaftWidth, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter->setPen(pen);
        painter->drawLine(shape->tail, shape->base);
        // The head is filled without an outline, since the shaft's wide pen would make it larger
        // than its shape.
        painter->setPen(Qt::NoPen);
        painter->setBrush(arrow.color);
        painter->drawPolygon(shape->head.data(), int(shape->head.size()));
    }
}

HintMarkItem::HintMarkItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void HintMarkItem::setGlow(bool glow)
{
    if (m_glow == glow)
        return;
    m_glow = glow;
    emit shapeChanged();
    update();
}

void HintMarkItem::setOccupied(bool occupied)
{
    if (m_occupied == occupied)
        return;
    m_occupied = occupied;
    emit shapeChanged();
    update();
}

void HintMarkItem::paint(QPainter* painter)
{
    // The shorter side sets the scale, so the mark stays round in an item that is not square.
    const double cell = std::min(width(), height());
    if (!(cell > 0))
        return;
    const QColor gold = hintGold();
    const QPointF c(width() / 2, height() / 2);
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_glow) {
        // An even tint lies under the gradient, so the corners, where the gradient has nearly
        // faded, still read as gold.
        painter->fillRect(QRectF(0, 0, width(), height()), withOpacity(gold, 0.38));
        QRadialGradient gradient(c, 0.7 * cell);
        gradient.setColorAt(0, withOpacity(gold, 0.85));
        gradient.setColorAt(0.5, withOpacity(gold, 0.5));
        gradient.setColorAt(1, withOpacity(gold, 0.12));
        painter->fillRect(QRectF(0, 0, width(), height()), gradient);
        const double line = 0.05 * cell;
        // Inset by the margin and then by half the line, so the stroke's outer edge sits on the
        // margin. With a cell of 100 the line is 5, the path starts at 6.5 and the edge at 4. The
        // corner radius loses the same half, which leaves an outer radius of 14.
        const QRectF outline = QRectF(0, 0, cell, cell).adjusted(0.04 * cell, 0.04 * cell, -0.04 * cell, -0.04 * cell)
                                   .adjusted(line / 2, line / 2, -line / 2, -line / 2);
        QPainterPath path;
        path.addRoundedRect(outline, 0.14 * cell - line / 2, 0.14 * cell - line / 2);
        strokeShadow(painter, path, line, 0.02 * cell, 0.35);
        painter->setPen(QPen(gold, line));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path);
        return;
    }
    // The ring is larger on an occupied square so that it shows around the piece. With a cell of
    // 100 the outer diameter is 96 there and 80 on an empty square.
    const double d = (m_occupied ? 0.96 : 0.8) * cell;
    const double line = 0.065 * cell;
    QPainterPath ring;
    ring.addEllipse(c, d / 2 - line / 2, d / 2 - line / 2);
    // The shadow follows the unbroken ring and is drawn first, so the disc and the dashes lie over
    // it.
    strokeShadow(painter, ring, line, 0.025 * cell, 0.4);
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(gold, 0.22));
    painter->drawEllipse(c, d / 2, d / 2);
    QPen pen(gold, line, Qt::CustomDashLine, Qt::RoundCap);
    // Dashes are 0.11 of a cell and gaps 0.075. The round caps add half a line width at each end
    // of a dash, so about 0.01 of a cell stays visibly open.
    pen.setDashPattern({0.11 / 0.065, 0.075 / 0.065}); // in units of the line width
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(ring);
    // On an occupied square the dot would lie under or over the piece, so only an empty one gets
    // it.
    if (!m_occupied) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(gold);
        painter->drawEllipse(c, 0.11 * cell, 0.11 * cell);
    }
}

SoftShadowItem::SoftShadowItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SoftShadowItem::setStrength(double strength)
{
    if (m_strength == strength)
        return;
    m_strength = strength;
    emit strengthChanged();
    update();
}

void SoftShadowItem::paint(QPainter* painter)
{
    const QRectF area(0, 0, width(), height());
    if (area.isEmpty())
        return;
    QRadialGradient gradient(area.center(), 0.5);
    // Coordinates now run from 0 to 1 across the drawn shape, so the gradient stretches to an
    // ellipse with the item. The centre and focal point must be set again, as the constructor took
    // them in item units.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setCenter(0.5, 0.5);
    gradient.setFocalPoint(0.5, 0.5);
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, float(m_strength)));
    // An even fade would be down to 0.4 of the strength here; keeping 0.6 holds the middle darker
    // and lets the rim fall off faster.
    gradient.setColorAt(0.6, QColor::fromRgbF(0, 0, 0, float(m_strength * 0.6)));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(area);
}

} // namespace tolvera

#include "moc_board_layers.cpp"
