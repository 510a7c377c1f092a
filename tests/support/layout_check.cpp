#include "support/layout_check.h"

#include "support/view_harness.h"

#include <QAccessible>
#include <QColor>
#include <QDeadlineTimer>
#include <QFontMetricsF>
#include <QJSValue>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace tolvera::test {

namespace {

// Drawing and rounding leave a pixel or two where edges meet.
constexpr double slack = 2.0;

bool isBoard(const QQuickItem* item)
{
    return QByteArray(item->metaObject()->className()).startsWith("BoardView");
}

bool isFlickable(const QQuickItem* item)
{
    return item->inherits("QQuickFlickable");
}

bool within(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (; item; item = item->parentItem()) {
        if (item == ancestor)
            return true;
    }
    return false;
}

double shownOpacity(const QQuickItem* item)
{
    double opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

bool shown(const QQuickItem* item)
{
    return item->isVisible() && item->width() > 0 && item->height() > 0 && shownOpacity(item) > 0.05;
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What of the item can be seen: cut by every clipping or scrolling area around it.
QRectF seenRect(const QQuickItem* item)
{
    QRectF rect = sceneRect(item);
    for (const QQuickItem* up = item->parentItem(); up && !rect.isEmpty(); up = up->parentItem()) {
        if (up->clip() || isFlickable(up))
            rect &= sceneRect(up);
    }
    return rect;
}

// Roles of the elements one acts on; a scroll bar lies over its content by design.
bool acts(QAccessible::Role role)
{
    return role != QAccessible::ScrollBar && actsOnItsOwn(role);
}

QString typeName(const QQuickItem* item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    const qsizetype cut = name.indexOf(QLatin1String("_QML"));
    return cut > 0 ? name.left(cut) : name;
}

QString describe(const QQuickItem* item)
{
    QString label = item->property("text").toString();
    if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(item)); element && label.isEmpty())
        label = element->text(QAccessible::Name);
    QString place;
    for (const QQuickItem* up = item; up && place.isEmpty(); up = up->parentItem())
        place = up->objectName();
    const QRectF r = sceneRect(item);
    return QStringLiteral("%1 \"%2\" in %3 at %4,%5 %6x%7")
        .arg(typeName(item), label.left(40), place.isEmpty() ? QStringLiteral("(unnamed)") : place)
        .arg(qRound(r.x()))
        .arg(qRound(r.y()))
        .arg(qRound(r.width()))
        .arg(qRound(r.height()));
}

// Every shown item in the order it is drawn: a parent before its children, children by z (those
// below zero under their parent).
void drawingOrder(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item->isVisible())
        return;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* child : children) {
        if (child->z() < 0)
            drawingOrder(child, out);
    }
    out.push_back(item);
    for (QQuickItem* child : children) {
        if (child->z() >= 0)
            drawingOrder(child, out);
    }
}

// The nearest area around the item that scrolls now (its content is larger than its view).
const QQuickItem* scrollingArea(const QQuickItem* item)
{
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (isFlickable(up) && (up->property("contentHeight").toDouble() > up->height() + 1
                                || up->property("contentWidth").toDouble() > up->width() + 1))
            return up;
    }
    return nullptr;
}

// Content that scrolls under a bar pinned above it comes out again: not a fault of the layout.
bool scrollsUnder(const QQuickItem* below, const QQuickItem* above)
{
    const QQuickItem* area = scrollingArea(below);
    return area && !within(above, area);
}

bool isControl(QQuickItem* item)
{
    if (item->activeFocusOnTab())
        return true;
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
    return element && acts(element->role());
}

// An item that stops a click or hides what lies under it.
bool blocks(QQuickItem* item)
{
    if (!shown(item))
        return false;
    if (item->isEnabled() && (item->acceptedMouseButtons() != Qt::NoButton || isControl(item)))
        return true;
    if (item->inherits("QQuickRectangle")) {
        const QColor color = item->property("color").value<QColor>();
        return color.alphaF() * shownOpacity(item) >= 0.5;
    }
    return false;
}


// The font a text is drawn in: one that shrinks to fit is drawn smaller than it asks for.
QFont drawnFont(const QQuickItem* text)
{
    QFont font = text->property("font").value<QFont>();
    if (text->property("fontSizeMode").toInt() != 0) {
        const QVariantMap info = text->property("fontInfo").value<QJSValue>().toVariant().toMap();
        if (const int pixels = info.value(QStringLiteral("pixelSize")).toInt(); pixels > 0)
            font.setPixelSize(pixels);
    }
    return font;
}

// The width a text has for its lines, inside its padding.
double lineRoom(const QQuickItem* text)
{
    return text->width() - text->property("leftPadding").toDouble() - text->property("rightPadding").toDouble();
}

// The widest word of a text that may take several lines, and its width; none for styled text.
std::pair<QString, double> widestWord(const QQuickItem* text)
{
    const QString content = text->property("text").toString();
    if (text->property("wrapMode").toInt() == 0 || content.contains(u'<'))
        return {};
    const QFontMetricsF metrics(drawnFont(text));
    std::pair<QString, double> widest;
    // A line may break after a hyphen or a slash as well as at a space.
    QString breakable = content;
    breakable.replace(u'-', QStringLiteral("- ")).replace(u'/', QStringLiteral("/ "));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString& word : breakable.split(spaces, Qt::SkipEmptyParts)) {
        const double width = metrics.horizontalAdvance(word);
        if (width > widest.second)
            widest = {word, width};
    }
    return widest;
}

// What a text lacks to be shown whole in its width: its widest word where it takes several lines,
// its whole line where it is cut short; zero when it fits.
double shortfall(const QQuickItem* text)
{
    if (const auto [word, width] = widestWord(text); width > lineRoom(text) + 1)
        return width - lineRoom(text);
    if (text->property("truncated").toBool())
        return std::max(1.0, text->implicitWidth() - text->width());
    return 0;
}

// The room the row around a text (a few levels up) leaves unused: a text cut short beside it could
// stand whole.
double roomLeftInRow(const QQuickItem* text)
{
    const QQuickItem* up = text->parentItem();
    for (int level = 0; up && level < 3; ++level, up = up->parentItem()) {
        const QByteArray type = up->metaObject()->className();
        if (type != "QQuickRow" && type != "QQuickRowLayout")
            continue;
        double used = 0;
        int cells = 0;
        for (const QQuickItem* child : up->childItems()) {
            if (child->isVisible() && child->width() > 0) {
                used += child->width();
                ++cells;
            }
        }
        return up->width() - used - std::max(0, cells - 1) * up->property("spacing").toDouble();
    }
    return 0;
}

} // namespace

QStringList layoutFaults(QQuickWindow& window, const QStringList& covers, const QStringList& inView)
{
    // Roles are read from the accessible elements, which exist only while assistive technology is on.
    QAccessible::setActive(true);
    QList<QQuickItem*> order;
    drawingOrder(window.contentItem(), order);
    const QRectF windowRect(0, 0, window.width(), window.height());

    QList<QQuickItem*> shownCovers;
    for (QQuickItem* item : order) {
        if (!item->objectName().isEmpty() && covers.contains(item->objectName()) && shown(item))
            shownCovers.push_back(item);
    }
    const auto underCover = [&](QQuickItem* item) {
        for (QQuickItem* cover : shownCovers) {
            if (!within(item, cover) && !within(cover, item) && sceneRect(cover).intersects(sceneRect(item)))
                return true;
        }
        return false;
    };
    const auto inBoard = [](QQuickItem* item) {
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (isBoard(up))
                return true;
        }
        return false;
    };

    QList<QQuickItem*> controls;
    for (QQuickItem* item : order) {
        if (!shown(item) || !item->isEnabled() || inBoard(item) || underCover(item))
            continue;
        if (isBoard(item) || isControl(item))
            controls.push_back(item);
    }

    QStringList faults;
    for (QQuickItem* control : controls) {
        QRectF rect = sceneRect(control);
        const QQuickItem* inner = control;
        bool reachable = true;
        for (QQuickItem* up = control->parentItem(); up && reachable; up = up->parentItem()) {
            if (!isFlickable(up))
                continue;
            // Scrolling brings in whatever lies within the content; the area itself must then be in
            // reach.
            auto* content = up->property("contentItem").value<QQuickItem*>();
            const QRectF box = content ? inner->mapRectToItem(content, QRectF(0, 0, inner->width(), inner->height())) : QRectF();
            const QRectF range(up->property("originX").toDouble(), up->property("originY").toDouble(),
                               std::max(up->property("contentWidth").toDouble(), up->width()),
                               std::max(up->property("contentHeight").toDouble(), up->height()));
            if (content && !range.adjusted(-slack, -slack, slack, slack).contains(box)) {
                faults.push_back(QStringLiteral("outside: %1 beyond the scrolling of %2").arg(describe(control), describe(up)));
                reachable = false;
            }
            inner = up;
            rect = sceneRect(up);
        }
        if (reachable && !windowRect.adjusted(-slack, -slack, slack, slack).contains(rect)) {
            faults.push_back(QStringLiteral("outside: %1 past the window").arg(describe(control)) +
                             (inner != control ? QStringLiteral(" in ") + describe(inner) : QString()));
            continue;
        }
        // Partly shown, cut by the window's edge or a clipping frame that no scrolling moves.
        const QRectF whole = sceneRect(control);
        const QRectF seen = seenRect(control) & windowRect;
        if (reachable && !seen.isEmpty() && !scrollingArea(control)
            && (seen.width() < whole.width() - slack || seen.height() < whole.height() - slack))
            faults.push_back(QStringLiteral("cut: %1 shows only %2x%3 of itself").arg(describe(control)).arg(qRound(seen.width())).arg(qRound(seen.height())));
    }

    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRectF a = seenRect(controls[i]);
        if (a.isEmpty())
            continue;
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (within(controls[j], controls[i]) || within(controls[i], controls[j]) || scrollsUnder(controls[i], controls[j]))
                continue;
            const QRectF b = seenRect(controls[j]);
            const QRectF both = a & b;
            if (both.width() <= slack || both.height() <= slack)
                continue;
            faults.push_back(QStringLiteral("overlap: %1 and %2").arg(describe(controls[i]), describe(controls[j])));
        }
    }

    // A piece drawn as a picture (a card's decoration, a captured piece) and a text as far as it is
    // drawn (a word too long for its room runs on past its item) lie beside the controls.
    for (QQuickItem* item : order) {
        const bool piece = QByteArray(item->metaObject()->className()).startsWith("PieceView");
        const bool text = item->inherits("QQuickText");
        if ((!piece && !text) || !shown(item) || inBoard(item) || underCover(item))
            continue;
        QRectF picture = seenRect(item);
        if (text) {
            const double width = item->property("contentWidth").toDouble();
            const double height = item->property("contentHeight").toDouble();
            const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
            const int vertical = item->property("verticalAlignment").toInt();
            const double x = horizontal & Qt::AlignRight ? item->width() - width : horizontal & Qt::AlignHCenter ? (item->width() - width) / 2 : 0;
            const double y = vertical & Qt::AlignBottom ? item->height() - height : vertical & Qt::AlignVCenter ? (item->height() - height) / 2 : 0;
            picture = item->mapRectToScene(QRectF(x, y, width, height));
            for (const QQuickItem* up = item->parentItem(); up && !picture.isEmpty(); up = up->parentItem()) {
                if (up->clip() || isFlickable(up))
                    picture &= sceneRect(up);
            }
        }
        const qsizetype drawn = order.indexOf(item);
        for (QQuickItem* control : controls) {
            if (within(item, control) || within(control, item))
                continue;
            const bool controlAbove = order.indexOf(control) > drawn;
            if (controlAbove ? scrollsUnder(item, control) : scrollsUnder(control, item))
                continue;
            // One laid whole on a control is its label or icon; one across the control's edge
            // runs into it.
            const QRectF box = seenRect(control);
            const QRectF both = picture & box;
            if (both.width() > slack && both.height() > slack && !box.adjusted(-slack, -slack, slack, slack).contains(picture))
                faults.push_back(QStringLiteral("%1 over: %2 on %3").arg(text ? u"text" : u"picture", describe(item), describe(control)));
        }
    }

    // A word broken inside itself, or a text cut short where its row has room for it. Inside a card
    // or a sheet any text cut or broken says the card is narrower than what it holds.
    QList<std::pair<QQuickItem*, std::pair<double, QQuickItem*>>> narrowCards;
    for (QQuickItem* item : order) {
        if (!item->inherits("QQuickText") || !shown(item) || inBoard(item) || underCover(item))
            continue;
        const double lacking = shortfall(item);
        if (lacking <= 0)
            continue;
        const auto card = std::find_if(shownCovers.begin(), shownCovers.end(), [&](QQuickItem* cover) { return within(item, cover); });
        if (card != shownCovers.end()) {
            auto known = std::find_if(narrowCards.begin(), narrowCards.end(), [&](const auto& entry) { return entry.first == *card; });
            if (known == narrowCards.end())
                narrowCards.push_back({*card, {lacking, item}});
            else if (lacking > known->second.first)
                known->second = {lacking, item};
            continue;
        }
        const int lines = item->property("lineCount").toInt();
        if (const int most = item->property("maximumLineCount").toInt();
            item->property("wrapMode").toInt() != 0 && item->property("truncated").toBool() && lines < most)
            faults.push_back(QStringLiteral("text cut: %1 is cut on its line %2 though it may take %3")
                                 .arg(describe(item))
                                 .arg(lines)
                                 .arg(most));
        else if (const auto [word, width] = widestWord(item); width > lineRoom(item) + 1)
            faults.push_back(QStringLiteral("text broken: %1 breaks \"%2\" (%3 px) on lines of %4 px")
                                 .arg(describe(item), word)
                                 .arg(qRound(width))
                                 .arg(qRound(lineRoom(item))));
        else if (const double room = roomLeftInRow(item); lacking <= room)
            faults.push_back(QStringLiteral("text cut: %1 is cut short though its row has %2 px to spare").arg(describe(item)).arg(qRound(room)));
    }
    for (const auto& [card, need] : narrowCards)
        faults.push_back(QStringLiteral("card narrow: %1 lacks %2 px for %3").arg(describe(card)).arg(qRound(need.first)).arg(describe(need.second)));

    // The next action a player looks for, whole in the window without scrolling.
    for (const QString& names : inView) {
        const QStringList either = names.split(u'|');
        const auto named = std::find_if(order.begin(), order.end(), [&](QQuickItem* item) { return either.contains(item->objectName()) && shown(item); });
        if (named == order.end()) {
            faults.push_back(QStringLiteral("not in view: nothing named %1 is shown").arg(names));
            continue;
        }
        const QRectF whole = sceneRect(*named);
        const QRectF seen = seenRect(*named) & windowRect;
        if (seen.width() < whole.width() - slack || seen.height() < whole.height() - slack) {
            faults.push_back(QStringLiteral("not in view: %1 shows %2x%3 of itself without scrolling")
                                 .arg(describe(*named))
                                 .arg(qRound(seen.width()))
                                 .arg(qRound(seen.height())));
            continue;
        }
        // Nor under a bar that floats above the page, such as the tab bar.
        const qsizetype drawn = order.indexOf(*named);
        for (QQuickItem* control : controls) {
            if (order.indexOf(control) <= drawn || within(control, *named) || within(*named, control))
                continue;
            const QRectF both = seen & seenRect(control);
            if (both.width() > slack && both.height() > slack) {
                faults.push_back(QStringLiteral("not in view: %1 under %2").arg(describe(*named), describe(control)));
                break;
            }
        }
    }

    for (QQuickItem* board : controls) {
        if (!isBoard(board))
            continue;
        auto* squares = board->property("boardItem").value<QQuickItem*>();
        if (!squares)
            squares = board;
        const QRectF seen = seenRect(board);
        // Some scroll position shows the whole board, where the window is tall enough for one.
        const QRectF drawn = sceneRect(board);
        QRectF room = windowRect;
        for (QQuickItem* up = board->parentItem(); up; up = up->parentItem())
            if (isFlickable(up)) {
                room = seenRect(up);
                break;
            }
        if (windowRect.height() >= 600 && (drawn.height() > room.height() + slack || drawn.width() > room.width() + slack))
            faults.push_back(QStringLiteral("board cut: %1 bigger than the %2 px high area that shows it").arg(describe(board)).arg(room.height()));
        // What is drawn above the board and stops a click or hides a square.
        QList<std::pair<QQuickItem*, QRectF>> above;
        for (qsizetype k = order.indexOf(board) + 1; k < order.size(); ++k) {
            QQuickItem* item = order[k];
            if (!within(item, board) && blocks(item)) {
                const QRectF rect = seenRect(item);
                if (rect.intersects(seen))
                    above.push_back({item, rect});
            }
        }
        const double cell = squares->width() / 8;
        int covered = 0;
        QSet<QString> by;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                const QPointF point = squares->mapToScene(QPointF((column + 0.5) * cell, (row + 0.5) * cell));
                if (!seen.contains(point))
                    continue;
                const auto top = std::find_if(above.begin(), above.end(), [&](const auto& entry) { return entry.second.contains(point); });
                if (top != above.end()) {
                    ++covered;
                    by.insert(describe(top->first));
                }
            }
        }
        if (covered > 0) {
            QStringList names(by.begin(), by.end());
            names.sort();
            faults.push_back(QStringLiteral("board covered: %1 squares of %2 under %3").arg(covered).arg(describe(board), names.join(u"; ")));
        }
    }
    return faults;
}

bool layoutComesToRest(ViewHarness& harness, int limitMillis, int quietMillis)
{
    // Where every shown item stands in its parent and about how far it has faded in; a colour, a
    // scale or a slight fade that pulses for ever (a mark that calls for a click) moves nothing of
    // the layout, nor does what fills a progress bar or turns in a busy mark while its work runs.
    // Read in tree order, which stays the same between two looks at a still screen; the inside of a
    // bar or a busy mark is not read at all.
    const std::function<void(QQuickItem*, double, QList<int>&)> place = [&](QQuickItem* item, double opacity, QList<int>& out) {
        if (!item->isVisible())
            return;
        opacity *= item->opacity();
        out << qRound(item->x() * 2) << qRound(item->y() * 2) << qRound(item->width() * 2) << qRound(item->height() * 2)
            << qRound(opacity * 4);
        if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(item);
            element && (element->role() == QAccessible::ProgressBar || element->role() == QAccessible::Indicator))
            return;
        for (QQuickItem* child : item->childItems())
            place(child, opacity, out);
    };
    const auto places = [&] {
        QList<int> out;
        place(harness.window().contentItem(), 1.0, out);
        return out;
    };
    QAccessible::setActive(true);
    const QDeadlineTimer limit(limitMillis);
    QList<int> last = places();
    QDeadlineTimer quiet(quietMillis);
    while (!quiet.hasExpired()) {
        if (limit.hasExpired())
            return false;
        harness.settle(20);
        QList<int> now = places();
        if (now != last) {
            last = std::move(now);
            quiet.setRemainingTime(quietMillis);
        }
    }
    return true;
}

} // namespace tolvera::test
