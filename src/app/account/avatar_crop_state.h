#pragma once

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The crop sheet's zoom and offset under drag, pinch and slider, always keeping the square frame
// covered; the cut is the source rectangle the frame shows.
class AvatarCropState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the profile editor for its picture")
    Q_PROPERTY(double zoom READ zoom NOTIFY changed)
    Q_PROPERTY(QPointF offset READ offset NOTIFY changed)
    Q_PROPERTY(double frame READ frame CONSTANT)
public:
    static constexpr double minZoom = 1;
    static constexpr double maxZoom = 6;

    AvatarCropState(QSize pixels, double frame = 280, QObject* parent = nullptr);

    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] QPointF offset() const { return m_offset; }
    [[nodiscard]] double frame() const { return m_frame; }

    Q_INVOKABLE void dragChanged(QPointF translation);
    Q_INVOKABLE void dragEnded();
    Q_INVOKABLE void pinchChanged(double magnification);
    Q_INVOKABLE void pinchEnded();
    Q_INVOKABLE void sliderSet(double value);
    [[nodiscard]] QRect cropRect() const;

signals:
    void changed();

private:
    void set(double zoom, QPointF offset);
    [[nodiscard]] QPointF clamp(QPointF offset, double zoom) const;

    QSize m_pixels;
    double m_frame;
    double m_zoom = 1;
    double m_committedZoom = 1;
    QPointF m_offset;
    QPointF m_committedOffset;
};

} // namespace tolvera
