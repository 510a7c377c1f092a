/*
 * Maps each application section to its stored text, its title and its icon name, and answers which
 * compact tab or profile menu entry leads to which section. A single table holds the three texts,
 * and the lookups by section go through one index into it, so its row order must follow the enum.
 * Titles are kept as source text and translated on each request, so they follow the current
 * language.
 */
#include "app/rules/app_section.h"

#include "common/language.h"

namespace tolvera {

namespace {
struct SectionRow {
    AppSection section;
    const char* raw;
    const char* title;
    const char* symbol;
};

// The position of a row is its key: row() indexes with the enum's number and does not compare the
// section field. A section added to the enum needs its row at the same place here, or the later
// sections get each other's texts.
constexpr std::array<SectionRow, 13> rows{{
    {AppSection::home, "home", "Bosh sahifa", "house.fill"},
    {AppSection::play, "play", "O'ynash", "play.circle.fill"},
    {AppSection::league, "league", "Liga", "trophy.fill"},
    {AppSection::practice, "practice", "Mashq", "dumbbell.fill"},
    {AppSection::puzzles, "puzzles", "Masalalar", "puzzlepiece.fill"},
    {AppSection::learn, "learn", "O'rganish", "graduationcap.fill"},
    {AppSection::analysis, "analysis", "Tahlil", "chart.xyaxis.line"},
    {AppSection::friends, "friends", "Do'stlar", "person.2.fill"},
    {AppSection::stats, "stats", "Statistika", "chart.bar.fill"},
    {AppSection::notifications, "notifications", "Bildirishnomalar", "bell.fill"},
    {AppSection::account, "account", "Hisob", "person.crop.circle.fill"},
    {AppSection::feedback, "feedback", "Fikr bildirish", "bubble.left.and.bubble.right.fill"},
    {AppSection::settings, "settings", "Sozlamalar", "gearshape.fill"},
}};

const SectionRow& row(AppSection section)
{
    return rows[std::size_t(section)];
}

} // namespace

QString rawValue(AppSection section)
{
    return QString::fromLatin1(row(section).raw);
}

// Searches the raw column, the inverse of rawValue(); an unknown or empty text gives nothing.
std::optional<AppSection> appSectionFromRaw(const QString& raw)
{
    for (const SectionRow& r : rows)
        if (raw == QLatin1String(r.raw))
            return r.section;
    return std::nullopt;
}

const char* titleSource(AppSection section)
{
    return row(section).title;
}

QString title(AppSection section)
{
    return qtr(row(section).title);
}

QString systemImage(AppSection section)
{
    return QString::fromLatin1(row(section).symbol);
}

AppSection compactTab(AppSection section)
{
    switch (section) {
    case AppSection::home:
    case AppSection::play:
    case AppSection::league:
    case AppSection::analysis:
        return section;
    case AppSection::practice:
    case AppSection::puzzles:
    case AppSection::learn:
        return AppSection::practice;
    // Friends, stats, notifications, account, feedback and settings have no tab of their own, so
    // home stands for them.
    default:
        return AppSection::home;
    }
}

QString tabTitle(AppSection section)
{
    return section == AppSection::home ? qtr("Bosh") : title(section);
}

AppSection sectionOf(ProfileMenuItem item)
{
    switch (item) {
    case ProfileMenuItem::friends: return AppSection::friends;
    case ProfileMenuItem::stats: return AppSection::stats;
    case ProfileMenuItem::notifications: return AppSection::notifications;
    case ProfileMenuItem::account: return AppSection::account;
    case ProfileMenuItem::feedback: return AppSection::feedback;
    case ProfileMenuItem::settings: break;
    }
    return AppSection::settings;
}

QString menuLabel(ProfileMenuItem item, int feedbackUnread)
{
    const QString label = title(sectionOf(item));
    // With 3 unread messages the translated title gets " (3)"; with 0 or a negative count it stays
    // bare.
    if (item == ProfileMenuItem::feedback && feedbackUnread >= 1)
        return label + QStringLiteral(" (") + QString::number(feedbackUnread) + u')';
    return label;
}

} // namespace tolvera
