#pragma once

#include "app/rules/time_control.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

class OnlineClient;

// The play hub: which panel is shown, and whether an online panel must ask for a sign-in first.
class PlayHubController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app shell creates the play hub's controller")

    // "menu", "online", "coach", "friend" or "history".
    Q_PROPERTY(QString route READ route NOTIFY routeChanged)
    // The online and friend routes show the sign-in panel while no account is signed in.
    Q_PROPERTY(bool needsSignIn READ needsSignIn NOTIFY routeChanged)
    Q_PROPERTY(bool showBotPicker READ showBotPicker WRITE setShowBotPicker NOTIFY showBotPickerChanged)
    Q_PROPERTY(bool hasPendingSearch READ hasPendingSearch NOTIFY pendingSearchChanged)

public:
    PlayHubController(OnlineClient& client, QObject* parent = nullptr);

    [[nodiscard]] const QString& route() const { return m_route; }
    [[nodiscard]] bool needsSignIn() const;
    [[nodiscard]] bool showBotPicker() const { return m_showBotPicker; }
    void setShowBotPicker(bool shown);
    [[nodiscard]] const std::optional<TimeControl>& pendingSearch() const { return m_pendingSearch; }
    [[nodiscard]] bool hasPendingSearch() const { return m_pendingSearch.has_value(); }

    // Unknown routes go to the menu.
    Q_INVOKABLE void go(const QString& route);
    // Another screen asks for a search: the online route opens and its panel starts it.
    void searchOnline(const TimeControl& time);
    // The online panel took the pending search over.
    void consumePendingSearch();

signals:
    void routeChanged();
    void showBotPickerChanged();
    void pendingSearchChanged();

private:
    OnlineClient& m_client;
    QString m_route = QStringLiteral("menu");
    bool m_showBotPicker = false;
    std::optional<TimeControl> m_pendingSearch;
};

} // namespace tolvera
