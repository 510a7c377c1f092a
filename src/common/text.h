#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tolvera {

// The one crossing between the core's UTF-8 std::string and Qt's QString.
[[nodiscard]] inline QString qstr(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

[[nodiscard]] inline std::string stdstr(const QString& text)
{
    return text.toStdString();
}

// Typed names and codes lose the spaces and tabs around them, nothing else.
[[nodiscard]] inline QString trimSpacesAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [&](qsizetype i) { return text[i] == u' ' || text[i] == u'\t'; };
    while (begin < end && blank(begin))
        ++begin;
    while (end > begin && blank(end - 1))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace tolvera
