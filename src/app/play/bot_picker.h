#pragma once

#include "app/engineservice/bot_level.h"
#include "app/rules/time_control.h"
#include "core/piece.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace tolvera {

class Settings;

enum class ColorChoice { white, random, black };

inline constexpr std::array<ColorChoice, 3> allColorChoices{ColorChoice::white, ColorChoice::random,
                                                            ColorChoice::black};

// "Oq", "Tasodifiy", "Qora": the untranslated raw value, shown translated.
[[nodiscard]] QString rawValue(ColorChoice choice);
[[nodiscard]] std::optional<ColorChoice> colorChoiceFromRaw(const QString& raw);

// The state of the bot picker: the level, the colour and the time control, the last level started
// and the last time chosen kept in the user defaults.
class BotPicker {
public:
    static const QString lastTimeKey;  // "last_bot_time": a preset label, or empty for no clock
    static const QString lastLevelKey; // "last_bot_level": a level id

    // What one showing of the picker starts from: the stored level, and the initial time control
    // (when given) stored as the time choice.
    BotPicker(Settings& settings, std::optional<TimeControl> initialTime = std::nullopt);

    [[nodiscard]] const BotLevel& level() const { return m_level; }
    // Only selects; nothing is stored until a game starts.
    void selectLevel(const BotLevel& level) { m_level = level; }
    [[nodiscard]] ColorChoice colorChoice() const { return m_colorChoice; }
    void setColorChoice(ColorChoice choice) { m_colorChoice = choice; }

    // The stored time key; empty for no clock.
    [[nodiscard]] QString timeKey() const;
    // Stores the choice at once.
    void selectTime(std::optional<TimeControl> timeControl);
    // The first preset whose label is the stored key; nothing otherwise.
    [[nodiscard]] std::optional<TimeControl> timeControl() const;
    // "Boshlash · {0}" with the level's name.
    [[nodiscard]] QString startTitle() const;

    struct Start {
        BotLevel level;
        PieceColor color = PieceColor::white;
        std::optional<TimeControl> timeControl;
    };
    // Stores the level and resolves the colour; a random choice flips the coin anew each time.
    [[nodiscard]] Start start(const std::function<bool()>& coin = {});

private:
    Settings& m_settings;
    BotLevel m_level;
    ColorChoice m_colorChoice = ColorChoice::white;
};

} // namespace tolvera
