#pragma once

#include <QColor>
#include <QObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The tier look for QML: colours, names and levels by tier index (pawn 0 ... king 5).
class LeagueStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The fixed violet of lessons, the classical time category and the rook tier.
    Q_PROPERTY(QColor violet READ violet CONSTANT)
    // The dark top of the celebration's background and the ink on the medal discs.
    Q_PROPERTY(QColor night READ night CONSTANT)
    Q_PROPERTY(QColor medalInk READ medalInk CONSTANT)

public:
    using QObject::QObject;

    [[nodiscard]] QColor violet() const;
    [[nodiscard]] QColor night() const;
    [[nodiscard]] QColor medalInk() const;
    Q_INVOKABLE QColor color(int tier) const;
    Q_INVOKABLE QString title(int tier) const;
    Q_INVOKABLE QString level(int tier) const;
    // A raw tier name ("knight"); pawn for anything else.
    Q_INVOKABLE int tierOf(const QString& raw) const;
    // Gold, silver and bronze for ranks 1 to 3; transparent otherwise.
    Q_INVOKABLE QColor medalColor(int rank) const;
    Q_INVOKABLE bool hasMedal(int rank) const;
};

// The tier glyph, fitted into glyphSize and tinted; the trophy symbol when it cannot be drawn.
class LeagueGlyph : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int tier READ tier WRITE setTier NOTIFY glyphChanged)
    Q_PROPERTY(double glyphSize READ glyphSize WRITE setGlyphSize NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY glyphChanged)

public:
    explicit LeagueGlyph(QQuickItem* parent = nullptr);

    [[nodiscard]] int tier() const { return m_tier; }
    void setTier(int tier);
    [[nodiscard]] double glyphSize() const { return m_glyphSize; }
    void setGlyphSize(double size);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void glyphChanged();

private:
    int m_tier = 0;
    double m_glyphSize = 12;
    QColor m_color = Qt::white;
};

} // namespace tolvera
