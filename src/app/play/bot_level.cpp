/*
 * Builds the ladder of bot levels as a fresh list on each call, so the names and blurbs follow the
 * current language. The ids are not translated, which lets a stored choice survive a language
 * change.
 */
#include "app/play/bot_level.h"

#include "common/language.h"

namespace tolvera {

std::vector<BotLevel> BotLevel::all()
{
    // Up the human-like rungs the depth grows from 1 to 8 while the blunder chance falls from 0.3
    // to 0.02.
    const auto human = [](int depth, int candidates, double temperature, double blunderChance) {
        return BotStrength::makeHumanLike({depth, candidates, temperature, blunderChance});
    };
    // Order matters: the bot picker takes index 2, "casual", as its default.
    return {
        {"novice", qtr("Yangi boshlovchi"), 400, qtr("Ko'p figurani bekorga beradi"), human(1, 20, 300.0, 0.3)},
        {"beginner", qtr("Boshlovchi"), 700, qtr("Oddiy urishlarni ko'radi, ko'p adashadi"), human(2, 15, 180.0, 0.18)},
        {"casual", qtr("Havaskor"), 1000, qtr("Ikki yurish oldinni ko'radi"), human(4, 10, 100.0, 0.1)},
        {"intermediate", qtr("O'rta daraja"), 1300, qtr("Taktikani biladi, ba'zan xato qiladi"), human(6, 6, 50.0, 0.05)},
        {"club", qtr("Klub o'yinchisi"), 1600, qtr("Barqaror, puxta o'yin"), human(8, 4, 25.0, 0.02)},
        {"strong", qtr("Kuchli"), 2000, qtr("Turnir darajasi"), BotStrength::makeLimited(2000, 500)},
        {"expert", qtr("Usta"), 2400, qtr("Xalqaro usta darajasi"), BotStrength::makeLimited(2400, 800)},
        {"master", qtr("Grossmeyster"), 2800, qtr("Jahon elitasi"), BotStrength::makeLimited(2800, 1200)},
        {"max", qtr("Maksimal"), 3500, qtr("To'liq kuch, cheklovsiz"), BotStrength::makeFull(1500)},
    };
}

} // namespace tolvera
