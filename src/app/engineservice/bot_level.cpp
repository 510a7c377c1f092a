/*
 * Builds the ladder of bot levels, pairing translated texts with the strength each one plays at,
 * and hashes a level from all its fields.
 */
#include "app/engineservice/bot_level.h"

#include "common/language.h"

#include <QHash>

namespace tolvera {

std::vector<BotLevel> BotLevel::all()
{
    // The lower five levels imitate a human. Going up, the search gets deeper (1 to 8) while the
    // candidates (20 to 4), the temperature and the blunder value all shrink. The next three use a
    // limited strength and the last one full strength.
    const auto human = [](int depth, int candidates, double temperature, double blunder) {
        return BotStrength::makeHumanLike(HumanLikeStyle{depth, candidates, temperature, blunder});
    };
    return {
        {QStringLiteral("novice"), qtr("Yangi boshlovchi"), 400, qtr("Ko'p figurani bekorga beradi"), human(1, 20, 300.0, 0.3)},
        {QStringLiteral("beginner"), qtr("Boshlovchi"), 700, qtr("Oddiy urishlarni ko'radi, ko'p adashadi"), human(2, 15, 180.0, 0.18)},
        {QStringLiteral("casual"), qtr("Havaskor"), 1000, qtr("Ikki yurish oldinni ko'radi"), human(4, 10, 100.0, 0.1)},
        {QStringLiteral("intermediate"), qtr("O'rta daraja"), 1300, qtr("Taktikani biladi, ba'zan xato qiladi"), human(6, 6, 50.0, 0.05)},
        {QStringLiteral("club"), qtr("Klub o'yinchisi"), 1600, qtr("Barqaror, puxta o'yin"), human(8, 4, 25.0, 0.02)},
        {QStringLiteral("strong"), qtr("Kuchli"), 2000, qtr("Turnir darajasi"), BotStrength::makeLimited(2000, 500)},
        {QStringLiteral("expert"), qtr("Usta"), 2400, qtr("Xalqaro usta darajasi"), BotStrength::makeLimited(2400, 800)},
        {QStringLiteral("master"), qtr("Grossmeyster"), 2800, qtr("Jahon elitasi"), BotStrength::makeLimited(2800, 1200)},
        {QStringLiteral("max"), qtr("Maksimal"), 3500, qtr("To'liq kuch, cheklovsiz"), BotStrength::makeFull(1500)},
    };
}

} // namespace tolvera

// Covers the fields that equality compares, so equal levels hash alike. The translated name and
// blurb take part, so one level can hash differently after a change of language; its id does not
// change.
std::size_t std::hash<tolvera::BotLevel>::operator()(const tolvera::BotLevel& level) const noexcept
{
    std::size_t h = qHash(level.id);
    tolvera::detail::hashCombine(h, qHash(level.name));
    tolvera::detail::hashCombine(h, std::hash<int>{}(level.elo));
    tolvera::detail::hashCombine(h, qHash(level.blurb));
    tolvera::detail::hashCombine(h, std::hash<tolvera::BotStrength>{}(level.strength));
    return h;
}
