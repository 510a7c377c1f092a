#pragma once

#include "board/board_model.h"
#include "board/board_layout.h"
#include "board/board_theme.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tolvera {



// The premove red of every board: premove squares, and the selection and hover marker while
// premoving.
[[nodiscard]] QColor premoveColor();
// The gold of the hint glow and hint targets.
[[nodiscard]] QColor hintGold();

// What the squares layer depends on: it is repainted only when one of these changes, not when the
// theme's colours change under the same id.
struct SquaresLayer {
    BoardLayout layout;
    QString themeId;
    bool showsCoordinates = true;

    friend bool operator==(const SquaresLayer& a, const SquaresLayer& b)
    {
        return a.layout == b.layout && a.themeId == b.themeId && a.showsCoordinates == b.showsCoordinates;
    }
};

// A painted board layer sized to the board; the theme comes in as a BoardTheme value.
class BoardLayerItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariant theme READ themeValue WRITE setThemeValue NOTIFY themeChanged)
    Q_PROPERTY(int orientation READ orientationValue WRITE setOrientationValue NOTIFY orientationChanged)
    // BoardLayout's turn: the marks ride along while the board turns; 0 at rest.
    Q_PROPERTY(double turn READ turn WRITE setTurn NOTIFY turnChanged)

public:
    explicit BoardLayerItem(QQuickItem* parent = nullptr);

    [[nodiscard]] const BoardTheme& theme() const { return m_theme; }
    [[nodiscard]] QVariant themeValue() const { return QVariant::fromValue(m_theme); }
    void setThemeValue(const QVariant& value);
    [[nodiscard]] int orientationValue() const { return int(m_orientation); }
    void setOrientationValue(int color);
    [[nodiscard]] double turn() const { return m_turn; }
    void setTurn(double turn);
    [[nodiscard]] BoardLayout layout() const { return {width() / 8, m_orientation, m_turn}; }

signals:
    void themeChanged();
    void orientationChanged();
    void turnChanged();

protected:
    virtual void refresh() { update(); }

private:
    BoardTheme m_theme;
    PieceColor m_orientation = PieceColor::white;
    double m_turn = 0;
};

// Squares (or the theme's board picture) and the coordinate labels, in one pass.
class BoardSquaresLayer : public BoardLayerItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsCoordinates READ showsCoordinates WRITE setShowsCoordinates NOTIFY showsCoordinatesChanged)
    Q_PROPERTY(int paintCount READ paintCount NOTIFY painted)

public:
    explicit BoardSquaresLayer(QQuickItem* parent = nullptr);

    [[nodiscard]] bool showsCoordinates() const { return m_showsCoordinates; }
    void setShowsCoordinates(bool shows);
    [[nodiscard]] int paintCount() const { return m_paintCount; }
    void paint(QPainter* painter) override;

signals:
    void showsCoordinatesChanged();
    void painted();

protected:
    void refresh() override;

private:
    bool m_showsCoordinates = true;
    std::optional<SquaresLayer> m_last;
    int m_paintCount = 0;
};

// Coloured squares of one board: the last move and the premove under the hints, or the selection
// and the check gradient over them.
class BoardHighlightsLayer : public BoardLayerItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::BoardModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(bool overHints READ overHints WRITE setOverHints NOTIFY overHintsChanged)
    // An invalid colour means none: the theme's last-move colour is used.
    Q_PROPERTY(QColor moveHighlightColor READ moveHighlightColor WRITE setMoveHighlightColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor moveFromHighlightColor READ moveFromHighlightColor WRITE setMoveFromHighlightColor NOTIFY
                   colorsChanged)

public:
    explicit BoardHighlightsLayer(QQuickItem* parent = nullptr);

    [[nodiscard]] BoardModel* model() const { return m_model; }
    void setModel(BoardModel* model);
    [[nodiscard]] bool overHints() const { return m_overHints; }
    void setOverHints(bool over);
    [[nodiscard]] QColor moveHighlightColor() const { return m_moveColor; }
    void setMoveHighlightColor(const QColor& color);
    [[nodiscard]] QColor moveFromHighlightColor() const { return m_moveFromColor; }
    void setMoveFromHighlightColor(const QColor& color);
    void paint(QPainter* painter) override;

signals:
    void modelChanged();
    void overHintsChanged();
    void colorsChanged();

private:
    QPointer<BoardModel> m_model;
    bool m_overHints = false;
    QColor m_moveColor;     // invalid: the theme's last-move colour
    QColor m_moveFromColor; // invalid: the move colour
};

// Where the selected piece may go: discs on empty squares, rings around pieces.
class BoardTargetsLayer : public BoardLayerItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tolvera::BoardModel* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit BoardTargetsLayer(QQuickItem* parent = nullptr);

    [[nodiscard]] BoardModel* model() const { return m_model; }
    void setModel(BoardModel* model);
    void paint(QPainter* painter) override;

signals:
    void modelChanged();

private:
    QPointer<BoardModel> m_model;
};

// Every arrow of the board in one pass, later ones on top.
class BoardArrowsLayer : public BoardLayerItem {
    Q_OBJECT
    QML_ELEMENT
    // BoardArrow values or maps {from, to, color, weight}.
    Q_PROPERTY(QVariantList arrows READ arrowList WRITE setArrowList NOTIFY arrowsChanged)

public:
    explicit BoardArrowsLayer(QQuickItem* parent = nullptr);

    [[nodiscard]] QVariantList arrowList() const { return m_list; }
    void setArrowList(const QVariantList& list);
    [[nodiscard]] const std::vector<BoardArrow>& arrows() const { return m_arrows; }
    void paint(QPainter* painter) override;

signals:
    void arrowsChanged();

private:
    QVariantList m_list;
    std::vector<BoardArrow> m_arrows;
};

// One hint mark in a cell-sized item: the glow of the first hint square or the dashed target ring
// of the others.
class HintMarkItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool glow READ glow WRITE setGlow NOTIFY shapeChanged)
    Q_PROPERTY(bool occupied READ occupied WRITE setOccupied NOTIFY shapeChanged)

public:
    explicit HintMarkItem(QQuickItem* parent = nullptr);

    [[nodiscard]] bool glow() const { return m_glow; }
    void setGlow(bool glow);
    [[nodiscard]] bool occupied() const { return m_occupied; }
    void setOccupied(bool occupied);
    void paint(QPainter* painter) override;

signals:
    void shapeChanged();

private:
    bool m_glow = false;
    bool m_occupied = false;
};

// A soft round shadow filling its item, darkest in the middle; the QPainter stand-in for a blurred
// shadow, which the software renderer cannot draw.
class SoftShadowItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double strength READ strength WRITE setStrength NOTIFY strengthChanged)

public:
    explicit SoftShadowItem(QQuickItem* parent = nullptr);

    [[nodiscard]] double strength() const { return m_strength; }
    void setStrength(double strength);
    void paint(QPainter* painter) override;

signals:
    void strengthChanged();

private:
    double m_strength = 0.35;
};

} // namespace tolvera
