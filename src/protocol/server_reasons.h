#pragma once

#include <QList>
#include <QString>

namespace tolvera {

// Refusals that the client acts on or that carry a value, as the server words them: Uzbek source
// texts of the client's catalogue, like every reason the server gives.
struct ServerReasons
{
    ServerReasons() = delete;

    // The server does not run the game a message named.
    static const QString gameNotRunning;
    // A feedback message that is empty or too long; "{0}" is Feedback::maxLength.
    static const QString feedbackRefused;

    // The reasons with placeholders: the client recognises them filled in and translates them.
    static const QList<QString>& templates();
};

} // namespace tolvera
