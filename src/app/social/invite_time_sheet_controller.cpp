/*
 * Turns a list of category indices into sections of time chips and reports a chosen chip as
 * milliseconds. Sections are rebuilt on each read from TimeControl::presets(), so only the
 * friend's name and the category list are state. pick() stores nothing: it converts the choice and
 * emits picked().
 */
#include "app/social/invite_time_sheet_controller.h"

#include "app/rules/time_control.h"
#include "common/language.h"
#include "protocol/game_snapshot.h"

namespace tolvera {

InviteTimeSheetController::InviteTimeSheetController(QObject* parent) : QObject(parent)
{
}

void InviteTimeSheetController::setFriendName(const QString& name)
{
    if (m_friendName == name)
        return;
    m_friendName = name;
    emit friendNameChanged();
}

QString InviteTimeSheetController::title() const
{
    return qtr("{0} bilan o'ynash", m_friendName);
}

QString InviteTimeSheetController::subtitle() const
{
    return qtr("Vaqt nazoratini tanlang: taklif darhol yuboriladi");
}

void InviteTimeSheetController::setCategories(const QList<int>& categories)
{
    if (m_categories == categories)
        return;
    m_categories = categories;
    emit sectionsChanged();
}

QVariantList InviteTimeSheetController::sections() const
{
    QVariantList sections;
    // Sections follow the order of the given list, and an index listed twice gives two sections.
    for (const int index : m_categories) {
        // setCategories() accepts any integers, so the range test must precede the cast to
        // RatingCategory: with {5, 2}, 5 is dropped and only category 2 goes on.
        if (index < 0 || index > 3)
            continue;
        const auto category = RatingCategory(index);
        QVariantList chips;
        for (const TimeControl& preset : TimeControl::presets()) {
            if (preset.category() == category)
                chips.append(QVariantMap{{QStringLiteral("label"), preset.label()},
                                         {QStringLiteral("minutes"), preset.minutes},
                                         {QStringLiteral("increment"), preset.increment}});
        }
        if (chips.isEmpty())
            continue;
        sections.append(QVariantMap{{QStringLiteral("category"), index},
                                    {QStringLiteral("title"), categoryTitle(category)},
                                    {QStringLiteral("chips"), chips}});
    }
    return sections;
}

void InviteTimeSheetController::pick(int minutes, int increment)
{
    const TimeSetting time = TimeSetting::fromMinutes(minutes, increment);
    emit picked(time.baseMs, time.incrementMs);
}

} // namespace tolvera

#include "moc_invite_time_sheet_controller.cpp"
