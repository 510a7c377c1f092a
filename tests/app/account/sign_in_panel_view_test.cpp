// The sign-in panel's provider buttons, guest button and busy state, in the gate and in the play hub.
#include "account_view_fixture.h"
#include "app/account/provider_settings.h"
#include "common/language.h"

using namespace tolvera;
using tolvera::test::AccountViewTest;
using tolvera::test::ViewHarness;

namespace {

// A build with a provider configured would open the system browser on a press.
bool providersConfigured()
{
    // The client id is trimmed first, so one made only of spaces counts as not configured.
    return !ProviderEndpoints::trimmed(GoogleSignInSettings::fromBuild().clientId).isEmpty()
        || !TelegramSignInSettings::fromBuild().loginUrl.isEmpty();
}

TEST_F(AccountViewTest, UnconfiguredProvidersSayWhatIsMissingAndSendNothing)
{
    if (providersConfigured())
        GTEST_SKIP() << "this build has a provider configured";
    ViewHarness harness(QSize(1440, 900));
    ASSERT_NE(harness.load(shellQml), nullptr);
    // Waits until the gate has finished appearing, so the checks and presses below do not meet it
    // half faded in.
    harness.waitUntil([&] { return ViewHarness::fullyOpaque(find(harness, u"welcomeGate"_qs)); });
    ASSERT_TRUE(visible(harness, "welcomeGate"));
    for (const char* button : {"telegramButton", "googleButton"}) {
        EXPECT_TRUE(visible(harness, button)) << button;
        EXPECT_TRUE(enabled(harness, button)) << "a press explains what is missing: " << button;
    }
    EXPECT_EQ(find(harness, u"appleButton"_qs), nullptr) << "no Sign in with Apple on this platform";

    // Each message is the Uzbek source text; qtr turns it into the current language before the
    // comparison.
    const struct {
        const char* button;
        const char* message;
    } presses[] = {
        {"googleButton", "Google bilan kirish hali sozlanmagan: ilovaga Google Client ID kerak."},
        {"telegramButton", "Telegram bilan kirish hali sozlanmagan: serverga Telegram bot kerak."},
    };
    // Both buttons are pressed in the same shell, so the Telegram message has to replace the
    // Google one in the same error label.
    for (const auto& press : presses) {
        click(harness, press.button);
        harness.settle(50);
        EXPECT_TRUE(visible(harness, "signInError")) << press.button;
        EXPECT_EQ(text(harness, "signInError"), qtr(press.message));
        // Checked after the press has settled: neither a running sign-in nor an account may come
        // of it.
        EXPECT_FALSE(AppServices::online().isSigningIn()) << "nothing goes to the server";
        EXPECT_FALSE(AppServices::online().account());
    }
    EXPECT_TRUE(visible(harness, "welcomeGate"));
    harness.checkWarnings();
}

TEST_F(AccountViewTest, HubPanelOffersTheGuestAndDisablesEveryWayInWhileSigningIn)
{
    // Stored before the shell is loaded, so that it starts past the welcome gate and the play row
    // can be selected at once.
    Settings().setBoolean(AppShell::guestChosenKey, true);
    ViewHarness harness(QSize(1440, 900));
    QQuickItem* view = harness.load(shellQml);
    ASSERT_NE(view, nullptr);
    shellOf(view)->selectRow(u"play"_qs);
    // Gives the play section time to be built before its online tile is clicked.
    harness.settle(60);
    harness.clickNamed(u"tile-online"_qs);
    ASSERT_TRUE(visible(harness, "hubSignIn"));
    for (const char* shown : {"panelBack", "telegramButton", "googleButton", "emailToggle", "guestSignIn"})
        EXPECT_TRUE(visible(harness, shown)) << shown;
    EXPECT_FALSE(visible(harness, "signInLocal")) << "only the friend route offers a game on one board";
    EXPECT_FALSE(visible(harness, "signingInRow"));

    // The server hears the sign-in but never answers: the client stays signing in.
    ServerFaults faults;
    // Holding the answer back keeps the client in the signing-in state for as long as the checks
    // below need; a normal reply could end it between two of them.
    faults.silent = true;
    server.setFaults(faults);
    harness.clickNamed(u"guestSignIn"_qs);
    ASSERT_TRUE(waitFor(harness, [] { return AppServices::online().isSigningIn(); }));
    EXPECT_TRUE(visible(harness, "signingInRow"));
    for (const char* busy : {"telegramButton", "googleButton", "guestSignIn"})
        EXPECT_FALSE(enabled(harness, busy)) << busy;
    EXPECT_TRUE(enabled(harness, "emailToggle")) << "the form stays usable";
    harness.clickNamed(u"emailToggle"_qs);
    EXPECT_TRUE(visible(harness, "emailForm"));
    EXPECT_FALSE(enabled(harness, "submitEmail"));

    // Back lets go of the server: nothing is left signing in and the hub's menu returns.
    harness.clickNamed(u"panelBack"_qs);
    // The server is still silent here, so signing in can only end on the client's side, through
    // the back button.
    harness.waitUntil([] { return !AppServices::online().isSigningIn(); });
    EXPECT_FALSE(AppServices::online().isSigningIn());
    EXPECT_FALSE(visible(harness, "hubSignIn"));
    // The server must answer again before the second attempt, or that one would hang like the
    // first.
    server.setFaults({});
    harness.clickNamed(u"tile-online"_qs);
    ASSERT_TRUE(visible(harness, "hubSignIn"));
    // Opening the panel anew shows that the abandoned attempt left no busy state behind.
    EXPECT_TRUE(enabled(harness, "guestSignIn"));
    harness.clickNamed(u"guestSignIn"_qs);
    ASSERT_TRUE(waitFor(harness, [] { return AppServices::online().account().has_value(); }));
    // The account can be there before the panel has gone, so its disappearance is waited for
    // separately.
    harness.waitUntil([&] { return !visible(harness, "hubSignIn"); });
    EXPECT_FALSE(visible(harness, "hubSignIn")) << "the signed-in panels take its place";
    harness.checkWarnings();
}

} // namespace
