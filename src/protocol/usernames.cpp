#include "protocol/usernames.h"

#include "protocol/visible_text.h"

namespace tolvera {

namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Trimmed of white space and line breaks, then one leading "@" dropped.
QStringView bare(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'@'))
        text = text.mid(1);
    return text;
}

} // namespace

const QString Usernames::rule = QStringLiteral(
    "Username 3\u201320 belgi bo'lsin: lotin harflari, raqamlar va _ (harf bilan boshlanadi).");

std::optional<QString> Usernames::validated(QStringView typed)
{
    const QStringView name = bare(typed);
    const qsizetype length = visibleLength(name, maxLength);
    if (length < minLength || length > maxLength)
        return std::nullopt;
    if (!isAsciiLetter(name.front().unicode()) || hasInvalidCharacter(name))
        return std::nullopt;
    return name.toString();
}

QString Usernames::canonical(QStringView name)
{
    return bare(name).toString().toLower();
}

bool Usernames::hasInvalidCharacter(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!isAsciiLetter(u) && !(u >= u'0' && u <= u'9') && u != u'_')
            return true;
    }
    return false;
}

} // namespace tolvera
