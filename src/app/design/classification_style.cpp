/*
 * Maps each move classification to its colour, badge, texts and celebration flag, with no state of
 * its own. The functions lean on one another: glyphScale() depends on badgeIsSymbol() and badge(),
 * and explanation() falls back on title() for some values. describe() gathers all the answers into
 * one map for QML. A new classification therefore has to be added to several switches at once, and
 * the badge and its symbol flag have to agree.
 */
#include "app/design/classification_style.h"

#include "common/language.h"

namespace tolvera::ClassificationStyle {

QColor color(MoveClassification classification)
{
    // No default here, so a compiler can warn when a new enumerator is left out. A value outside
    // the enum falls through to an invalid colour.
    switch (classification) {
    case MoveClassification::brilliant: return QColor(0x1B, 0xB5, 0xC6);
    case MoveClassification::great: return QColor(0x5A, 0x87, 0xE8);
    case MoveClassification::book: return QColor(0xA5, 0x82, 0x6A);
    case MoveClassification::forced: return QColor(0x8E, 0x9E, 0xAB);
    case MoveClassification::best: return QColor(0x4F, 0xAE, 0x5B);
    case MoveClassification::excellent: return QColor(0x6F, 0xBA, 0x58);
    case MoveClassification::good: return QColor(0x8E, 0xAE, 0x7E);
    case MoveClassification::inaccuracy: return QColor(0xED, 0xB2, 0x32);
    case MoveClassification::mistake: return QColor(0xEC, 0x8A, 0x36);
    case MoveClassification::miss: return QColor(0xE5, 0x61, 0x5B);
    case MoveClassification::blunder: return QColor(0xD8, 0x32, 0x3C);
    }
    return {};
}

// Two kinds of string share this result: text to draw and symbol names to look up. The string
// alone does not say which, so callers need badgeIsSymbol() beside it.
QString badge(MoveClassification classification)
{
    switch (classification) {
    case MoveClassification::brilliant: return QStringLiteral("!!");
    case MoveClassification::great: return QStringLiteral("!");
    case MoveClassification::book: return QStringLiteral("book.fill");
    case MoveClassification::forced: return QStringLiteral("arrow.right");
    case MoveClassification::best: return QStringLiteral("star.fill");
    case MoveClassification::excellent: return QStringLiteral("hand.thumbsup.fill");
    case MoveClassification::good: return QStringLiteral("checkmark");
    case MoveClassification::inaccuracy: return QStringLiteral("?!");
    case MoveClassification::mistake: return QStringLiteral("?");
    case MoveClassification::miss: return QStringLiteral("xmark");
    case MoveClassification::blunder: return QStringLiteral("??");
    }
    return {};
}

// Names the text badges only; the rest count as symbols. A new classification with a text badge
// must be listed here, or its letters would be taken for a symbol's name.
bool badgeIsSymbol(MoveClassification classification)
{
    switch (classification) {
    case MoveClassification::brilliant:
    case MoveClassification::great:
    case MoveClassification::inaccuracy:
    case MoveClassification::mistake:
    case MoveClassification::blunder:
        return false;
    default:
        return true;
    }
}

double glyphScale(MoveClassification classification)
{
    // Tested before the symbol case, since this badge is a symbol too and would otherwise get
    // 0.62.
    if (classification == MoveClassification::good)
        return 0.6;
    if (badgeIsSymbol(classification))
        return 0.62;
    // One character may fill more of the circle than two: on a badge 50 wide, "!" is sized 43 and
    // "!!" 32.
    return badge(classification).size() < 2 ? 0.86 : 0.64;
}

QString title(MoveClassification classification)
{
    switch (classification) {
    case MoveClassification::brilliant: return qtr("Brilliant");
    case MoveClassification::great: return qtr("Ajoyib");
    case MoveClassification::book: return qtr("Nazariya");
    case MoveClassification::forced: return qtr("Majburiy");
    case MoveClassification::best: return qtr("Eng yaxshi");
    case MoveClassification::excellent: return qtr("A'lo");
    case MoveClassification::good: return qtr("Yaxshi");
    case MoveClassification::inaccuracy: return qtr("Noaniqlik");
    case MoveClassification::mistake: return qtr("Xato");
    case MoveClassification::miss: return qtr("Boy berildi");
    case MoveClassification::blunder: return qtr("Qo'pol xato");
    }
    return {};
}

QString explanation(MoveClassification classification)
{
    switch (classification) {
    case MoveClassification::brilliant: return qtr("Brilliant yurish! Qurbonlik o'zini oqladi");
    case MoveClassification::great: return qtr("Ajoyib yurish, yagona to'g'ri yo'l");
    case MoveClassification::book: return qtr("Debyut nazariyasi");
    case MoveClassification::forced: return qtr("Yagona mumkin bo'lgan yurish");
    case MoveClassification::best: return qtr("Eng yaxshi yurish");
    case MoveClassification::excellent: return qtr("A'lo yurish");
    case MoveClassification::good: return qtr("Yaxshi yurish");
    case MoveClassification::miss: return qtr("Raqibning xatosidan foydalanilmadi");
    // These three have no sentence of their own, so the title serves as the explanation and a
    // change to it shows in both places.
    case MoveClassification::inaccuracy:
    case MoveClassification::mistake:
    case MoveClassification::blunder:
        return title(classification);
    }
    return {};
}

bool isCelebrated(MoveClassification classification)
{
    return classification == MoveClassification::brilliant || classification == MoveClassification::great;
}

QVariantMap describe(MoveClassification classification)
{
    // The keys are what QML reads by name. Renaming one breaks no build here; the view just finds
    // undefined.
    return {
        {"color", color(classification)},
        {"badge", badge(classification)},
        {"badgeIsSymbol", badgeIsSymbol(classification)},
        {"glyphScale", glyphScale(classification)},
        {"title", title(classification)},
        {"explanation", explanation(classification)},
        {"celebrated", isCelebrated(classification)},
    };
}

} // namespace tolvera::ClassificationStyle
