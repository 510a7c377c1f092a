#include "common/keep_aside.h"

namespace tolvera {

std::optional<QString> asideName(const QString& base, const QByteArray& data,
                                 const std::function<std::optional<QByteArray>(const QString&)>& storedAt)
{
    QString name = base;
    for (int n = 2;; ++n) {
        const auto stored = storedAt(name);
        if (!stored)
            return name;
        if (*stored == data)
            return std::nullopt;
        name = base + u'.' + QString::number(n);
    }
}

} // namespace tolvera
