#pragma once

#include "app/social/avatar_cache.h"
#include "social_test_support.h"
#include "support/view_harness.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <memory>

namespace tolvera::test {

// A screen of one player, loaded in its own offscreen window over that player's client.
struct PlayerScreen
{
    std::unique_ptr<ViewHarness> harness;
    QQuickItem* root = nullptr;

    ViewHarness& operator*() const { return *harness; }
    ViewHarness* operator->() const { return harness.get(); }

    // The first visible item of that name anywhere in the window, the overlay's pop-ups included.
    [[nodiscard]] QQuickItem* find(const QString& name) const
    {
        QList<QQuickItem*> stack{harness->window().contentItem()};
        while (!stack.isEmpty()) {
            QQuickItem* item = stack.takeFirst();
            if (item->objectName() == name && item->isVisible())
                return item;
            stack.append(item->childItems());
        }
        return nullptr;
    }
    [[nodiscard]] bool shows(const QString& name) const { return find(name) != nullptr; }

    // Scrolls the item into view when a page holds it, then clicks its centre.
    void click(const QString& name) const
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable") || up->inherits("QQuickListView"))
                continue;
            auto* content = up->property("contentItem").value<QQuickItem*>();
            const double y = item->mapToItem(content, QPointF(0, 0)).y();
            const double maxY = std::max(0.0, up->property("contentHeight").toDouble() - up->height());
            up->setProperty("contentY", std::clamp(y - up->height() / 3, 0.0, maxY));
            harness->settle(30);
            break;
        }
        harness->click(QPointF(item->width() / 2, item->height() / 2), item);
        harness->settle(60);
    }

    // Types into a text field (a UsernameField, a TextField or a TextArea) as a paste would.
    void type(const QString& name, const QString& text) const
    {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->setProperty("text", text);
        harness->settle(30);
    }

    // Clicks the button of that title inside an alert or sheet (anywhere, pop-ups included, for none).
    void clickButton(const QString& container, const QString& title) const
    {
        QQuickItem* box = container.isEmpty() ? harness->window().contentItem() : find(container);
        ASSERT_NE(box, nullptr) << container.toStdString();
        QList<QQuickItem*> stack{box};
        while (!stack.isEmpty()) {
            QQuickItem* item = stack.takeFirst();
            if (item->inherits("QQuickAbstractButton") && item->isVisible() && item->property("text").toString() == title) {
                harness->click(QPointF(item->width() / 2, item->height() / 2), item);
                harness->settle(60);
                return;
            }
            stack.append(item->childItems());
        }
        FAIL() << "no button " << title.toStdString() << " in " << container.toStdString();
    }

    // Escape on the topmost alert on screen, as the keyboard would give it; returns once that alert
    // has gone.
    void escape() const
    {
        QString open;
        for (const char* name : {"moderationNotice", "blockConfirm", "friendshipAlert", "removeConfirm", "feedbackDeleteConfirm"})
            if (QQuickItem* alert = find(QString::fromLatin1(name))) {
                harness->window().requestActivate();
                alert->forceActiveFocus();
                open = QString::fromLatin1(name);
                break;
            }
        QTest::keyClick(&harness->window(), Qt::Key_Escape);
        harness->settle(60);
        if (!open.isEmpty())
            harness->waitUntil([&] { return !shows(open); });
    }

    [[nodiscard]] QString text(const QString& name) const
    {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    [[nodiscard]] QObject* controller() const { return root->property("controller").value<QObject*>(); }

    // Keeps the event loop running, so the window updates, until the condition holds.
    [[nodiscard]] bool waitFor(const std::function<bool()>& condition, int ms = 30000) const
    {
        return QTest::qWaitFor([&] {
            harness->settle(5);
            return condition();
        }, ms);
    }
};

class SocialViewTest : public SocialServerTest {
protected:
    // Loads a page of the social screens ("FriendsPage", …) over the client, with the body and the
    // further initial properties given.
    PlayerScreen show(OnlineClient* client, const QString& type, const QByteArray& body = {},
                      QSize size = QSize(1440, 900), QVariantMap properties = {})
    {
        PlayerScreen s;
        s.harness = std::make_unique<ViewHarness>(size);
        s.harness->engine().addImageProvider(QString::fromLatin1(AvatarCache::providerId), new AvatarImageProvider);
        const QByteArray qml = "import QtQuick\nimport Tolvera.App\n" + type.toUtf8() + " {\n" + body + "\n}\n";
        properties.insert(QStringLiteral("client"), QVariant::fromValue<QObject*>(client));
        s.root = s.harness->load(qml, properties);
        EXPECT_NE(s.root, nullptr) << type.toStdString();
        s.harness->settle(60);
        return s;
    }
};

} // namespace tolvera::test
