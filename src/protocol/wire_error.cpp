/*
 * Composes the full message once, on construction, with the joined path before the description, so
 * that what() only returns a pointer and cannot throw.
 */
#include "protocol/wire_error.h"

namespace tolvera {

WireError::WireError(Kind kind, QString description, QString offendingText, QStringList codingPath)
    : m_kind(kind)
    , m_description(std::move(description))
    , m_offendingText(std::move(offendingText))
    , m_codingPath(std::move(codingPath))
{
    const QString path = pathText();
    m_what = (path.isEmpty() ? m_description : path + QStringLiteral(": ") + m_description).toStdString();
}

QString WireError::pathText() const
{
    QString text;
    for (const QString& part : m_codingPath) {
        // List positions attach without a dot: "games", "[2]", "id" gives games[2].id.
        if (!text.isEmpty() && !part.startsWith(u'['))
            text += u'.';
        text += part;
    }
    return text;
}

const char* WireError::what() const noexcept
{
    return m_what.c_str();
}

} // namespace tolvera
