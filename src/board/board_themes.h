#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tolvera {

class DesktopPortal;
class Settings;

// What the board views need from the theme catalogues and the stored board choices. Creating it
// for an engine installs the piece image provider there, so a board works in any engine.
class BoardThemes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QStringList boardIds READ boardIds CONSTANT)
    Q_PROPERTY(QStringList pieceSetIds READ pieceSetIds CONSTANT)
    Q_PROPERTY(QVariant storedBoard READ storedBoard NOTIFY storedChanged)
    Q_PROPERTY(QString storedPieceSet READ storedPieceSet NOTIFY storedChanged)
    // The desktop's reduce-motion setting, followed live: instant board moves, still interface.
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
    // Whether the desktop has answered yet (true without a desktop to ask).
    Q_PROPERTY(bool reducedMotionKnown READ reducedMotionKnown NOTIFY reducedMotionChanged)
    Q_PROPERTY(QColor premoveColor READ premoveColor CONSTANT)

public:
    BoardThemes(std::unique_ptr<Settings> settings, DesktopPortal* portal, QObject* parent = nullptr);
    ~BoardThemes() override;

    static BoardThemes* create(QQmlEngine* engine, QJSEngine* scriptEngine);
    // Adds the piece image provider to an engine that has none.
    static void installImageProvider(QQmlEngine& engine);

    [[nodiscard]] QStringList boardIds() const;
    [[nodiscard]] QStringList pieceSetIds() const;
    [[nodiscard]] QVariant storedBoard() const;
    [[nodiscard]] QString storedPieceSet() const;
    [[nodiscard]] bool reducedMotion() const;
    [[nodiscard]] bool reducedMotionKnown() const;
    [[nodiscard]] QColor premoveColor() const;

    // The board theme of an id as a BoardTheme value; emerald for an unknown id.
    Q_INVOKABLE QVariant board(const QString& id) const;
    // The image address of one piece of a set as drawn on a board theme (value or id).
    // A turned piece is drawn for the player across the table, its shadow still falling downwards.
    Q_INVOKABLE QString pieceSource(const QString& pieceSet, const QVariant& boardTheme, int color, int kind,
                                    bool turned = false) const;

signals:
    void storedChanged();
    void reducedMotionChanged();

private:
    std::unique_ptr<Settings> m_settings;
    QPointer<DesktopPortal> m_portal;
};

} // namespace tolvera
