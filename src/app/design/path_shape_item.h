#pragma once

#include <QColor>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// Path data in a square box of side viewBox, scaled uniformly and centred in a rectangle.
[[nodiscard]] QPainterPath fittedPath(const QString& data, double viewBox, const QRectF& rect);

// A filled SVG path (the brand marks), sharp at any size.
class PathShapeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PathShape)
    Q_PROPERTY(QString pathData READ pathData WRITE setPathData NOTIFY shapeChanged)
    Q_PROPERTY(double viewBox READ viewBox WRITE setViewBox NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)

public:
    explicit PathShapeItem(QQuickItem* parent = nullptr);

    [[nodiscard]] QString pathData() const { return m_data; }
    void setPathData(const QString& data);
    [[nodiscard]] double viewBox() const { return m_viewBox; }
    void setViewBox(double viewBox);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void shapeChanged();

private:
    QString m_data;
    double m_viewBox = 100;
    QColor m_color = Qt::black;
};

} // namespace tolvera
