/*
 * Holds the choices made before a bot game and turns them into the values a game starts with. The
 * time control lives in the settings alone and is written as soon as it is chosen, whereas the
 * level is held in memory and stored only on start. The colour is never stored.
 */
#include "app/play/bot_picker.h"

#include "common/language.h"
#include "common/settings.h"

#include <QRandomGenerator>

namespace tolvera {

const QString BotPicker::lastTimeKey = QStringLiteral("last_bot_time");
const QString BotPicker::lastLevelKey = QStringLiteral("last_bot_level");

QString rawValue(ColorChoice choice)
{
    switch (choice) {
    case ColorChoice::white: return QStringLiteral("Oq");
    case ColorChoice::random: return QStringLiteral("Tasodifiy");
    case ColorChoice::black: return QStringLiteral("Qora");
    }
    // Reached only by a value outside the enum.
    return {};
}

std::optional<ColorChoice> colorChoiceFromRaw(const QString& raw)
{
    // Searching through rawValue keeps the two directions in step; the match is exact, including
    // case.
    for (ColorChoice choice : allColorChoices)
        if (rawValue(choice) == raw)
            return choice;
    return std::nullopt;
}

BotPicker::BotPicker(Settings& settings, std::optional<TimeControl> initialTime)
    : m_settings(settings), m_level(BotLevel::all().at(2))
{
    // A missing or unknown id leaves the third level selected. Matching by id also picks up the
    // name in the current language.
    const QString stored = m_settings.text(lastLevelKey, BotLevel::all().at(2).id);
    for (const BotLevel& level : BotLevel::all())
        if (level.id == stored) {
            m_level = level;
            break;
        }
    // An absent initial time means no preference, so the stored choice stays; it does not mean
    // playing without a clock.
    if (initialTime)
        selectTime(initialTime);
}

QString BotPicker::timeKey() const
{
    return m_settings.text(lastTimeKey, QString());
}

void BotPicker::selectTime(std::optional<TimeControl> timeControl)
{
    m_settings.setText(lastTimeKey, timeControl ? timeControl->label() : QString());
}

std::optional<TimeControl> BotPicker::timeControl() const
{
    const QString key = timeKey();
    // The stored text is a label, so a time that matches no preset, such as a custom one, reads
    // back as nothing, just like the empty key.
    for (const TimeControl& preset : TimeControl::presets())
        if (preset.label() == key)
            return preset;
    return std::nullopt;
}

QString BotPicker::startTitle() const
{
    return qtr("Boshlash · {0}", m_level.name);
}

BotPicker::Start BotPicker::start(const std::function<bool()>& coin)
{
    m_settings.setText(lastLevelKey, m_level.id);
    PieceColor color = PieceColor::white;
    switch (m_colorChoice) {
    case ColorChoice::white: break;
    case ColorChoice::black: color = PieceColor::black; break;
    case ColorChoice::random: {
        // Heads is white. A supplied coin replaces the system generator, which makes the result
        // predictable; bounded(2) yields 0 or 1.
        const bool heads = coin ? coin() : QRandomGenerator::system()->bounded(2) == 0;
        color = heads ? PieceColor::white : PieceColor::black;
        break;
    }
    }
    return {m_level, color, timeControl()};
}

} // namespace tolvera
