#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

class GameReviewSource;
class OnlineClient;
class OnlineGameController;
struct OnlineGameServices;

// The online game screen's C++ side for QML: builds the screen's controller over the app's client,
// saved games, engine service and sounds, and adds what the player rows, the side column and the
// versus intro read of the client's match. Colours are 0 white, 1 black.
class OnlineGameScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject CONSTANT)
    // "Onlayn · 5+0".
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The user's name, an en dash, the opponent's.
    Q_PROPERTY(QString namesLine READ namesLine NOTIFY changed)
    // The match's id and the opponent's user name ("" when the server sent none), for the
    // opponent's moderation menu.
    Q_PROPERTY(QString matchID READ matchID NOTIFY changed)
    Q_PROPERTY(QString opponentUsername READ opponentUsername NOTIFY changed)
    Q_PROPERTY(int moveCount READ moveCount NOTIFY changed)
    // The result banner's headline by the user's outcome.
    Q_PROPERTY(QString outcomeTitle READ outcomeTitle NOTIFY changed)
    Q_PROPERTY(QVariantMap versusMe READ versusMe NOTIFY changed)
    Q_PROPERTY(QVariantMap versusOpponent READ versusOpponent NOTIFY changed)
    // {classification, count} of the quick review, in the classifications' order.
    Q_PROPERTY(QVariantList statItems READ statItems NOTIFY changed)

public:
    explicit OnlineGameScreenModel(QObject* parent = nullptr);
    ~OnlineGameScreenModel() override;

    [[nodiscard]] OnlineGameController* controller() const;
    [[nodiscard]] QObject* controllerObject() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString namesLine() const;
    [[nodiscard]] QString matchID() const;
    [[nodiscard]] QString opponentUsername() const;
    [[nodiscard]] int moveCount() const;
    [[nodiscard]] QString outcomeTitle() const;
    [[nodiscard]] QVariantMap versusMe() const;
    [[nodiscard]] QVariantMap versusOpponent() const;
    [[nodiscard]] QVariantList statItems() const;

    // One side's identity line (see onlinePlayerRow); empty without a match.
    Q_INVOKABLE QVariantMap player(int color) const;
    Q_INVOKABLE QVariantList capturedPieces(int color) const;
    Q_INVOKABLE int materialAdvantage(int color) const;

signals:
    void changed();
    // The shell selects the Play section.
    void exitRequested();
    // A ReviewRequest for the shell's openReview.
    void reviewRequested(const QVariant& request);

private:
    OnlineClient& m_client;
    // Deleted after the views that read it, with the review source it points to.
    QPointer<QObject> m_controller;
};

} // namespace tolvera
