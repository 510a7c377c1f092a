#pragma once

#include "protocol/client_message.h"
#include "protocol/server_message.h"
#include "protocol/wire.h"

#include <QByteArray>
#include <QString>

#include <ostream>
#include <vector>

// gtest looks for this beside QString, in the global namespace.
void PrintTo(const QString& text, std::ostream* os);

namespace tolvera {

// gtest shows wire values as their JSON.
void PrintTo(const ClientMessage& message, std::ostream* os);
void PrintTo(const ServerMessage& message, std::ostream* os);

namespace test {

GameSnapshot fullSnapshot();
GameSnapshot minimalSnapshot();
AccountInfo fullAccount();
LeagueInfo sampleLeague();
FeedbackThread sampleThread();

// Every case at least once, some twice (optional values present and absent).
std::vector<ClientMessage> sampleClientMessages();
std::vector<ServerMessage> sampleServerMessages();

// Two JSON texts hold the same value (key order and number spelling aside).
bool sameJson(const QByteArray& a, const QByteArray& b);

} // namespace test
} // namespace tolvera
