/*
 * Works out what a view shows for a player from the name: a colour when no tint was given, and
 * initials for an avatar without a picture. The colour depends on nothing but the name's hash, so
 * a name keeps its colour between runs. toVariantMap gathers the result for the views.
 */
#include "app/history/player_summary.h"

#include <array>

namespace tolvera {

PlayerSummary::PlayerSummary(QString name, std::int64_t rating, QString flag, std::optional<Tint> tint,
                             std::optional<QString> avatar)
    : name(std::move(name)), rating(rating), flag(std::move(flag)), avatar(std::move(avatar))
{
    // The parameter `name` has been moved from by now, so the hash must read the member.
    this->tint = tint ? *tint : tintFor(this->name);
}

QString PlayerSummary::initials() const
{
    QString joined;
    int taken = 0;
    for (const QString& piece : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Whole code points are taken, so a letter outside the 16-bit range is not split. Words
        // starting with a non-letter are skipped: "2 Fast Cars" gives "FC".
        const char32_t first = piece.toUcs4().value(0);
        if (!QChar::isLetter(first))
            continue;
        joined += QString::fromUcs4(&first, 1);
        if (++taken == 2)
            break;
    }
    // No word starts with a letter: "42" gives "4".
    if (joined.isEmpty() && !name.isEmpty()) {
        const char32_t first = name.toUcs4().value(0);
        joined = QString::fromUcs4(&first, 1);
    }
    return joined.toUpper();
}

std::int64_t PlayerSummary::nameHash(const QString& name)
{
    // Unsigned arithmetic wraps the way the signed hash is defined to.
    std::uint64_t h = 5381;
    // "A" gives 5381 * 33 + 65 = 177638, and 177638 % 8 = 6 picks the seventh colour in tintFor.
    for (const char32_t scalar : name.toUcs4())
        h = h * 33 + scalar;
    return static_cast<std::int64_t>(h);
}

QColor PlayerSummary::tintFor(const QString& name)
{
    static constexpr std::array<QRgb, 8> palette{0x4A6283, 0xC2557A, 0x2E8F83, 0x8A63D2,
                                                 0xD27A2C, 0x3F7CC4, 0x6B8E3F, 0xB5524C};
    const std::int64_t h = nameHash(name);
    // The magnitude, computed unsigned so that the most negative hash has one too.
    const std::uint64_t magnitude = h < 0 ? std::uint64_t(0) - std::uint64_t(h) : std::uint64_t(h);
    return QColor(palette[magnitude % 8]);
}

QVariantMap PlayerSummary::toVariantMap() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("rating"), qint64(rating)},
            {QStringLiteral("flag"), flag},
            {QStringLiteral("tint"), tint.fixed ? QVariant(*tint.fixed) : QVariant()},
            {QStringLiteral("avatar"), avatar.value_or(QString())},
            {QStringLiteral("initials"), initials()}};
}

} // namespace tolvera
