#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// How a move classification looks, for every view that shows one (review, result card), by its
// name ("brilliant" ... "blunder"): {color, badge, badgeIsSymbol, glyphScale, title, explanation,
// celebrated}; empty for an unknown name.
class ClassificationStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariantMap of(const QString& name) const;
};

} // namespace tolvera
