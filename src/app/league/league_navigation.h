#pragma once

#include "app/rules/time_control.h"

namespace tolvera {

// The two ways out of the league page; the app shell answers them (search online in the Play
// section, the welcome gate's registration).
class LeagueNavigation {
public:
    virtual ~LeagueNavigation() = default;
    virtual void searchOnline(const TimeControl& timeControl) = 0;
    virtual void showRegister() = 0;
};

} // namespace tolvera
