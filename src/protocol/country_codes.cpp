#include "protocol/country_codes.h"

#include <QChar>

namespace tolvera {

namespace {

// Space separators and the tab; line breaks are deliberately not trimmed.
bool isCodeSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

std::optional<QString> CountryCodes::normalized(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isCodeSpace(text[begin]))
        ++begin;
    while (end > begin && isCodeSpace(text[end - 1]))
        --end;
    const QStringView core = text.sliced(begin, end - begin);
    // A valid code is at most two characters before mapping (one may become two letters); the
    // generous bound only spares long input the mapping.
    if (core.isEmpty() || core.size() > 6)
        return std::nullopt;

    // Full, locale-free mapping: "ß" becomes "SS", "ﬀ" becomes "FF".
    QString upper = core.toString().toUpper();
    // Two ASCII letters are exactly two user-perceived characters, each a single scalar.
    if (upper.size() != 2)
        return std::nullopt;
    for (const QChar c : upper) {
        if (c.unicode() < u'A' || c.unicode() > u'Z')
            return std::nullopt;
    }
    return upper;
}

std::optional<QString> CountryCodes::flag(const std::optional<QString>& code)
{
    if (!code)
        return std::nullopt;
    const std::optional<QString> letters = normalized(*code);
    if (!letters)
        return std::nullopt;
    QString flag;
    for (const QChar c : *letters) {
        const char32_t indicator = char32_t(c.unicode()) + 127397;
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

} // namespace tolvera
