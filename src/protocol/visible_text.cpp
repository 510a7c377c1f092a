#include "protocol/visible_text.h"

#include "protocol/friend_info.h"

#include <QTextBoundaryFinder>

namespace tolvera {

qsizetype visibleLength(QStringView text, qsizetype stopAfter)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (count <= stopAfter && finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool Feedback::accepts(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Not more graphemes than UTF-16 units: most texts are decided without counting.
    return trimmed.size() <= maxLength || visibleLength(trimmed) <= maxLength;
}

} // namespace tolvera
