#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// A board theme's small picture in a rounded square: the top-left quarter of its texture, or a
// 4 x 4 board of its square colours starting light at the top left.
class BoardSwatchItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BoardSwatchPicture)
    Q_PROPERTY(QString themeId READ themeId WRITE setThemeId NOTIFY themeIdChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit BoardSwatchItem(QQuickItem* parent = nullptr);

    [[nodiscard]] QString themeId() const { return m_themeId; }
    void setThemeId(const QString& id);
    [[nodiscard]] double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter* painter) override;

signals:
    void themeIdChanged();
    void radiusChanged();

private:
    QString m_themeId;
    double m_radius = 12;
};

} // namespace tolvera
