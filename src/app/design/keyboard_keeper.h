#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tolvera {

// Notices when the keyboard has fallen out of every control of `area`'s window: the focused item
// went or was hidden or disabled (a screen or a card closed, an intro ended, a button was
// disabled; Qt 6.4 leaves the focus on a hidden item) or the focus fell back to the window or to
// a loader that holds no screen of its own. Then `lost` asks the owner to hand
// the keyboard to where the player now is. An item that shows an inner screen in its place
// (`keyboardHome`) counts as fallen out too: the inner screen takes the keyboard. Also knows
// whether the keyboard or the pointer was used last, so that the new place shows a ring only for
// a keyboard player.
class KeyboardKeeper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(bool keyboardLed READ keyboardLed NOTIFY keyboardLedChanged)

public:
    explicit KeyboardKeeper(QObject* parent = nullptr);
    ~KeyboardKeeper() override;

    [[nodiscard]] QQuickItem* area() const { return m_area; }
    void setArea(QQuickItem* area);
    [[nodiscard]] bool keyboardLed() const { return m_keyboardLed; }

    // Whether the focus is nowhere a player can use it: no item, the window, what holds the area,
    // or a bare loader inside it.
    Q_INVOKABLE bool isLost() const;
    // Where the control that last held the keyboard stood, once it has gone: its nearest
    // container still shown inside the area (a list whose rows were built anew keeps the
    // keyboard in the list).
    Q_INVOKABLE QQuickItem* lastPlace() const;
    // Hands Escape pressed outside the area (the compact tab bar) to `from` and on up its
    // parents inside the area, as if pressed there; says whether one of them took it.
    Q_INVOKABLE bool passEscape(QQuickItem* from) const;
    // Whether `item` lies in the card up over the area that holds the keyboard.
    Q_INVOKABLE bool inCover(const QQuickItem* item) const;
    // Whether the keyboard was used last in `window`, as its keeper saw.
    [[nodiscard]] static bool keyboardLedIn(const QQuickWindow* window);

signals:
    void areaChanged();
    void keyboardLedChanged();
    void lost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void focusMoved();

private:
    void followWindow();
    void check();
    void setKeyboardLed(bool led);

    QPointer<QQuickItem> m_area;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_watched;
    // The last control focused inside the area and its containers, innermost first.
    QPointer<QQuickItem> m_lastControl;
    QList<QPointer<QQuickItem>> m_lastPlaces;
    bool m_keyboardLed = false;
    bool m_checkPending = false;
};

} // namespace tolvera
