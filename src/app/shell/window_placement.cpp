/*
 * Works out where the window opens and remembers the place for the next start.
 * restoreWindowPlacement() collects the screens, the stored geometry and the window's own sizes,
 * lets placeWindow() calculate from these alone, and applies the result. On quitting, the
 * connection it made writes the geometry back in the form storedWindowGeometry() reads.
 */
#include "app/shell/window_placement.h"

#include "common/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace tolvera {

namespace {

const QString geometryKey = QStringLiteral("window.geometry");
const QString maximizedKey = QStringLiteral("window.maximized");

// The largest window area that fits the available area with its frame.
QSize room(QRect available)
{
    // An available area of 1920x1040 leaves 1904x1000. The lower bound of 1x1 keeps the size valid
    // on an area smaller than the frame.
    return (available.size() - frameAllowance).expandedTo(QSize(1, 1));
}

// The frame's part above and left of the window area.
constexpr QPoint frameOffset{frameAllowance.width() / 2, frameAllowance.height() - frameAllowance.width() / 2};

// The frame offset is (8, 32). A 1000x700 window in 1920x1040 at the origin leaves 904x300 free
// and so lands at (460, 182). With nothing free it sits right at the offset.
QRect centred(QSize size, QRect available)
{
    const QSize free = available.size() - frameAllowance - size;
    return {available.topLeft() + frameOffset + QPoint(std::max(0, free.width() / 2), std::max(0, free.height() / 2)),
            size};
}

} // namespace

WindowPlacement placeWindow(QSize preferred, QSize minimum, QRect available, const QList<QRect>& screens,
                            std::optional<QRect> stored)
{
    const QSize fits = room(available);
    WindowPlacement placement;
    // The minimum is cut to the screen first; otherwise expanding to it in the next step could
    // push the window past the area.
    placement.minimum = minimum.boundedTo(fits);
    placement.geometry = centred(preferred.boundedTo(fits).expandedTo(placement.minimum), available);
    if (!stored || !stored->isValid())
        return placement;
    // The stored place counts only on a screen that still shows its middle; on that screen it is
    // shrunk and moved, never left partly off it.
    const auto home = std::find_if(screens.begin(), screens.end(),
                                   [&](QRect screen) { return screen.contains(stored->center()); });
    // For example, the screen it was on is no longer connected.
    if (home == screens.end())
        return placement;
    const QSize homeRoom = room(*home);
    const QSize size = stored->size().boundedTo(homeRoom).expandedTo(minimum.boundedTo(homeRoom));
    const QPoint lowest = home->topLeft() + frameOffset;
    // The right and bottom frame parts are 8 each. For a 1000x700 window on 1920x1040 at the
    // origin, x may run from 8 to 912 and y from 32 to 332, so a stored x of 1200 becomes 912.
    const QPoint highest = home->topLeft() + QPoint(home->width(), home->height()) - QPoint(size.width(), size.height())
                           - (QPoint(frameAllowance.width(), frameAllowance.height()) - frameOffset);
    // std::clamp needs its upper bound not below the lower one; the max keeps that true on an area
    // too small for window and frame.
    const QPoint topLeft(std::clamp(stored->x(), lowest.x(), std::max(lowest.x(), highest.x())),
                         std::clamp(stored->y(), lowest.y(), std::max(lowest.y(), highest.y())));
    placement.geometry = QRect(topLeft, size);
    // The minimum has to follow the screen the window goes to, which may differ from the one
    // `available` describes.
    placement.minimum = minimum.boundedTo(homeRoom);
    return placement;
}

std::optional<QRect> storedWindowGeometry(const Settings& settings)
{
    const QStringList parts = settings.text(geometryKey, {}).split(u',');
    // An absent setting reads as empty text, which splits into one part and ends here.
    if (parts.size() != 4)
        return std::nullopt;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QRect rect(values[0], values[1], values[2], values[3]);
    // Only the size is checked: a negative x or y is valid for a screen left of or above the
    // primary one.
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return rect;
}

void storeWindowGeometry(Settings& settings, QRect geometry)
{
    settings.setText(geometryKey, QStringLiteral("%1,%2,%3,%4")
                                      .arg(geometry.x())
                                      .arg(geometry.y())
                                      .arg(geometry.width())
                                      .arg(geometry.height()));
}

void restoreWindowPlacement(QWindow& window, Settings& settings)
{
    const std::optional<QRect> stored = storedWindowGeometry(settings);
    QScreen* screen = nullptr;
    QList<QRect> screens;
    for (QScreen* candidate : QGuiApplication::screens()) {
        screens.push_back(candidate->availableGeometry());
        if (stored && candidate->availableGeometry().contains(stored->center()))
            screen = candidate;
    }
    // No screen shows the stored middle, or nothing is stored: the window's own screen is used,
    // then the primary one.
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // Without a screen nothing is applied, and nothing will be stored on quitting either.
    if (!screen)
        return;
    // Read before the geometry is set below, while the window still has the size it was created
    // with.
    const QSize preferred(window.width(), window.height());
    const QSize minimum = window.minimumSize();
    const WindowPlacement placement = placeWindow(preferred, minimum, screen->availableGeometry(), screens, stored);
    window.setScreen(screen);
    window.setMinimumSize(placement.minimum);
    window.setGeometry(placement.geometry);
    if (settings.boolean(maximizedKey, false))
        window.setWindowStates(Qt::WindowMaximized);

    // The window is the context object, so the connection ends with it. The settings are held by
    // reference and must live until the application quits.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &window, [&window, &settings] {
        const bool maximized = window.windowStates().testFlag(Qt::WindowMaximized);
        settings.setBoolean(maximizedKey, maximized);
        // A maximised window keeps the place it had before.
        if (!maximized && !window.windowStates().testFlag(Qt::WindowFullScreen))
            storeWindowGeometry(settings, window.geometry());
        settings.sync();
    });
}

} // namespace tolvera
