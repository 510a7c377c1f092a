/*
 * Tracks a picture's zoom and offset through live gestures. Drag translations and pinch factors
 * count from the start of the gesture, so they are applied to committed values, which move on only
 * when the gesture ends or the slider is set. Every new offset passes through the clamp before it
 * is stored and a change is signalled.
 */
#include "app/account/avatar_crop_state.h"

#include "app/account/avatar_image.h"

#include <algorithm>

namespace tolvera {

AvatarCropState::AvatarCropState(QSize pixels, double frame, QObject* parent)
    : QObject(parent), m_pixels(pixels), m_frame(frame)
{
}

QPointF AvatarCropState::clamp(QPointF offset, double zoom) const
{
    return AvatarImage::clampedOffset(offset, zoom, m_pixels, m_frame);
}

void AvatarCropState::set(double zoom, QPointF offset)
{
    if (zoom == m_zoom && offset == m_offset)
        return;
    m_zoom = zoom;
    m_offset = offset;
    emit changed();
}

void AvatarCropState::dragChanged(QPointF translation)
{
    set(m_zoom, clamp(m_committedOffset + translation, m_zoom));
}

void AvatarCropState::dragEnded()
{
    m_committedOffset = m_offset;
}

void AvatarCropState::pinchChanged(double magnification)
{
    const double zoom = std::clamp(m_committedZoom * magnification, minZoom, maxZoom);
    // The current offset, so the picture keeps its place while it can and is pulled back as it shrinks.
    set(zoom, clamp(m_offset, zoom));
}

void AvatarCropState::pinchEnded()
{
    m_committedZoom = m_zoom;
    m_committedOffset = m_offset;
}

void AvatarCropState::sliderSet(double value)
{
    const double zoom = std::clamp(value, minZoom, maxZoom);
    // The slider commits at once, without a separate end call, so the next drag or pinch starts
    // from this zoom.
    m_committedZoom = zoom;
    set(zoom, clamp(m_offset, zoom));
    m_committedOffset = m_offset;
}

QRect AvatarCropState::cropRect() const
{
    return AvatarImage::cropRect(m_pixels, m_frame, m_zoom, m_offset);
}

} // namespace tolvera

#include "moc_avatar_crop_state.cpp"
