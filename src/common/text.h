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

} // namespace tolvera
