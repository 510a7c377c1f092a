#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The soft shadow of a rounded rectangle the size of the item, drawn around and under it: one small
// blurred picture per corner radius, blur and colour, stretched in nine slices, so any size costs the
// same and nothing is compiled at run time.
class ShadowItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Shadow)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shapeChanged)
    // How far the shadow spreads, in pixels (a Gaussian of half this deviation).
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(double verticalOffset READ verticalOffset WRITE setVerticalOffset NOTIFY shapeChanged)

public:
    explicit ShadowItem(QQuickItem* parent = nullptr);

    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    [[nodiscard]] double blur() const { return m_blur; }
    void setBlur(double blur);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] double verticalOffset() const { return m_verticalOffset; }
    void setVerticalOffset(double offset);

signals:
    void shapeChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    template <class T>
    void assign(T& field, const T& value);

    double m_cornerRadius = 0;
    double m_blur = 8;
    QColor m_color = QColor(0, 0, 0, 40);
    double m_verticalOffset = 0;
};

} // namespace tolvera
