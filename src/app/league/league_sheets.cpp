/*
 * Supplies the texts of the rules sheet and of a tier's sheet. Both functions pass their source
 * strings through qtr on every call, so a list or sheet built earlier keeps the language it was
 * built in.
 */
#include "app/league/league_sheets.h"

#include "app/design/league_tier_style.h"
#include "common/language.h"

#include <array>
#include <string_view>
#include <utility>

namespace tolvera {

QList<LeagueRule> leagueRules()
{
    // The size must match the entries: with one line fewer the last rule would be empty, and one
    // line more does not compile.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> rules{{
        {"person.2.fill", "Har darajada 10 xil raqibni yenging — keyingi figuraga ko'tarilasiz."},
        {"person.crop.circle.badge.checkmark", "Faqat ro'yxatdan o'tgan o'yinchilarga qarshi onlayn o'yinlar sanaladi."},
        {"repeat", "Bitta raqib bir darajada bir marta sanaladi."},
        {"timer", "O'yin kamida 10 yurish davom etishi kerak."},
        {"arrow.down.right", "Raqib sizdan ko'pi bilan bir daraja past bo'lishi mumkin."},
        {"shield.lefthalf.filled", "Mag'lubiyat va durang progressni kamaytirmaydi."},
        {"crown.fill", "Shohdan keyin har 10 g'alaba — bitta toj."},
    }};
    QList<LeagueRule> list;
    // A string_view need not end in a null character, so its length goes along with the pointer.
    for (const auto& [symbol, text] : rules)
        list.append({QString::fromLatin1(symbol.data(), qsizetype(symbol.size())), qtr(text)});
    return list;
}

LeagueTierSheet leagueTierSheet(LeagueTier tier)
{
    LeagueTierSheet sheet;
    sheet.tier = tier;
    sheet.title = tierTitle(tier);
    sheet.level = tierLevelText(tier);
    // King has its own text, about crowns; the other tiers share one sentence that differs only in
    // the tier's name.
    sheet.description =
        tier == LeagueTier::king
            ? qtr("Eng yuqori daraja. Shohdan keyin har 10 g'alaba toj beradi va siz Shohlar zaliga kirasiz.")
            : qtr("{0} darajasiga yetish uchun undan oldingi har bir darajada 10 xil raqibni yenging.", tierTitle(tier));
    return sheet;
}

} // namespace tolvera
