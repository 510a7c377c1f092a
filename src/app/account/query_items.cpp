/*
 * Splits the query while it is still encoded and decodes afterwards, so "%26" or "%3D" inside a
 * value cannot be taken for a separator.
 */
#include "app/account/query_items.h"

#include <QStringList>

namespace tolvera {

std::optional<QueryItem> firstQueryItem(const QUrl& url, const QString& name)
{
    for (const QString& part : url.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(u'=');
        // "+" stays itself: base64 values arrive with it unescaped.
        const auto decode = [](const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
        // Without "=" the index is -1 and left(-1) is the whole part, so a bare name matches too.
        if (decode(part.left(equals)) != name)
            continue;
        if (equals < 0)
            return QueryItem{};
        return QueryItem{decode(part.mid(equals + 1)), true};
    }
    return std::nullopt;
}

} // namespace tolvera
