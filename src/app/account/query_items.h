#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tolvera {

// A query item as a callback carries it: "name" alone has no value, "name=" an empty one.
struct QueryItem {
    QString value;
    bool hasValue = false;
};

// The first item of that exact name in the URL's query, decoded; none when absent.
[[nodiscard]] std::optional<QueryItem> firstQueryItem(const QUrl& url, const QString& name);

} // namespace tolvera
