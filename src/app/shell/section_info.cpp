/*
 * Answers the views' questions about sections, league tiers and the engine with source texts, icon
 * names and small maps. Section names arrive as raw text and go through appSectionFromRaw, so an
 * unknown name ends in an empty string rather than an error. The object keeps no state of its own,
 * so its methods may be called in any order.
 */
#include "app/shell/section_info.h"

#include "app/rules/app_section.h"

namespace tolvera {

QString SectionInfo::titleSource(const QString& section) const
{
    const auto value = appSectionFromRaw(section);
    // The tolvera:: prefix is needed: inside the class the plain name finds this method, which
    // hides the free function that takes an AppSection.
    return value ? QString::fromUtf8(tolvera::titleSource(*value)) : QString();
}

QString SectionInfo::tabTitleSource(const QString& section) const
{
    return section == u"home" ? QStringLiteral("Bosh") : titleSource(section);
}

QString SectionInfo::systemImage(const QString& section) const
{
    const auto value = appSectionFromRaw(section);
    return value ? tolvera::systemImage(*value) : QString();
}

QString SectionInfo::tierGlyph(const QString& tier) const
{
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("knight"), QStringLiteral("\u265E")}, {QStringLiteral("bishop"), QStringLiteral("\u265D")},
        {QStringLiteral("rook"), QStringLiteral("\u265C")},   {QStringLiteral("queen"), QStringLiteral("\u265B")},
        {QStringLiteral("king"), QStringLiteral("\u265A")}};
    // "pawn" has no entry in the table; it gets its glyph through the default, as does an unknown
    // or empty tier.
    return glyphs.value(tier, QStringLiteral("\u265F"));
}

QVariantMap SectionInfo::engineLine(const QString& status, const QString& name) const
{
    // "translated" is true for the fixed Uzbek source texts and false for the engine's name, which
    // goes out as the caller gave it.
    auto line = [](const QString& text, bool translated, const char* color) {
        return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("translated"), translated},
                           {QStringLiteral("color"), QString::fromLatin1(color)}};
    };
    if (status == u"ready")
        return line(name, false, "success");
    if (status == u"unavailable")
        return line(QStringLiteral("Dvigatel topilmadi"), true, "danger");
    if (status == u"starting")
        return line(QStringLiteral("Dvigatel ishga tushmoqda"), true, "gold");
    // Reached by any other status, the empty text included.
    return line(QStringLiteral("Dvigatel: kutmoqda"), true, "textSecondary");
}

QVariantList SectionInfo::menuItems() const
{
    QVariantList items;
    for (const ProfileMenuItem item : allProfileMenuItems) {
        const AppSection section = sectionOf(item);
        items.push_back(QVariantMap{{QStringLiteral("item"), rawValue(section)},
                                    {QStringLiteral("title"), QString::fromUtf8(tolvera::titleSource(section))},
                                    {QStringLiteral("icon"), tolvera::systemImage(section)}});
    }
    return items;
}

} // namespace tolvera

#include "moc_section_info.cpp"
