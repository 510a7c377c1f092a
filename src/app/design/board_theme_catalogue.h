#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The two groups of board themes the theme picker lists, in catalogue order.
class BoardThemeCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList texturedIds READ texturedIds CONSTANT)
    Q_PROPERTY(QStringList coloredIds READ coloredIds CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] QStringList texturedIds() const;
    [[nodiscard]] QStringList coloredIds() const;
};

} // namespace tolvera
