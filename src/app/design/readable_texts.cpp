#include "app/design/readable_texts.h"

#include "app/design/accessible_states.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace tolvera {

namespace {

// Marks what this file wrote, so a later pass may renew it and never overwrites a view's own.
const char* const ownName = "_readableTextsName";
const char* const ownDescription = "_readableTextsDescription";
const char* const ownBase = "_readableTextsBase";

QString heard(const QString& text)
{
    return text.simplified().toCaseFolded();
}

// The item's Accessible attached object if one exists; never makes one.
QObject* existingAttached(QQuickItem* item)
{
    for (QObject* child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

// The attached object, made if needed (which also puts the item in the accessible tree).
QObject* attached(QQuickItem* item)
{
    if (QObject* found = existingAttached(item))
        return found;
    QQmlContext* context = qmlContext(item);
    if (!context)
        return nullptr;
    QQmlProperty role(item, QStringLiteral("Accessible.role"), context);
    if (!role.isValid())
        return nullptr;
    (void)role.read();
    return existingAttached(item);
}

bool ignored(QQuickItem* item)
{
    QObject* a = existingAttached(item);
    return a && a->property("ignored").toBool();
}

bool isText(const QQuickItem* item)
{
    return item->inherits("QQuickText");
}

// The texts shown under a control, in order.
void collectTexts(QQuickItem* item, QStringList& out)
{
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || child->opacity() < 0.01 || ignored(child))
            continue;
        if (isText(child)) {
            const QString text = child->property("text").toString().simplified();
            if (!text.isEmpty())
                out.push_back(text);
        }
        collectTexts(child, out);
    }
}

void describeControl(QQuickItem* control)
{
    QObject* a = existingAttached(control);
    if (!a)
        return;
    const QString name = heard(a->property("name").toString());
    QStringList texts;
    collectTexts(control, texts);
    QStringList unsaid;
    for (const QString& text : std::as_const(texts)) {
        if (!name.contains(heard(text)) && !unsaid.contains(text))
            unsaid.push_back(text);
    }
    const QString current = a->property("description").toString();
    // The view's own description stays first; what neither says follows it.
    const bool ours = control->property(ownDescription).isValid() && current == control->property(ownDescription).toString();
    if (!ours)
        control->setProperty(ownBase, current);
    const QString base = control->property(ownBase).toString();
    QStringList parts;
    if (!base.isEmpty())
        parts.push_back(base);
    for (const QString& text : std::as_const(unsaid)) {
        if (!heard(base).contains(heard(text)))
            parts.push_back(text);
    }
    const QString description = parts.join(QStringLiteral(", "));
    if (current != description) {
        a->setProperty("description", description);
        control->setProperty(ownDescription, description);
    }
}

void exposeText(QQuickItem* text)
{
    QObject* a = existingAttached(text);
    if (a && a->property("ignored").toBool())
        return;
    if (a && !text->property(ownName).isValid() && !a->property("name").toString().isEmpty())
        return;
    if (!a)
        a = attached(text);
    if (!a)
        return;
    const QString shown = text->property("text").toString();
    if (a->property("role").toInt() == QAccessible::NoRole)
        a->setProperty("role", int(QAccessible::StaticText));
    if (a->property("name").toString() != shown) {
        a->setProperty("name", shown);
        text->setProperty(ownName, true);
    }
}

// Items whose element hides what they hold: buttons and fields, and items given such a role.
bool actsAlone(QQuickItem* item)
{
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return true;
    const QObject* a = existingAttached(item);
    switch (a ? a->property("role").toInt() : 0) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::ProgressBar:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
        return true;
    default:
        return false;
    }
}

// A popup's own element reads its title (a menu's name), which Qt 6.4 drops when the title is set
// before a screen reader listens.
void namePopup(QQuickItem* item)
{
    QObject* popup = item->parent();
    const QString title = popup ? popup->property("title").toString() : QString();
    if (title.isEmpty())
        return;
    QObject* a = attached(item);
    if (a && a->property("name").toString().isEmpty())
        a->setProperty("name", title);
}

void expose(QQuickItem* item)
{
    if (!item->isVisible() || ignored(item))
        return;
    if (item->inherits("QQuickPopupItem"))
        namePopup(item);
    if (actsAlone(item)) {
        // What a button holds is not read on its own: it joins the button's description.
        describeControl(item);
        return;
    }
    if (isText(item) && !item->property("text").toString().trimmed().isEmpty())
        exposeText(item);
    for (QQuickItem* child : item->childItems())
        expose(child);
}

} // namespace

ReadableTexts::ReadableTexts(QObject* parent) : QObject(parent)
{
    // Views change under a listening reader: each pass renews what changed.
    m_timer.setInterval(700);
    connect(&m_timer, &QTimer::timeout, this, &ReadableTexts::exposeAll);
    installAccessibleStates();
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive())
        accessibilityActiveChanged(true);
}

ReadableTexts::~ReadableTexts()
{
    QAccessible::removeActivationObserver(this);
}

void ReadableTexts::accessibilityActiveChanged(bool active)
{
    if (!active) {
        m_timer.stop();
        return;
    }
    exposeAll();
    m_timer.start();
}

void ReadableTexts::exposeAll()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->contentItem())
            expose(quick->contentItem());
    }
}

} // namespace tolvera
