#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

class QWindow;

namespace tolvera {

class Settings;

// Where the window opens: the last place and size when they still fit a screen, else the preferred
// size centred on the screen, always inside the screen's available area (panels excluded) with
// room for the title bar.
struct WindowPlacement {
    QRect geometry; // the window's own area, without the frame
    QSize minimum;
};

// The room the window manager's frame takes when the window has not been shown yet.
inline constexpr QSize frameAllowance{16, 40};

[[nodiscard]] WindowPlacement placeWindow(QSize preferred, QSize minimum, QRect available,
                                          const QList<QRect>& screens, std::optional<QRect> stored);

// The stored geometry as "x,y,width,height", or nothing when absent or malformed.
[[nodiscard]] std::optional<QRect> storedWindowGeometry(const Settings& settings);
void storeWindowGeometry(Settings& settings, QRect geometry);

// Applies the placement to the (still hidden) window and stores its place and size when the
// application quits.
void restoreWindowPlacement(QWindow& window, Settings& settings);

} // namespace tolvera
