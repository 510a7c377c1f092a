/*
 * Holds one table row per league tier and answers colour, name and glyph from it. A ladder index
 * becomes a tier through tierAtIndex, and tierStyle turns the tier back into a row position. Medal
 * colours stand apart, keyed by rank.
 */
#include "app/design/league_tier_style.h"

#include "common/language.h"

#include <algorithm>
#include <array>

namespace tolvera {

namespace {

// The pawn's symbol is followed by the text-presentation selector so no emoji font takes it.
const std::array<LeagueTierStyle, 6>& styles()
{
    // Rows must stand in tierIndex order: tierStyle picks by position and does not check the tier
    // field.
    static const std::array<LeagueTierStyle, 6> table{{
        {LeagueTier::pawn, QColor(0x9A, 0xA3, 0xB2), "Piyoda", QStringLiteral("\u265F\uFE0E")},
        {LeagueTier::knight, QColor(0x3D, 0xDB, 0xA8), "Ot", QStringLiteral("\u265E")},
        {LeagueTier::bishop, QColor(0x4F, 0x9B, 0xFF), "Fil", QStringLiteral("\u265D")},
        {LeagueTier::rook, QColor(0x7C, 0x6C, 0xF2), "Rux", QStringLiteral("\u265C")},
        {LeagueTier::queen, QColor(0xFF, 0x7A, 0x3D), "Farzin", QStringLiteral("\u265B")},
        {LeagueTier::king, QColor(0xF2, 0xB8, 0x4B), "Shoh", QStringLiteral("\u265A")},
    }};
    return table;
}

} // namespace

LeagueTier tierAtIndex(int index)
{
    // The size is cast to int before clamping, so -1 still compares as negative and gives 0.
    return orderedLeagueTiers[std::size_t(std::clamp(index, 0, int(orderedLeagueTiers.size()) - 1))];
}

const LeagueTierStyle& tierStyle(LeagueTier tier)
{
    return styles()[std::size_t(tierIndex(tier))];
}

QColor tierColor(LeagueTier tier)
{
    return tierStyle(tier).color;
}

QString tierTitle(LeagueTier tier)
{
    // The table keeps only the key; translating at each call leaves no translated text cached
    // here.
    return qtr(tierStyle(tier).nameSource);
}

QString tierGlyph(LeagueTier tier)
{
    return tierStyle(tier).glyph;
}

QString tierLevelText(LeagueTier tier)
{
    return qtr("{0}-daraja", tierIndex(tier) + 1);
}

std::optional<QColor> medalColor(qint64 rank)
{
    switch (rank) {
    case 1:
        return QColor(0xF2, 0xB8, 0x4B);
    case 2:
        return QColor(0xC3, 0xCA, 0xD6);
    case 3:
        return QColor(0xD0, 0x8A, 0x55);
    default:
        return std::nullopt;
    }
}

} // namespace tolvera
