#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tolvera {

// Keeps the keyboard inside a cover while it is up: the cover takes the focus when it opens, Tab
// and Shift+Tab go round its own controls only, and the focus goes back where it was when it
// closes. Of several covers up at once, the last one opened holds the keyboard.
class FocusTrap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* cover READ cover WRITE setCover NOTIFY coverChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit FocusTrap(QObject* parent = nullptr);
    ~FocusTrap() override;

    [[nodiscard]] QQuickItem* cover() const { return m_cover; }
    void setCover(QQuickItem* cover);
    [[nodiscard]] bool active() const { return m_active; }
    void setActive(bool active);

    // Gives the focus to the cover's first control, or to the cover itself when it has none.
    Q_INVOKABLE void focusFirst();
    // The trap holding the keyboard of `window` now, if any.
    [[nodiscard]] static FocusTrap* holding(const QQuickWindow* window);
    // Takes an item the cover hides out of what assistive tools read, and gives it back.
    Q_INVOKABLE void conceal(QQuickItem* item);
    Q_INVOKABLE void reveal(QQuickItem* item);

signals:
    void coverChanged();
    void activeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();
    void enter();
    void leave(bool restore);
    [[nodiscard]] bool holds(const QQuickItem* item) const;
    [[nodiscard]] bool isTop() const;
    // The next control of the window's Tab chain inside the cover, from `from` on.
    [[nodiscard]] QQuickItem* nextInside(QQuickItem* from, bool forward) const;

    QPointer<QQuickItem> m_cover;
    bool m_active = false;
    bool m_entered = false;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_returnTo;
    bool m_keyboardLed = false;
};

} // namespace tolvera
