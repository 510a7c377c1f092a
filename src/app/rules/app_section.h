#pragma once

#include <QString>

#include <array>
#include <optional>

namespace tolvera {

// The top-level places of the application, in the order every list of them uses.
enum class AppSection {
    home, play, league, practice, puzzles, learn, analysis, friends, stats, notifications, account, feedback, settings
};

inline constexpr std::array<AppSection, 13> allAppSections{
    AppSection::home,     AppSection::play,  AppSection::league,        AppSection::practice, AppSection::puzzles,
    AppSection::learn,    AppSection::analysis, AppSection::friends,    AppSection::stats,    AppSection::notifications,
    AppSection::account,  AppSection::feedback, AppSection::settings};

// The nine rows of the sidebar and the five tabs of the compact layout.
inline constexpr std::array<AppSection, 9> sidebarSections{
    AppSection::home,     AppSection::play,    AppSection::league,   AppSection::puzzles, AppSection::learn,
    AppSection::analysis, AppSection::friends, AppSection::feedback, AppSection::settings};
inline constexpr std::array<AppSection, 5> compactTabs{AppSection::home, AppSection::play, AppSection::league,
                                                       AppSection::practice, AppSection::analysis};

[[nodiscard]] QString rawValue(AppSection section);
// Exact, case-sensitive match of a raw text.
[[nodiscard]] std::optional<AppSection> appSectionFromRaw(const QString& raw);
// The Uzbek source text of the title, for the localiser.
[[nodiscard]] const char* titleSource(AppSection section);
[[nodiscard]] QString title(AppSection section);
[[nodiscard]] QString systemImage(AppSection section);
// The compact tab that shows a section.
[[nodiscard]] AppSection compactTab(AppSection section);
// The tab's visible title: "Bosh" for home, else the section's title.
[[nodiscard]] QString tabTitle(AppSection section);

// The six entries of the profile menu; each opens the section of the same name.
enum class ProfileMenuItem { friends, stats, notifications, account, feedback, settings };
inline constexpr std::array<ProfileMenuItem, 6> allProfileMenuItems{
    ProfileMenuItem::friends, ProfileMenuItem::stats,    ProfileMenuItem::notifications,
    ProfileMenuItem::account, ProfileMenuItem::feedback, ProfileMenuItem::settings};
[[nodiscard]] AppSection sectionOf(ProfileMenuItem item);
// The menu's label: the title, and for feedback with unread messages " (n)".
[[nodiscard]] QString menuLabel(ProfileMenuItem item, int feedbackUnread);

} // namespace tolvera
