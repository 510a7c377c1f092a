/*
 * Gives each account view test its own server, newly installed services, and helpers that find,
 * read and click items by object name. SetUp puts the server's address into TOLVERA_SERVER_URL,
 * and signInAsGuest() reads it from there. TearDown signs out while the server member still
 * exists.
 */
#pragma once

// The whole shell, offscreen, over the real services and the stand-in game server on 127.0.0.1.
#include "app/account/sign_in_panel_controller.h"
#include "app/services/app_services.h"
#include "app/shell/app_shell.h"
#include "common/settings.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "support/shell_screens.h"
#include "support/view_harness.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tolvera::test {

class AccountViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings().remove(AppShell::guestChosenKey);
        // Port 0 lets the system choose a free port, which is why the address can be built only
        // after listen().
        ASSERT_TRUE(server.listen(0));
        qputenv("TOLVERA_SERVER_URL", QByteArray("ws://127.0.0.1:") + QByteArray::number(server.port()));
        AppServices::install(std::make_unique<Settings>(), std::nullopt, std::make_unique<MemoryCredentialStore>());
    }
    void TearDown() override { AppServices::online().signOut(); }

public:
    // Static and public from here on, so that free functions such as scenePos() and typeName() can
    // use the helpers too.
    static inline const QByteArray shellQml = test::shellQml();

    static AppShell* shellOf(QQuickItem* view) { return view->property("appShell").value<AppShell*>(); }
    // Sheets live in the window's overlay, beside the loaded view: these look through the whole window.
    static QQuickItem* find(ViewHarness& harness, const QString& name) { return harness.findInWindow(name); }
    static bool visible(ViewHarness& harness, const char* name)
    {
        QQuickItem* item = find(harness, QString::fromLatin1(name));
        return item && item->isVisible();
    }
    static bool enabled(ViewHarness& harness, const char* name)
    {
        QQuickItem* item = find(harness, QString::fromLatin1(name));
        return item && item->isEnabled();
    }
    static QString text(ViewHarness& harness, const char* name)
    {
        QQuickItem* item = find(harness, QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }
    // An item in the loaded view is clicked by name; one found only in the overlay is clicked at
    // its centre, in its own coordinates. A failed ASSERT leaves only this helper, and the calling
    // test goes on.
    static void click(ViewHarness& harness, const char* name)
    {
        QQuickItem* item = find(harness, QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        if (harness.findItem(item->objectName()) == item) {
            harness.clickNamed(item->objectName());
            return;
        }
        harness.click(QPointF(item->width() / 2, item->height() / 2), item);
        harness.settle(60);
    }
    static SignInPanelController* gatePanel(ViewHarness& harness)
    {
        QQuickItem* panel = harness.findItem(u"gatePanel"_qs);
        return panel ? panel->property("panel").value<SignInPanelController*>() : nullptr;
    }
    // Waits for the scene to rest even if the condition was not met, and returns the outcome so
    // the caller can assert on it. ASSERT macros cannot be used here, as they need a void
    // function.
    static bool waitFor(ViewHarness& harness, const std::function<bool()>& condition)
    {
        const bool met = harness.waitUntil(condition);
        EXPECT_TRUE(harness.waitUntilAtRest());
        return met;
    }
    static void signInAsGuest(const QString& name)
    {
        AppServices::online().configure(QUrl(qEnvironmentVariable("TOLVERA_SERVER_URL")), name);
        AppServices::online().signInAsGuest(name);
    }

protected:
    GameServer server;
};

} // namespace tolvera::test
