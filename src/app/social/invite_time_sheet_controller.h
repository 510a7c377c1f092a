#pragma once

#include "protocol/rating_info.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The presets of a friend invitation, grouped by category; a pick reports the time at once and
// leaves closing the sheet to its host.
class InviteTimeSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString friendName READ friendName WRITE setFriendName NOTIFY friendNameChanged)
    Q_PROPERTY(QString title READ title NOTIFY friendNameChanged)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // Category indices (bullet 0 … classical 3) in display order; all four by default.
    Q_PROPERTY(QList<int> categories READ categories WRITE setCategories NOTIFY sectionsChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)

public:
    explicit InviteTimeSheetController(QObject* parent = nullptr);

    [[nodiscard]] const QString& friendName() const { return m_friendName; }
    void setFriendName(const QString& name);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] const QList<int>& categories() const { return m_categories; }
    void setCategories(const QList<int>& categories);
    // {category, title, chips: [{label, minutes, increment}]}; a category without presets is left out.
    [[nodiscard]] QVariantList sections() const;

    Q_INVOKABLE void pick(int minutes, int increment);

signals:
    void friendNameChanged();
    void sectionsChanged();
    void picked(qint64 baseMs, qint64 incrementMs);

private:
    QString m_friendName;
    QList<int> m_categories{0, 1, 2, 3};
};

} // namespace tolvera
