#pragma once

#include "board/board_model.h"
#include "protocol/game_snapshot.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

class OnlineClient;

// The home screen's card for a game of this account running on another device: a read-only mini
// board of its position, the opponent and time control, the moves begun, and the button that
// moves the game here. Visible while the client reports such a game.
class LiveGameCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home screen creates the live-game card's controller")

    Q_PROPERTY(bool visible READ isVisible NOTIFY snapshotChanged)
    Q_PROPERTY(tolvera::BoardModel* model READ model CONSTANT)
    Q_PROPERTY(QString liveLine READ liveLine CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY snapshotChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY snapshotChanged)
    Q_PROPERTY(QString continueTitle READ continueTitle CONSTANT)

public:
    LiveGameCardController(OnlineClient& client, QObject* parent = nullptr);

    [[nodiscard]] bool isVisible() const;
    [[nodiscard]] BoardModel* model() const { return m_board; }
    [[nodiscard]] QString liveLine() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString continueTitle() const;

    // Asks the server to continue the game on this device.
    Q_INVOKABLE void continueHere();

    // The snapshot's moves up to the first that does not parse or is refused.
    [[nodiscard]] static Game replayed(const GameSnapshot& snapshot);

signals:
    void snapshotChanged();

private:
    void rebuildBoard();

    OnlineClient& m_client;
    BoardModel* m_board;
};

} // namespace tolvera
