/*
 * Shows QML components in a Qt Quick window so that tests can drive them with mouse and Tab key
 * and read their pixels, items and accessibility tree. load() makes the component the root under
 * the window's content item, and the item lookups and clicks work on it from then on. A
 * mutex-guarded log, shared by the whole process, gathers Qt messages and engine warnings; the
 * destructor turns what is left of them into test failures. The waits run the event loop through
 * settle() or frame counts, and the fault finders return lines of text and leave the verdict to
 * the caller.
 */
#include "support/view_harness.h"

#include "board/board_interaction.h"
#include "board/board_theme.h"

#include <QAccessible>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlContext>
#include <QRegularExpression>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

// A static QML plugin is linked in only when something refers to it, which this macro does. It has
// to stand outside any namespace.
Q_IMPORT_QML_PLUGIN(Tolvera_CommonPlugin)
Q_IMPORT_QML_PLUGIN(Tolvera_BoardPlugin)

namespace tolvera::test {

namespace {

// Messages are collected process-wide: Qt prints from wherever it likes.
struct WarningLog {
    // Guards the lists and the count. It is not recursive: a warning raised by a thread that holds
    // it would come back through collect() and wait for itself for ever.
    QMutex mutex;
    QStringList messages;
    // Pieces of text, matched when the messages are read and not when they arrive.
    QStringList ignored;
    // The handler found by the first harness; collect() passes on to it, and the last harness puts
    // it back.
    QtMessageHandler previous = nullptr;
    int harnesses = 0;
};

WarningLog& log()
{
    static WarningLog instance;
    return instance;
}

// Only warnings and worse are kept, but every message goes on to the earlier handler, so the usual
// output stays as it was.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    WarningLog& l = log();
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker lock(&l.mutex);
        l.messages.push_back(message);
    }
    if (l.previous)
        l.previous(type, context, message);
}

// Goes by visual children, parent before child, which makes the lists built from it depth first.
void collectItems(QQuickItem* item, QList<QQuickItem*>& out)
{
    out.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectItems(child, out);
}

// A null root gives an empty list, so lookups made before anything is loaded find nothing instead
// of crashing.
QList<QQuickItem*> allItems(QQuickItem* root)
{
    QList<QQuickItem*> out;
    if (root)
        collectItems(root, out);
    return out;
}

// Where an element sits: its item's object name, or the nearest named ancestor's.
QString placeOf(QAccessibleInterface* element)
{
    QString path;
    // The climb follows QObject parents, not visual ones, and passes over objects that are not
    // items.
    for (QObject* object = element->object(); object; object = object->parent()) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (item && !item->objectName().isEmpty()) {
            path = item->objectName();
            break;
        }
    }
    const QObject* object = element->object();
    // The class is the element's own even when the name comes from an ancestor, as in "QQuickText
    // in sidebar".
    return QStringLiteral("%1 in %2").arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
                                          path.isEmpty() ? QStringLiteral("(unnamed)") : path);
}

QString describe(QAccessibleInterface* element)
{
    const QAccessible::State state = element->state();
    // The role is printed as the number of its QAccessible::Role value.
    QString line = QStringLiteral("role %1 \"%2\"").arg(int(element->role())).arg(element->text(QAccessible::Name));
    if (state.checked)
        line += QStringLiteral(" checked");
    if (state.selected)
        line += QStringLiteral(" selected");
    if (state.disabled)
        line += QStringLiteral(" disabled");
    return line;
}

// Qt Quick builds accessible objects only while assistive technology is active; the offscreen
// platform has none, so activation is announced by hand before each walk (controls made since
// then join the tree).
QAccessibleInterface* activeTree(QQuickWindow& window)
{
    QAccessible::setActive(true);
    return QAccessible::queryAccessibleInterface(&window);
}

template <typename Visit>
void walk(QAccessibleInterface* element, int depth, const Visit& visit)
{
    // Returning here drops the whole branch: nothing below a hidden element is visited, whatever
    // its own state says.
    if (!element || !element->isValid() || element->state().invisible)
        return;
    visit(element, depth);
    for (int i = 0; i < element->childCount(); ++i)
        walk(element->child(i), depth + 1, visit);
}

// Whether an item shows: itself and every item above it visible and not see-through.
bool shows(const QQuickItem* item)
{
    // isVisible() already takes the ancestors into account, while opacity() is the item's own
    // value, so only opacity needs the climb.
    if (!item->isVisible())
        return false;
    for (; item; item = item->parentItem()) {
        if (item->opacity() < 0.01)
            return false;
    }
    return true;
}

// The taken state a choice's item declares, if it is a choice.
std::optional<bool> declaredChoice(const QQuickItem* item)
{
    // A missing property gives an invalid variant and one of another type fails the type test, so
    // only a real bool counts as a declared state. "selected" is asked before "isSelected".
    for (const char* name : {"selected", "isSelected"}) {
        const QVariant value = item->property(name);
        if (value.userType() == QMetaType::Bool)
            return value.toBool();
    }
    // A control that could be checkable but is not declares no choice at all, which differs from a
    // choice that is not taken.
    if (item->property("checkable").toBool())
        return item->property("checked").toBool();
    return std::nullopt;
}

// Texts compared as a listener hears them: without markup, case or runs of spaces.
QString heard(QString text)
{
    // Compiled once and kept for later calls. "<b>Check</b>   Mate" loses its tags here and leaves
    // as "check mate".
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    text.remove(markup);
    return text.simplified().toCaseFolded();
}

// The part of the scene an item shows in: the window, cut by every ancestor that clips.
QRectF viewportOf(const QQuickItem* item, const QQuickWindow& window)
{
    QRectF port(QPointF(0, 0), window.size());
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        // A flickable counts even when it does not clip, since what lies outside it has been
        // scrolled away. The class is tested by name because its C++ type is private to Qt; the
        // other inherits() tests do the same.
        if (up->clip() || up->inherits("QQuickFlickable"))
            port &= up->mapRectToScene(up->boundingRect());
    }
    return port;
}

} // namespace

ViewHarness::ViewHarness(QSize size) : m_size(size)
{
    {
        // The inner block gives the lock back before the engine and window are made, because a
        // warning raised while they are built needs the same mutex.
        QMutexLocker lock(&log().mutex);
        // Only the first harness installs the handler. A second installation would store collect()
        // as its own predecessor, and each message would then call it without end.
        if (log().harnesses++ == 0)
            log().previous = qInstallMessageHandler(collect);
        // The log belongs to all harnesses, so making another one while the first still lives also
        // drops the first one's messages and its extra ignore texts.
        log().messages.clear();
        // What a headless machine lacks (a sound device, a secret service) is not a fault of a view,
        // nor is Qt's own note when its queued stop finds the frame clock that a pause already stopped.
        log().ignored = {QStringLiteral("PulseAudioService"), QStringLiteral("No audio device"),
                         QStringLiteral("keychain failed"), QStringLiteral("stopAnimationDriver: driver is not running")};
    }
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->addImportPath(QStringLiteral(TOLVERA_BINARY_DIR "/qml"));
    QObject::connect(m_engine.get(), &QQmlEngine::warnings, [](const QList<QQmlError>& errors) {
        QMutexLocker lock(&log().mutex);
        for (const QQmlError& error : errors)
            log().messages.push_back(error.toString());
    });
    // The engine prints its warnings as well, so one QML error can reach the log twice: through
    // the signal above and through collect().
    m_engine->setOutputWarningsToStandardError(true);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    m_window->setColor(Qt::white);
}

ViewHarness::~ViewHarness()
{
    // The view goes first, while the engine that its bindings run on and the window it stands in
    // are still there.
    if (m_root) {
        delete m_root;
        m_root = nullptr;
    }
    // Runs what is still queued, so that warnings raised by the teardown are in the log before it
    // is checked.
    QCoreApplication::processEvents();
    checkWarnings();
    // The window is taken down before the engine, the reverse of the order in which they were
    // made.
    m_window.reset();
    m_engine.reset();
    // Taken only now because checkWarnings() locks the same mutex itself.
    QMutexLocker lock(&log().mutex);
    if (--log().harnesses == 0)
        qInstallMessageHandler(log().previous);
}

QQuickItem* ViewHarness::load(const QByteArray& qml, const QVariantMap& properties)
{
    QQmlComponent component(m_engine.get());
    // The text comes from no file, so this made-up address names it in error messages and serves
    // as the base for relative paths.
    component.setData(qml, QUrl(QStringLiteral("qrc:/view_harness/Test.qml")));
    if (component.isError()) {
        QMutexLocker lock(&log().mutex);
        log().messages.push_back(component.errorString());
        return nullptr;
    }
    // The properties are set as part of creation, which is what satisfies required ones; setting
    // them afterwards would be too late.
    QObject* object = component.createWithInitialProperties(properties, m_engine->rootContext());
    if (!object) {
        QMutexLocker lock(&log().mutex);
        log().messages.push_back(component.errorString());
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        // Nothing else owns the object yet, so it has to be deleted here.
        delete object;
        QMutexLocker lock(&log().mutex);
        log().messages.push_back(QStringLiteral("the component is not an item"));
        return nullptr;
    }
    // The old view is deleted only once the new one exists: a failed load leaves it in place, and
    // a successful one makes every pointer into it invalid.
    delete m_root;
    m_root = item;
    // This sets the visual parent, not an owner, which is why the harness deletes the root itself.
    item->setParentItem(m_window->contentItem());
    // The size is given once; a later resize of the window does not carry over to the item by
    // itself.
    item->setSize(m_size);
    m_window->show();
    // The failure is recorded but does not stop the load: the item is still settled and returned.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        ADD_FAILURE() << "the window was never exposed";
    settle();
    return item;
}

QQuickItem* ViewHarness::loadType(const QString& module, const QString& type, const QVariantMap& properties)
{
    // "Tolvera.Board" and "BoardView" give three lines: import QtQuick, import Tolvera.Board,
    // BoardView {}.
    return load(("import QtQuick\nimport " + module + "\n" + type + " {}\n").toUtf8(), properties);
}

QStringList ViewHarness::warnings() const
{
    QMutexLocker lock(&log().mutex);
    QStringList out;
    for (const QString& message : log().messages) {
        bool ignore = false;
        // A text may match anywhere in the message, case included. Since this happens at reading,
        // ignoreWarning() also covers messages that came before it.
        for (const QString& pattern : log().ignored)
            ignore = ignore || message.contains(pattern);
        if (!ignore)
            out.push_back(message);
    }
    return out;
}

void ViewHarness::checkWarnings()
{
    // warnings() takes and releases the mutex itself, so the lock below must not be moved above
    // this loop.
    for (const QString& warning : warnings())
        ADD_FAILURE() << "warning: " << warning.toStdString();
    QMutexLocker lock(&log().mutex);
    log().messages.clear();
}

void ViewHarness::ignoreWarning(const QString& contains)
{
    QMutexLocker lock(&log().mutex);
    log().ignored.push_back(contains);
}

void ViewHarness::settle(int millis)
{
    // This wait is unconditional and gives images the chance to start loading. The 3 s limit is
    // counted from after it, so a call may last millis and 3 s more.
    QTest::qWait(millis);
    QElapsedTimer timer;
    timer.start();
    auto loading = [this] {
        if (!m_root)
            return false;
        // The items are gathered anew at each look, because a view may create images while others
        // load. Only those under the loaded root are seen.
        for (QQuickItem* item : allItems(m_root))
            if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2 /* Loading */)
                return true;
        return false;
    };
    while (loading() && timer.elapsed() < 3000)
        QTest::qWait(10);
}

// The bound is the clock's, however long `done` itself takes; what holds once is the answer.
bool ViewHarness::waitUntil(const std::function<bool()>& done, int millis)
{
    const QDeadlineTimer deadline(millis);
    // The condition is asked before the clock, so it is tried at least once even with no time
    // given, and one that comes true during the last settle still counts.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        settle(20);
    }
    return true;
}

bool ViewHarness::fullyOpaque(const QQuickItem* item)
{
    // Stricter than shows(): an item at opacity 0.99 is shown there but is still fading here. Null
    // counts as not opaque.
    if (!item || !item->isVisible())
        return false;
    for (const QQuickItem* up = item; up; up = up->parentItem())
        if (up->opacity() < 1.0)
            return false;
    return true;
}

int ViewHarness::framesDrawnIn(int millis, int enough)
{
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, m_window.get(), [&frames] { ++frames; },
                         Qt::DirectConnection);
    const QDeadlineTimer deadline(millis);
    // The last wait is cut to what remains: with 4 ms left it asks for 4, not 10.
    while (frames < enough && !deadline.hasExpired())
        QTest::qWait(int(std::min<qint64>(10, deadline.remainingTime())));
    // The lambda refers to the local counter, so the connection must not outlive this call.
    QObject::disconnect(counting);
    return frames;
}

bool ViewHarness::comesToRest(int limitMillis, int quietMillis)
{
    const QDeadlineTimer limit(limitMillis);
    // Each round lasts the full quietMillis, and the limit is looked at only between rounds. A
    // resting window therefore takes 1 s to confirm with the defaults, and a busy one may run past
    // the limit by a round.
    while (framesDrawnIn(quietMillis) > 0)
        if (limit.hasExpired())
            return false;
    return true;
}

bool ViewHarness::waitUntilStill(const QQuickItem* item, int millis)
{
    // The position is taken in the scene, so an ancestor that slides counts as movement of the
    // item too. The item must stay alive for the whole wait.
    const auto place = [item] { return QRectF(item->mapToScene(QPointF(0, 0)), item->size()); };
    return waitUntil([&] {
        const QRectF before = place();
        (void)framesDrawnIn(500, 2);
        return place() == before;
    }, millis);
}

bool ViewHarness::waitUntilAtRest(int millis)
{
    struct Place
    {
        const QQuickItem* item;
        // Relative to the parent, so when a panel slides only the panel changes and not everything
        // in it. Only the item that really moves can then be taken for an endless decoration.
        QRectF geometry;
        double opacity;
        bool visible;
        bool operator==(const Place&) const = default;
    };
    const auto places = [this] {
        std::vector<Place> out;
        for (const QQuickItem* item : allItems(m_window->contentItem()))
            out.push_back({item, QRectF(item->x(), item->y(), item->width(), item->height()), item->opacity(),
                           item->isVisible()});
        return out;
    };
    // A page that loads or a stack that changes pages is on its way, however still its items stand.
    const auto busy = [this] {
        for (const QQuickItem* item : allItems(m_window->contentItem())) {
            if (item->inherits("QQuickLoader") && item->property("status").toInt() == 2 /* Loading */)
                return true;
            if (item->inherits("QQuickStackView") && item->property("busy").toBool())
                return true;
        }
        return false;
    };
    // A decoration that moves for as long as it is shown (a bobbing marker, a pulse) would keep the
    // window from ever resting: an item that has changed at every look for two seconds is one.
    constexpr qint64 loopAfterMillis = 2000;
    std::map<const QQuickItem*, qint64> changingSince;
    std::set<const QQuickItem*> loops;
    QElapsedTimer clock;
    clock.start();
    return waitUntil([&] {
        const auto before = places();
        (void)framesDrawnIn(500, 2);
        const auto after = places();
        // A busy page fails this look but keeps the times already noted in changingSince.
        if (busy())
            return false;
        // Items came or went, so the two lists cannot be compared by index and the times start
        // over.
        if (after.size() != before.size()) {
            changingSince.clear();
            return false;
        }
        bool still = true;
        std::map<const QQuickItem*, qint64> changing;
        for (std::size_t i = 0; i < after.size(); ++i) {
            // The count can match although one item replaced another or the order changed; the
            // pointers tell.
            if (after[i].item != before[i].item) {
                changingSince.clear();
                return false;
            }
            if (after[i] == before[i] || loops.contains(after[i].item))
                continue;
            const auto known = changingSince.find(after[i].item);
            // An item seen changing for the first time starts its clock now; otherwise the earlier
            // start is kept. Noted at 700 ms and changed at every look since, it is taken for a
            // loop at the first look from 2700 ms on.
            const qint64 since = known == changingSince.end() ? clock.elapsed() : known->second;
            if (clock.elapsed() - since >= loopAfterMillis) {
                loops.insert(after[i].item);
                continue;
            }
            changing.emplace(after[i].item, since);
            still = false;
        }
        // Only items that changed at this look are carried over, so a single still look makes an
        // item start its two seconds again.
        changingSince = std::move(changing);
        return still;
    }, millis);
}

QPoint ViewHarness::windowPoint(QPointF point, QQuickItem* item) const
{
    // Without an item the point is already in window coordinates. Either way it is rounded to a
    // whole pixel.
    const QPointF scene = item ? item->mapToScene(point) : point;
    return scene.toPoint();
}

void ViewHarness::press(QPointF point, QQuickItem* item)
{
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, windowPoint(point, item));
}

void ViewHarness::move(QPointF point, QQuickItem* item)
{
    QTest::mouseMove(m_window.get(), windowPoint(point, item));
}

void ViewHarness::release(QPointF point, QQuickItem* item)
{
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, windowPoint(point, item));
}

void ViewHarness::click(QPointF point, QQuickItem* item, Qt::MouseButton button)
{
    QTest::mouseClick(m_window.get(), button, {}, windowPoint(point, item));
}

QPointF ViewHarness::squarePoint(QQuickItem* boardView, int square, double dx, double dy)
{
    auto* board = boardView->property("boardItem").value<QQuickItem*>();
    auto* model = boardView->property("model").value<QObject*>();
    // Without a board or a model the answer is (0, 0), which press() takes for the window's
    // corner, so the view must have both before squares are used.
    if (!board || !model)
        return {};
    const double cell = board->width() / 8;
    const QRectF rect = BoardInteraction::squareRect(square, cell, model->property("orientation").toInt());
    // A board 480 wide has cells of 60, so a dx of 0.25 aims 15 to the right of the centre. The
    // result is in window coordinates and goes to press() and the others without an item.
    return board->mapToScene(rect.center() + QPointF(dx * cell, dy * cell));
}

void ViewHarness::pressSquare(QQuickItem* boardView, int square, double dx, double dy)
{
    press(squarePoint(boardView, square, dx, dy));
}

void ViewHarness::moveToSquare(QQuickItem* boardView, int square, double dx, double dy)
{
    move(squarePoint(boardView, square, dx, dy));
}

void ViewHarness::releaseSquare(QQuickItem* boardView, int square, double dx, double dy)
{
    release(squarePoint(boardView, square, dx, dy));
}

void ViewHarness::dragSquares(QQuickItem* boardView, int from, int to, int steps)
{
    // Both ends are worked out before the press, so nothing the view does in answer to it can
    // shift the target.
    const QPointF start = squarePoint(boardView, from);
    const QPointF end = squarePoint(boardView, to);
    press(start);
    // With 6 steps the pointer stops at 1/6, 2/6 and so on up to the end itself, so the view has
    // seen it on the target square before the release.
    for (int i = 1; i <= steps; ++i)
        move(start + (end - start) * (double(i) / steps));
    release(end);
}

void ViewHarness::tapSquare(QQuickItem* boardView, int square)
{
    // Worked out once, so press and release hit the same pixel even if the view reacts to the
    // press.
    const QPointF point = squarePoint(boardView, square);
    press(point);
    release(point);
}

QImage ViewHarness::grab()
{
    // Lets bindings, layouts and loading images catch up before the picture is taken.
    settle();
    return m_window->grabWindow();
}

QList<QQuickItem*> ViewHarness::items() const
{
    return allItems(m_root);
}

QQuickItem* ViewHarness::findItem(const QString& objectName) const
{
    for (QQuickItem* item : allItems(m_root))
        if (item->objectName() == objectName)
            return item;
    return nullptr;
}

QQuickItem* ViewHarness::findInWindow(const QString& objectName) const
{
    // A queue makes this breadth first: of several items with one name the one nearest the top
    // wins, whereas findItem() takes the first in depth-first order.
    QList<QQuickItem*> pending{m_window->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == objectName)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

QStringList ViewHarness::accessibleTree()
{
    QStringList lines;
    walk(activeTree(*m_window), 0, [&](QAccessibleInterface* element, int depth) {
        lines.push_back(QString(depth * 2, u' ') + describe(element));
    });
    return lines;
}

QStringList ViewHarness::accessibilityFaults(const QStringList& covers, const QStringList& modalCovers)
{
    // Sheets in the window's overlay lie beside the loaded view: covers are looked up in the window.
    const QList<QQuickItem*> all = allItems(m_window->contentItem());
    const auto shownOf = [&](const QStringList& names) {
        QList<QQuickItem*> shown;
        for (const QString& name : names) {
            const auto found = std::find_if(all.begin(), all.end(), [&](QQuickItem* item) { return item->objectName() == name; });
            QQuickItem* cover = found == all.end() ? nullptr : *found;
            // Names that are not found or not showing are passed over, so a test may name every
            // cover the view could have.
            if (cover && cover->isVisible() && cover->opacity() > 0)
                shown.push_back(cover);
        }
        return shown;
    };
    // A modal cover is an ordinary cover too, so an element beneath one can be reported twice, as
    // "under" and as "beside".
    const QList<QQuickItem*> shownCovers = shownOf(covers + modalCovers);
    const QList<QQuickItem*> shownModals = shownOf(modalCovers);
    QStringList faults;
    walk(activeTree(*m_window), 0, [&](QAccessibleInterface* element, int) {
        const QAccessible::State state = element->state();
        // Focus or editing is enough to need a name, whatever the role says.
        const bool acts = actsOnItsOwn(element->role()) || state.focusable || state.editable;
        if (acts && element->text(QAccessible::Name).trimmed().isEmpty())
            faults.push_back(QStringLiteral("unnamed: ") + describe(element) + QStringLiteral(", ") + placeOf(element));
        auto* item = qobject_cast<QQuickItem*>(element->object());
        // Elements that are no items, such as the window itself, have no box to compare and get
        // the name check only.
        if (!item)
            return;
        const QRectF box = item->mapRectToScene(item->boundingRect());
        for (QQuickItem* cover : shownCovers) {
            bool inside = false;
            for (QQuickItem* up = item; up && !inside; up = up->parentItem())
                inside = up == cover;
            // An element that holds the cover (the window, the shell) is not under it.
            bool holds = false;
            for (QQuickItem* up = cover; up && !holds; up = up->parentItem())
                holds = up == item;
            // The test is that the boxes overlap, not what is drawn on top, so only items that
            // really lie over the rest should be named as covers.
            if (!inside && !holds && cover->mapRectToScene(cover->boundingRect()).intersects(box))
                faults.push_back(QStringLiteral("under ") + cover->objectName() + QStringLiteral(": ") + describe(element) + QStringLiteral(", ")
                                 + placeOf(element));
        }
        for (QQuickItem* cover : shownModals) {
            // Unlike the check above this asks for no overlap: an element in a far corner is a
            // fault while a modal cover shows.
            if (!cover->isAncestorOf(item) && cover != item && !item->isAncestorOf(cover))
                faults.push_back(QStringLiteral("beside ") + cover->objectName() + QStringLiteral(": ") + describe(element)
                                 + QStringLiteral(", ") + placeOf(element));
        }
        if (acts && !item->isEnabled() && !state.disabled)
            faults.push_back(QStringLiteral("reads as enabled: ") + describe(element) + QStringLiteral(", ") + placeOf(element));
        // The condition asks whether a state is declared, not whether it is true, so a choice that
        // is not taken is checked as well.
        if (const std::optional<bool> taken = declaredChoice(item); taken && (acts || state.focusable)) {
            // A checkable push button is still read as a push button, its state unspoken.
            const bool stateful = element->role() == QAccessible::RadioButton || element->role() == QAccessible::CheckBox
                                  || element->role() == QAccessible::PageTab;
            // A radio button whose item says selected but whose state is unchecked fails, and so
            // does a plain button with any declared state, as its role cannot speak it.
            if (!stateful || bool(state.checked || state.selected) != *taken)
                faults.push_back(QStringLiteral("no state: ") + describe(element) + QStringLiteral(", ") + placeOf(element));
        }
    });

    // Every text one sees is read by some element: its own, or the name, description or value of
    // the control that holds it.
    QString read;
    walk(activeTree(*m_window), 0, [&](QAccessibleInterface* element, int) {
        // heard() leaves no line breaks inside a text, so the one added here keeps a match from
        // running across two entries.
        for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            read += heard(element->text(kind)) + u'\n';
    });
    const QRectF windowBox(QPointF(0, 0), m_window->size());
    for (QQuickItem* item : all) {
        if (!item->inherits("QQuickText") || !shows(item))
            continue;
        const QString text = heard(item->property("text").toString());
        const QRectF box = item->mapRectToScene(item->boundingRect());
        // Text scrolled or clipped out of sight is not seen, so it need not be read.
        if (text.isEmpty() || !viewportOf(item, *m_window).intersects(box) || !windowBox.intersects(box))
            continue;
        // What a shown sheet conceals from assistive tools is meant to be unread, and so is what a
        // view marks ignored on purpose (a decoration, a number an element already reads).
        bool covered = false;
        for (QQuickItem* up = item; up && !covered; up = up->parentItem()) {
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(up);
            covered = element && element->role() == QAccessible::Client && element->state().invisible;
            const QObject* declared = nullptr;
            // The Accessible settings of an item live in an attached object among its QObject
            // children, found by class name because the type is private to Qt.
            for (const QObject* child : up->children())
                declared = qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0 ? child : declared;
            covered = covered || (declared && declared->property("ignored").toBool());
        }
        for (QQuickItem* cover : shownCovers) {
            bool inside = false;
            for (QQuickItem* up = item; up && !inside; up = up->parentItem())
                inside = up == cover;
            // Text beneath a cover is excused, but the cover's own text is still checked.
            covered = covered || (!inside && cover->mapRectToScene(cover->boundingRect()).intersects(box));
        }
        // A part of an entry is enough: "save" counts as read when a button is called "save game".
        if (!covered && !read.contains(text)) {
            QString where;
            for (QQuickItem* up = item; up && where.isEmpty(); up = up->parentItem())
                where = up->objectName();
            faults.push_back(QStringLiteral("unread text: \"%1\" in %2").arg(text, where.isEmpty() ? QStringLiteral("(unnamed)") : where));
        }
    }
    return faults;
}

QStringList ViewHarness::keyboardFaults(int limit)
{
    QStringList faults;
    QQuickItem* first = nullptr;
    for (int i = 0; i < limit; ++i) {
        QQuickItem* before = m_window->activeFocusItem();
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        // Gives the view time to scroll the new stop into view before it is measured.
        settle(10);
        QQuickItem* focused = m_window->activeFocusItem();
        if (!focused)
            break;
        QString where;
        for (QQuickItem* up = focused; up && where.isEmpty(); up = up->parentItem())
            where = up->objectName();
        if (focused == before) {
            // A cover with one stop keeps Tab on it by design; a field that keeps it is a trap.
            if (focused->inherits("QQuickTextEdit") || focused->inherits("QQuickTextInput"))
                faults.push_back(QStringLiteral("Tab stays in %1 (%2)").arg(where, QString::fromLatin1(focused->metaObject()->className())));
            break;
        }
        if (focused == first)
            break;
        // The round is counted from the first stop Tab reaches, not from the item that had focus
        // at the start.
        if (!first)
            first = focused;
        // Without an area, or as the window's bare content item, a stop has no place to judge; Tab
        // simply goes on.
        if (focused->width() <= 0 || focused->height() <= 0 || focused == m_window->contentItem())
            continue;
        const QRectF box = focused->mapRectToScene(focused->boundingRect());
        // One pixel of slack on each side keeps fractional positions from counting as cut off.
        const QRectF port = viewportOf(focused, *m_window).adjusted(-1, -1, 1, 1);
        // An item taller than the area it is in shows when its top does.
        const bool whole = port.contains(box);
        // A text area 400 high in a 300 high viewport can never fit, so only its top row, one
        // pixel high and at full width, has to show.
        const bool topShows = box.height() > port.height() && port.contains(QRectF(box.topLeft(), QSizeF(box.width(), 1)));
        if (!whole && !topShows)
            faults.push_back(QStringLiteral("out of view: %1 (%2) at %3,%4 %5x%6")
                                 .arg(where, QString::fromLatin1(focused->metaObject()->className()))
                                 .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height()));
    }
    return faults;
}

bool ViewHarness::showsWhole(const QQuickItem* item) const
{
    return item && viewportOf(item, *m_window).adjusted(-1, -1, 1, 1).contains(item->mapRectToScene(item->boundingRect()));
}

void ViewHarness::clickNamed(const QString& objectName)
{
    QQuickItem* item = findItem(objectName);
    // The assertion leaves this function only, so the calling test runs on after a missing item
    // unless it checks for the failure.
    ASSERT_NE(item, nullptr) << objectName.toStdString();
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (!up->inherits("QQuickFlickable"))
            continue;
        auto* content = up->property("contentItem").value<QQuickItem*>();
        // Measured inside the content, so the value does not depend on how far the flickable is
        // scrolled now.
        const double y = item->mapToItem(content, QPointF(0, 0)).y();
        const double maxY = std::max(0.0, up->property("contentHeight").toDouble() - up->height());
        // A flickable as tall as its content (a list that scrolls only in another layout) leaves
        // the scrolling to the one around it.
        if (maxY <= 0)
            continue;
        // Aims to put the item a third of the way down. In a 300 high flickable with 1000 of
        // content, an item at 500 scrolls to 400, while one at 900 asks for 800 and is held at
        // 700.
        up->setProperty("contentY", std::clamp(y - up->height() / 3, 0.0, maxY));
        settle(30);
        break;
    }
    // click() maps the centre to the window anew, so it follows the item to where the scrolling
    // left it.
    click(QPointF(item->width() / 2, item->height() / 2), item);
    settle(60);
}

bool actsOnItsOwn(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::ScrollBar:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    // Other roles are not lost: accessibilityFaults() still asks a name of an element that is
    // focusable or editable.
    default:
        return false;
    }
}

int contrastingPixels(const QImage& before, const QImage& after, const QRect& area, double ratio)
{
    // Grabs are in device pixels.
    const double scale = after.devicePixelRatio();
    // At a scale of 2 an area at (10, 10) of 50 by 20 becomes (20, 20) of 100 by 40. Cutting it to
    // both pictures keeps the reads below in range, and an area outside them counts 0.
    const QRect pixels = QRect(QPoint(int(area.x() * scale), int(area.y() * scale)), QSize(int(area.width() * scale), int(area.height() * scale)))
                             .intersected(after.rect())
                             .intersected(before.rect());
    int count = 0;
    // QRect's bottom() and right() are the last row and column themselves, hence the <= in both
    // loops.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (contrastRatio(before.pixelColor(x, y), after.pixelColor(x, y)) >= ratio)
                ++count;
        }
    }
    return count;
}

} // namespace tolvera::test
