#pragma once

#include "board/board_theme.h"
#include "board/piece_theme.h"
#include "common/settings.h"

#include <QObject>
#include <QString>

#include <functional>

namespace tolvera {

// The four board choices kept in the user defaults. Holds no state: every read goes to the
// settings and every write stores at once.
class ThemeSettings {
public:
    static const QString boardThemeKey;
    static const QString pieceThemeKey;
    static const QString premoveEnabledKey;
    static const QString showsLegalMovesKey;

    explicit ThemeSettings(Settings& settings) : m_settings(settings) {}

    // A stored id that names nothing, or none stored, gives emerald and smooth.
    [[nodiscard]] BoardTheme boardTheme() const;
    [[nodiscard]] PieceTheme pieceTheme() const;
    // Absent: true; otherwise the stored value read as a boolean, anything unreadable false.
    [[nodiscard]] bool premoveEnabled() const;
    // Only a stored boolean counts; absent or anything else is true.
    [[nodiscard]] bool showsLegalMoves() const;

    void setBoardTheme(const BoardTheme& theme);
    void setPieceTheme(const PieceTheme& theme);
    void setPremoveEnabled(bool enabled);
    void setShowsLegalMoves(bool shows);

    // Calls after every stored change of the board or piece set, while context lives: boards
    // already on screen take the new look.
    static QMetaObject::Connection onLookChanged(QObject* context, std::function<void()> changed);

private:
    Settings& m_settings;
};

} // namespace tolvera
