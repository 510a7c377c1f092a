#pragma once

#include "game_server.h"
#include "online/online_client.h"

#include <QTest>

namespace tolvera::test {

// Whether the server has read everything the connected client sent so far: a ping sent now comes in
// behind the rest on the same socket. Before a check that the client sent nothing more.
inline bool serverHasReadAll(const GameServer& server, OnlineClient& client)
{
    const int pings = server.received<ClientMessage::Ping>();
    client.resumeConnection();
    return QTest::qWaitFor([&] { return server.received<ClientMessage::Ping>() > pings; }, 30000);
}

} // namespace tolvera::test
