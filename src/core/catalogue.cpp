#include "core/catalogue.h"

namespace tolvera {

namespace {

// A row that leaves out a text fails the build (missing field initialiser), not the screen.
constexpr TranslationEntry chunk01[] = {
#include "core/catalogue_01.inc"
};
constexpr TranslationEntry chunk02[] = {
#include "core/catalogue_02.inc"
};
constexpr TranslationEntry chunk03[] = {
#include "core/catalogue_03.inc"
};
constexpr TranslationEntry chunk04[] = {
#include "core/catalogue_04.inc"
};
constexpr TranslationEntry chunk05[] = {
#include "core/catalogue_05.inc"
};
constexpr TranslationEntry chunk06[] = {
#include "core/catalogue_06.inc"
};
constexpr TranslationEntry chunk07[] = {
#include "core/catalogue_07.inc"
};
constexpr TranslationEntry chunk08[] = {
#include "core/catalogue_08.inc"
};
constexpr TranslationEntry chunk09[] = {
#include "core/catalogue_09.inc"
};
constexpr TranslationEntry chunk10[] = {
#include "core/catalogue_10.inc"
};
constexpr TranslationEntry chunk11[] = {
#include "core/catalogue_11.inc"
};
constexpr TranslationEntry chunk12[] = {
#include "core/catalogue_12.inc"
};
constexpr TranslationEntry chunk13[] = {
#include "core/catalogue_13.inc"
};
constexpr TranslationEntry chunk14[] = {
#include "core/catalogue_14.inc"
};
constexpr TranslationEntry chunk15[] = {
#include "core/catalogue_15.inc"
};
constexpr TranslationEntry chunk16[] = {
#include "core/catalogue_16.inc"
};
constexpr TranslationEntry chunk17[] = {
#include "core/catalogue_17.inc"
};
constexpr TranslationEntry chunk18[] = {
#include "core/catalogue_18.inc"
};
constexpr TranslationEntry chunk19[] = {
#include "core/catalogue_19.inc"
};
constexpr TranslationEntry chunk21[] = {
#include "core/catalogue_21.inc"
};
constexpr TranslationEntry chunk23[] = {
#include "core/catalogue_23.inc"
};
constexpr TranslationEntry chunk24[] = {
#include "core/catalogue_24.inc"
};
constexpr TranslationEntry chunk25[] = {
#include "core/catalogue_25.inc"
};
constexpr TranslationEntry chunk26[] = {
#include "core/catalogue_26.inc"
};
constexpr TranslationEntry chunk27[] = {
#include "core/catalogue_27.inc"
};
constexpr TranslationEntry chunk28[] = {
#include "core/catalogue_28.inc"
};
constexpr TranslationEntry chunk29[] = {
#include "core/catalogue_29.inc"
};
constexpr TranslationEntry chunk30[] = {
#include "core/catalogue_30.inc"
};
constexpr TranslationEntry chunk32[] = {
#include "core/catalogue_32.inc"
};
constexpr TranslationEntry chunk33[] = {
#include "core/catalogue_33.inc"
};
constexpr TranslationEntry chunk40[] = {
#include "core/catalogue_40.inc"
};
constexpr TranslationEntry chunk34[] = {
#include "core/catalogue_34.inc"
};
constexpr TranslationEntry chunk43[] = {
#include "core/catalogue_43.inc"
};
constexpr TranslationEntry chunk44[] = {
#include "core/catalogue_44.inc"
};
constexpr TranslationEntry chunk46[] = {
#include "core/catalogue_46.inc"
};
constexpr TranslationEntry chunk47[] = {
#include "core/catalogue_47.inc"
};
constexpr TranslationEntry chunk49[] = {
#include "core/catalogue_49.inc"
};

// Subjects: 1 reporting and blocking, 2 welcome and chat, 3 feedback chat, 4 puzzle path, 5 friend
// games, sign-in, leaderboard, league and vocabulary, 6 game-server errors, 7 connection errors,
// results, piece sets, puzzle themes, settings, 8 settings, lessons, friend requests, 9 friends,
// history, review, 10 review, coach, home, profile, 11 online game, bots, statistics, 12 end
// reasons, account, recent games, 13 play hub, sign-in, matchmaking, 14 coach picker, openings,
// PGN, puzzles, 15 engine and move classes, lessons, 16 lessons, import errors, time controls,
// weekdays, 17 textured boards, 18 piece-set credits, 19 online client (keychain, server address),
// 21 the application shell, 23 review practice, 24 local play, 25 lessons, 26 analysis screen,
// import limits and faults, 29 league, 30 online game and play hub, 32 account and sign-in, 33
// friends and feedback views, 40 saved data that could not be written or read, 34 online recovery
// and notifications, 43 the window and the shell's wording, 44 the game screens' time label, 46
// what a screen reader speaks, 47 what the keyboard and screen reader meet on covers and lists,
// 49 pages without their server and the stand-in server's refusals.
constexpr std::span<const TranslationEntry> chunks[] = {
    chunk01, chunk02, chunk03, chunk04, chunk05, chunk06, chunk07, chunk08, chunk09, chunk10,
    chunk11, chunk12, chunk13, chunk14, chunk15, chunk16, chunk17, chunk18, chunk19, chunk21,
    chunk23, chunk24, chunk25, chunk26, chunk27, chunk28, chunk29, chunk30, chunk32, chunk33,
    chunk40, chunk34, chunk43, chunk44, chunk46, chunk47, chunk49,
};

} // namespace

std::span<const std::span<const TranslationEntry>> Translations::all()
{
    return chunks;
}

} // namespace tolvera
