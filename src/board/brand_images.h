#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

// The coach's portrait from the board resources, read once; nothing when it is missing.
[[nodiscard]] const std::optional<QImage>& coachPortrait();
// The brand logo: the board resources, then "AppLogo.png" up to three folders above the working
// directory. Read once.
[[nodiscard]] const std::optional<QImage>& appLogoImage();
// The application icon, looked up anew on every call in the same places as the logo.
[[nodiscard]] std::optional<QImage> appIconImage();
// Gives the running application the icon, when there is one.
void installAppIcon();

// The measures of a coach avatar of a given size.
struct CoachAvatarGeometry {
    double size = 0;

    [[nodiscard]] double borderWidth() const { return std::max(0.035 * size, 1.2); }
    [[nodiscard]] bool hasStatusDot() const { return size >= 40; }
    [[nodiscard]] double statusDotDiameter() const { return 0.22 * size; }
    [[nodiscard]] double statusDotBorder() const { return 0.04 * size; }
};

// The round portrait of the coach with its border; without the picture, a gradient with a person
// drawn on it.
class CoachPortraitItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasPortrait READ hasPortrait NOTIFY portraitChanged)
    Q_PROPERTY(bool showsStatusDot READ showsStatusDot NOTIFY geometryChanged)
    Q_PROPERTY(double statusDotDiameter READ statusDotDiameter NOTIFY geometryChanged)
    Q_PROPERTY(double statusDotBorder READ statusDotBorder NOTIFY geometryChanged)

public:
    explicit CoachPortraitItem(QQuickItem* parent = nullptr);

    [[nodiscard]] bool hasPortrait() const { return m_portrait.has_value(); }
    // Tests draw the placeholder by handing in no picture.
    void setPortrait(std::optional<QImage> portrait);
    void paint(QPainter* painter) override;

    [[nodiscard]] CoachAvatarGeometry geometry() const { return {std::min(width(), height())}; }
    [[nodiscard]] bool showsStatusDot() const { return geometry().hasStatusDot(); }
    [[nodiscard]] double statusDotDiameter() const { return geometry().statusDotDiameter(); }
    [[nodiscard]] double statusDotBorder() const { return geometry().statusDotBorder(); }

signals:
    void portraitChanged();
    void geometryChanged();

private:
    std::optional<QImage> m_portrait;
};

} // namespace tolvera
