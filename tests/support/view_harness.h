#pragma once

#include <QAccessible>
#include <QImage>
#include <QPointF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <limits>
#include <memory>

namespace tolvera::test {

// Loads QML components of our modules into an offscreen window, records every warning Qt or QML
// prints meanwhile (a test fails on any of them when the harness goes), drives the mouse and grabs
// the window.
class ViewHarness {
public:
    explicit ViewHarness(QSize size = QSize(480, 480));
    ~ViewHarness();
    ViewHarness(const ViewHarness&) = delete;
    ViewHarness& operator=(const ViewHarness&) = delete;

    // Creates the component from QML text (imports included) with its initial and required
    // properties, fills the window with it and shows it. Null, with the errors as warnings, when it
    // cannot be created.
    QQuickItem* load(const QByteArray& qml, const QVariantMap& properties = {});
    // Loads one type of a module: load("Tolvera.Board", "BoardView", {{"model", ...}}).
    QQuickItem* loadType(const QString& module, const QString& type, const QVariantMap& properties = {});

    [[nodiscard]] QQmlEngine& engine() { return *m_engine; }
    [[nodiscard]] QQuickWindow& window() { return *m_window; }
    [[nodiscard]] QQuickItem* root() const { return m_root; }

    // Warnings seen so far; checkWarnings() fails the running test for each and forgets them.
    [[nodiscard]] QStringList warnings() const;
    void checkWarnings();
    // Warnings a test provokes on purpose are dropped when they contain this text.
    void ignoreWarning(const QString& contains);

    // Runs the event loop for a while, and until no image of the window is loading (at most 3 s).
    void settle(int millis = 30);
    // Settles in steps of 20 ms until done() holds or the time is up; says whether it holds.
    bool waitUntil(const std::function<bool()>& done, int millis = 30000);
    // Whether the item is shown and neither it nor anything above it is still fading: every
    // opacity on the way up is 1. A view test waits for this after a screen or card fades in.
    [[nodiscard]] static bool fullyOpaque(const QQuickItem* item);
    // The frames the window draws while the event loop runs for this long (or until it has drawn
    // `enough`): a view at rest draws none.
    [[nodiscard]] int framesDrawnIn(int millis, int enough = std::numeric_limits<int>::max());
    // Runs the event loop until the window has drawn no frame for quietMillis; false when it still
    // draws after limitMillis. A loaded machine may finish a one-off transition late; an animation
    // that keeps running never comes to rest.
    [[nodiscard]] bool comesToRest(int limitMillis = 30000, int quietMillis = 1000);
    // Runs the event loop until the item keeps its place in the window over two frames, or no frame
    // comes for half a second: a control that slides or scrolls into place is aimed at where it stops.
    bool waitUntilStill(const QQuickItem* item, int millis = 30000);
    // The same for the whole window, overlay included: every item keeps its place, size, opacity and
    // visibility over two frames, no item comes or goes and no page is loading; an item that moves
    // at every look for two seconds is taken for a decoration that never stops. What a test waits
    // for after it opens, resizes or scrolls something, before it grabs the window or reads where
    // things are.
    bool waitUntilAtRest(int millis = 30000);
    // Runs the event loop this long: for a check that nothing changes meanwhile (never to wait for
    // something to happen).
    void observeFor(int millis) { settle(millis); }

    // The mouse, in the coordinates of an item (the window's when item is null).
    void press(QPointF point, QQuickItem* item = nullptr);
    void move(QPointF point, QQuickItem* item = nullptr);
    void release(QPointF point, QQuickItem* item = nullptr);
    void click(QPointF point, QQuickItem* item = nullptr, Qt::MouseButton button = Qt::LeftButton);

    // Points of a BoardView: the centre of a square shifted by (dx, dy) cells, in window coordinates.
    [[nodiscard]] static QPointF squarePoint(QQuickItem* boardView, int square, double dx = 0, double dy = 0);
    void pressSquare(QQuickItem* boardView, int square, double dx = 0, double dy = 0);
    void moveToSquare(QQuickItem* boardView, int square, double dx = 0, double dy = 0);
    void releaseSquare(QQuickItem* boardView, int square, double dx = 0, double dy = 0);
    // Drags in small steps from one square's centre to another's and releases there.
    void dragSquares(QQuickItem* boardView, int from, int to, int steps = 6);
    void tapSquare(QQuickItem* boardView, int square);
    // Scrolls the nearest flickable around the named item that can scroll until the item is in view,
    // then clicks its centre.
    void clickNamed(const QString& objectName);

    [[nodiscard]] QImage grab();

    // The root and every item below it, depth first.
    [[nodiscard]] QList<QQuickItem*> items() const;
    // The first item below root (or the root itself) with this object name.
    [[nodiscard]] QQuickItem* findItem(const QString& objectName) const;
    // The first item of the whole window, its overlay (sheets, menus) included, with this name.
    [[nodiscard]] QQuickItem* findInWindow(const QString& objectName) const;

    // What a screen reader meets in the window, one line per element it reads: indented by depth,
    // role, name, and the states that matter ("checked", "selected"). Hidden elements are left out.
    [[nodiscard]] QStringList accessibleTree();
    // The elements a screen reader gets wrong: one that acts (a button, a field, a scroll bar, a
    // tab...) or takes the keyboard without a name, and one it reads although a shown cover (an
    // item anywhere in the window named in covers, drawn over the rest) hides it. One line each,
    // with where it sits.
    // Also a choice that does not say whether it is taken (an element with a "selected",
    // "isSelected" or checkable "checked" property that is no radio button, check box or tab, or
    // whose state differs), and a text shown in the window that no element of the tree reads.
    // A control that is disabled but reads as enabled is one too. A modal cover (named in
    // modalCovers) holds the reader as it holds the keyboard: every element beside it is a fault.
    [[nodiscard]] QStringList accessibilityFaults(const QStringList& covers = {}, const QStringList& modalCovers = {});
    // Presses Tab from the current focus on, at most `limit` times or until the first stop comes
    // round again; one line per stop that does not show whole inside the window and every area
    // that clips it, and one when Tab cannot leave an item.
    [[nodiscard]] QStringList keyboardFaults(int limit = 160);
    // Whether the item shows whole in the window, through every area around it that clips.
    [[nodiscard]] bool showsWhole(const QQuickItem* item) const;

private:
    QPoint windowPoint(QPointF point, QQuickItem* item) const;

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_root = nullptr;
    QSize m_size;
};

// How many pixels of `area` (window coordinates) changed from one picture of the window to the next
// by at least `ratio` of contrast: what a focus indicator adds that an eye can tell from what was
// there before, whatever lies under it.
[[nodiscard]] int contrastingPixels(const QImage& before, const QImage& after, const QRect& area, double ratio = 3.0);

// The roles of elements one acts on: each needs a name to be found by ear.
[[nodiscard]] bool actsOnItsOwn(QAccessible::Role role);

} // namespace tolvera::test
