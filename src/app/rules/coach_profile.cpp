/*
 * Defines the coach's difficulty tiers and the ten strengths offered within them. Tiers convert to
 * and from a fixed raw text, while titles, subtitles and profiles are translated when asked for.
 * Each profile combines its presentation with an engine strength, and picking a tier takes the
 * first profile listed under it.
 */
#include "app/rules/coach_profile.h"

#include "common/language.h"

namespace tolvera {

// These texts are compared by coachTierFromRaw(), so they must not pass through qtr() as the
// equal-looking ones in title() do; otherwise a raw value would change with the language.
QString rawValue(CoachTier tier)
{
    switch (tier) {
    case CoachTier::casual: return QStringLiteral("Oddiy");
    case CoachTier::balanced: return QStringLiteral("Muvozanatli");
    case CoachTier::challenging: return QStringLiteral("Murakkab");
    }
    return {};
}

std::optional<CoachTier> coachTierFromRaw(const QString& raw)
{
    for (CoachTier tier : allCoachTiers)
        if (rawValue(tier) == raw)
            return tier;
    return std::nullopt;
}

QString title(CoachTier tier)
{
    switch (tier) {
    case CoachTier::casual: return qtr("Oddiy");
    case CoachTier::balanced: return qtr("Muvozanatli");
    case CoachTier::challenging: return qtr("Murakkab");
    }
    return {};
}

QString subtitle(CoachTier tier)
{
    switch (tier) {
    case CoachTier::casual: return qtr("O'rganishga e'tibor qaratish uchun osonroq o'yin.");
    case CoachTier::balanced: return qtr("O'rganish davomida teng kurash olib borish.");
    case CoachTier::challenging: return qtr("Murosasiz va yuqori darajada raqobatlashish.");
    }
    return {};
}

std::vector<CoachProfile> CoachProfile::all()
{
    // The four numbers go to the engine in this order. Down the human-like rows, depth rises from
    // 1 to 7 while candidates, temperature and blunder chance fall, which is what makes each row
    // stronger than the one before.
    const auto human = [](int depth, int candidates, double temperature, double blunderChance) {
        return BotStrength::makeHumanLike({depth, candidates, temperature, blunderChance});
    };
    const auto make = [](const char* id, const QString& levelName, CoachTier tier, int elo, int minSeverity,
                         BotStrength strength) {
        // The values follow the member order of CoachProfile, so reordering its fields means
        // reordering them here. The level name is passed twice, as levelName and as title; the
        // tier's subtitle serves as the blurb.
        return CoachProfile{id,
                            qtr("Ustoz"),
                            levelName,
                            tier,
                            levelName,
                            elo,
                            subtitle(tier),
                            qtr("Assalomu alaykum! Keling, birgalikda yangi o'yin boshlaymiz."),
                            minSeverity,
                            strength,
                            Tint::accent()};
    };
    using T = CoachTier;
    // The order matters to profileFor(), which takes the first match: casual gives the 100
    // profile, balanced the 900 one and challenging the 2000 one. Inserting a weaker row at the
    // start of a tier changes that tier's default.
    return {
        make("new-to-chess", qtr("Yangi boshlovchi (100)"), T::casual, 100, 3, human(1, 25, 400.0, 0.35)),
        make("beginner", qtr("Boshlang'ich (400)"), T::casual, 400, 3, human(1, 20, 300.0, 0.28)),
        make("novice", qtr("Havaskor (600)"), T::casual, 600, 3, human(2, 15, 200.0, 0.2)),
        make("intermediate", qtr("O'rta (900)"), T::balanced, 900, 2, human(3, 12, 140.0, 0.12)),
        make("intermediate-2", qtr("O'rta II (1200)"), T::balanced, 1200, 2, human(5, 8, 80.0, 0.08)),
        make("advanced", qtr("Tajribali (1600)"), T::balanced, 1600, 1, human(7, 5, 40.0, 0.04)),
        make("expert", qtr("Ekspert (2000)"), T::challenging, 2000, 1, BotStrength::makeLimited(2000, 500)),
        make("master", qtr("Usta (2400)"), T::challenging, 2400, 1, BotStrength::makeLimited(2400, 800)),
        make("grandmaster", qtr("Grossmeyster (2800)"), T::challenging, 2800, 1, BotStrength::makeLimited(2800, 1200)),
        make("maximum", qtr("Maksimal (3200)"), T::challenging, 3200, 1, BotStrength::makeFull(1500)),
    };
}

CoachProfile CoachProfile::profileFor(CoachTier tier)
{
    const auto list = all();
    for (const auto& profile : list)
        if (profile.tier == tier)
            return profile;
    // The list is never empty, so front() is valid here.
    return list.front();
}

} // namespace tolvera
