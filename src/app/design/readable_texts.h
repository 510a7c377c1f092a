#pragma once

#include <QAccessible>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tolvera {

// Makes every text the window shows reach a screen reader while one listens. Qt 6.4 leaves a
// plain Text out of the accessible tree, and a button hides what it holds: a text outside any
// control becomes static text of its own, and the texts inside a button that its name does not
// already say become its description. Texts marked Accessible.ignored stay out, and what a view
// declares itself is left alone.
class ReadableTexts : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ReadableTexts(QObject* parent = nullptr);
    ~ReadableTexts() override;

    void accessibilityActiveChanged(bool active) override;

    // One pass over every window of the application.
    static void exposeAll();

private:
    QTimer m_timer;
};

} // namespace tolvera
