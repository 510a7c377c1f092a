#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tolvera {

// Keeps the keyboard's place on screen in the window of `item`: whenever the focus moves, every
// scrolling area around the focused item scrolls it into view; and Page Up, Page Down and the
// up and down arrows that nothing inside takes scroll the area around the focus.
class FocusInView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)

public:
    explicit FocusInView(QObject* parent = nullptr);

    [[nodiscard]] QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);

    // Scrolls the areas around `focused`, innermost first, until it shows whole (or its top does).
    static void bringIntoView(QQuickItem* focused);

signals:
    void itemChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followWindow();
    void focusMoved();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QSet<QObject*> m_watched;
};

} // namespace tolvera
