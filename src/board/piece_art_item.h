#pragma once

#include "board/board_theme.h"

#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// A piece drawn at its own size on the main thread: what a piece view shows when no baked picture
// could be made.
class PieceArtItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int pieceColor READ pieceColor WRITE setPieceColor NOTIFY lookChanged)
    Q_PROPERTY(int pieceKind READ pieceKind WRITE setPieceKind NOTIFY lookChanged)
    Q_PROPERTY(QString pieceTheme READ pieceTheme WRITE setPieceTheme NOTIFY lookChanged)
    Q_PROPERTY(QVariant theme READ theme WRITE setTheme NOTIFY lookChanged)

public:
    explicit PieceArtItem(QQuickItem* parent = nullptr);

    [[nodiscard]] int pieceColor() const { return m_color; }
    void setPieceColor(int color);
    [[nodiscard]] int pieceKind() const { return m_kind; }
    void setPieceKind(int kind);
    [[nodiscard]] QString pieceTheme() const { return m_pieceTheme; }
    void setPieceTheme(const QString& id);
    [[nodiscard]] QVariant theme() const;
    void setTheme(const QVariant& value);

    void paint(QPainter* painter) override;

signals:
    void lookChanged();

private:
    void changed();

    int m_color = 0;
    int m_kind = 0;
    QString m_pieceTheme;
    QString m_themeId;
};

} // namespace tolvera
