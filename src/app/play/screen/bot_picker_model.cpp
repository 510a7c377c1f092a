/*
 * Puts a BotPicker behind QML properties, turning its levels, colours and time controls into ids,
 * numbers and maps and back. The picker holds the selection and the model keeps no copy, so the
 * getters read through to it. Setters ignore a value that is already selected, which keeps a
 * two-way binding from looping, and otherwise change the picker before they emit the shared
 * signal. Starting only returns a map of the outcome; launching the game is left to the caller.
 */
#include "bot_picker_model.h"

#include "app/play/bot_picker.h"
#include "common/language.h"
#include "local_play_services.h"

namespace tolvera {

BotPickerModel::BotPickerModel(QObject* parent)
    : QObject(parent), m_picker(std::make_unique<BotPicker>(localPlaySettings()))
{
}

BotPickerModel::~BotPickerModel() = default;

void BotPickerModel::reset()
{
    // A fresh picker replaces the whole selection at once; the signal then makes bindings read it
    // again.
    m_picker = std::make_unique<BotPicker>(localPlaySettings());
    emit changed();
}

QVariantList BotPickerModel::levels() const
{
    QVariantList list;
    for (const BotLevel& level : BotLevel::all()) {
        list.push_back(QVariantMap{{QStringLiteral("id"), level.id},
                                   {QStringLiteral("name"), level.name},
                                   {QStringLiteral("elo"), level.elo},
                                   {QStringLiteral("blurb"), level.blurb}});
    }
    return list;
}

QString BotPickerModel::levelId() const
{
    return m_picker->level().id;
}

void BotPickerModel::setLevelId(const QString& id)
{
    for (const BotLevel& level : BotLevel::all()) {
        // An id that matches no level falls through the loop: the selection stays and no signal
        // goes out.
        if (level.id == id && level.id != levelId()) {
            m_picker->selectLevel(level);
            emit changed();
        }
    }
}

int BotPickerModel::colorChoice() const
{
    return int(m_picker->colorChoice());
}

void BotPickerModel::setColorChoice(int choice)
{
    // The range check must come before the cast below: -1 as a std::size_t would index far past
    // the end.
    if (choice < 0 || choice >= int(allColorChoices.size()) || choice == colorChoice())
        return;
    m_picker->setColorChoice(allColorChoices[std::size_t(choice)]);
    emit changed();
}

QVariantList BotPickerModel::timeOptions() const
{
    QVariantList list{QVariantMap{{QStringLiteral("key"), QString()},
                                  {QStringLiteral("label"), qtr("Vaqtsiz")},
                                  {QStringLiteral("minutes"), -1},
                                  {QStringLiteral("increment"), 0}}};
    for (const TimeControl& preset : TimeControl::presets()) {
        list.push_back(QVariantMap{{QStringLiteral("key"), preset.label()},
                                   {QStringLiteral("label"), preset.label()},
                                   {QStringLiteral("minutes"), preset.minutes},
                                   {QStringLiteral("increment"), preset.increment}});
    }
    return list;
}

QString BotPickerModel::timeKey() const
{
    return m_picker->timeKey();
}

void BotPickerModel::setTimeKey(const QString& key)
{
    if (key == timeKey())
        return;
    // Stays empty when no preset has this label, which selects play without a clock.
    std::optional<TimeControl> chosen;
    for (const TimeControl& preset : TimeControl::presets()) {
        if (preset.label() == key)
            chosen = preset;
    }
    m_picker->selectTime(chosen);
    emit changed();
}

QString BotPickerModel::startTitle() const
{
    return m_picker->startTitle();
}

QVariantMap BotPickerModel::start()
{
    const BotPicker::Start start = m_picker->start();
    // Colour is on another scale than colorChoice: black is 1 here and 2 there, as random is
    // already resolved.
    return {{QStringLiteral("level"), start.level.id},
            {QStringLiteral("color"), start.color == PieceColor::black ? 1 : 0},
            {QStringLiteral("minutes"), start.timeControl ? start.timeControl->minutes : -1},
            {QStringLiteral("increment"), start.timeControl ? start.timeControl->increment : 0}};
}

} // namespace tolvera

#include "moc_bot_picker_model.cpp"
