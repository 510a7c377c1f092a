/*
 * Words the explorer's texts about the size of the book; both sentences take their number from
 * openingCountText(), so digits are grouped the same way, by the program's language and not the
 * system's.
 */
#include "app/analysis/opening_count.h"

#include "common/language.h"

#include <QLocale>

namespace tolvera {

QString openingCountText(std::size_t count)
{
    const QLocale locale(qstr(localeIdentifier(Localizer::language())));
    return locale.toString(qulonglong(count));
}

QString explorerSubtitle(std::size_t count)
{
    return qtr("{0} rasmiy ECO debyutlari va keyingi yurishlar bazasi", openingCountText(count));
}

QString explorerInvitation(std::size_t count)
{
    return qtr("{0} ta rasmiy debyut variatsiyasi mavjud. Taxtada yurish qiling yoki qidiring.", openingCountText(count));
}

} // namespace tolvera
