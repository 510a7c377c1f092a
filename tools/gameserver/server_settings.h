#pragma once

#include "protocol/league_info.h"

#include <QString>

#include <chrono>
#include <optional>

namespace tolvera {

// Misbehaviour switched on by tests (and the executable's flags) to exercise the client's fault paths.
struct ServerFaults
{
    std::optional<int> dropAfterFrames;   // abort each connection once it has been sent this many frames
    bool silent = false;                  // read everything, answer nothing
    std::chrono::milliseconds delay{0};   // hold every answer back this long
    bool malformedBeforeWelcome = false;  // one frame that is not JSON ahead of each connection's first answer
    bool oversizedBeforeWelcome = false;  // one frame over the 16 MiB limit ahead of each first answer
    bool refuseSignIn = false;            // every handshake is answered with authFailed
};

// The server's rules; the defaults are the ones the league page states.
struct ServerSettings
{
    // The e-mail account with administrator rights (the feedback inbox); empty: nobody.
    QString administratorEmail;
    LeagueRules league{10, 20, 1};
    // Crowns at the top tier: one per this many counted wins.
    qint64 winsPerCrown = 10;
    // How long a disconnected player's game waits before it is lost by abandonment.
    qint64 graceSeconds = 60;
    // Server analysis caps.
    qint64 maxAnalysisDepth = 18;
    qint64 maxAnalysisMilliseconds = 3000;
    qint64 maxAnalysisLines = 5;
    int maxAnalysesPerConnection = 2;
    // Game ids are this followed by a number counted from 1. Each server starts with a random tag
    // of its own, so a restarted server never hands out an id its clients have seen; a test that
    // stands for a server counting afresh gives two servers the same one.
    QString gameIdPrefix;
};

} // namespace tolvera
