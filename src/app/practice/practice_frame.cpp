/*
 * Holds the section and layout it is given and turns a user's choice of segment into a signal. The
 * setters ignore repeated values, so a change signal means a real change.
 */
#include "practice_frame.h"

#include "common/language.h"

#include <QVariantMap>

namespace tolvera {

void PracticeFrame::setSection(const QString& section)
{
    if (section == m_section)
        return;
    m_section = section;
    emit sectionChanged();
}

void PracticeFrame::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    emit compactChanged();
}

QString PracticeFrame::selection() const
{
    return m_section == QLatin1String("learn") ? QStringLiteral("learn") : QStringLiteral("puzzles");
}

QVariantList PracticeFrame::segments()
{
    return {QVariantMap{{QStringLiteral("section"), QStringLiteral("puzzles")}, {QStringLiteral("title"), qtr("Masalalar")}},
            QVariantMap{{QStringLiteral("section"), QStringLiteral("learn")}, {QStringLiteral("title"), qtr("Darslar")}}};
}

QString PracticeFrame::switchTitle()
{
    return qtr("Mashq");
}

void PracticeFrame::pick(const QString& segment)
{
    // Unknown names are dropped. The comparison is with the shown segment, not the raw section:
    // under "practice" the puzzles segment is already shown, so picking it reports nothing. The
    // section itself changes only through setSection().
    if ((segment == QLatin1String("puzzles") || segment == QLatin1String("learn")) && segment != selection())
        emit picked(segment);
}

} // namespace tolvera

#include "moc_practice_frame.cpp"
