/*
 * Lists the calls by which the home screen leaves for another one, so the controller need not know
 * who carries them out. HomeScreenNavigation implements them by emitting signals of the screen
 * model.
 */
#pragma once

#include "app/history/review_request.h"
#include "app/engineservice/bot_level.h"
#include "app/rules/time_control.h"
#include "app/rules/app_section.h"
#include "content/puzzle.h"
#include "core/piece.h"

#include <QString>

#include <optional>

namespace tolvera {

// Every way out of the home screen; the app shell answers each with its navigation action.
class HomeNavigation {
public:
    virtual ~HomeNavigation() = default;
    virtual void startLocalGame(const TimeControl& timeControl) = 0;
    virtual void searchOnline(const TimeControl& timeControl) = 0;
    virtual void startBotGame(const BotLevel& level, PieceColor userColor, std::optional<TimeControl> time) = 0;
    // The controller passes no puzzle from openPuzzles(), nor from openDailyPuzzle() while none is
    // held.
    virtual void openPuzzle(const std::optional<Puzzle>& puzzle) = 0;
    virtual void openLesson(const std::optional<QString>& lessonID) = 0;
    virtual void openReview(const ReviewRequest& request) = 0;
    virtual void openHistory() = 0;
    virtual void openMenuPage(ProfileMenuItem item) = 0;
    virtual void showRegister() = 0;
    virtual void openLeague() = 0;
};

} // namespace tolvera
