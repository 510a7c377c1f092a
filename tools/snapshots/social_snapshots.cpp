// The friends, notifications and feedback screens over real clients of the stand-in server on
// 127.0.0.1: the friends page in its gates and with requests, friends with their presence and
// league tiers, and blocked players, the search result in each relation, the invite time sheet,
// the moderation menu, the notifications empty and full, and the feedback page of a player and of
// the administrator with an unsent message; wide and compact, light and dark, Uzbek and Russian.
#include "app/design/appearance.h"
#include "app/design/appearance_mode.h"
#include "app/design/design_fonts.h"
#include "app/social/avatar_cache.h"
#include "common/clock.h"
#include "common/language.h"
#include "common/settings.h"
#include "game_server.h"
#include "online/credential_store.h"
#include "online/online_client.h"
#include "renderer.h"

#include <list>

using namespace tolvera;

namespace {

const QByteArray socialImports = "import QtQuick\nimport Tolvera.App\n";

// One signed-in user. The store is declared before the client that works with it, so the client is
// destroyed first. A store for each player keeps several accounts in one process from overwriting
// each other's credentials.
struct Player
{
    MemoryCredentialStore store;
    std::unique_ptr<OnlineClient> client;
};

// Runs the event loop until the condition holds, for at most 5 seconds, which is what lets
// messages between clients and server arrive. A timeout is recorded as a warning and the caller
// carries on, so a state that never came shows up in the result without hanging the run.
bool waitUntil(const std::function<bool()>& condition)
{
    if (!QTest::qWaitFor(condition, 5000)) {
        snapshots::collect(QtWarningMsg, {}, QStringLiteral("a fixture state never came"));
        return false;
    }
    return true;
}

// Owns the server and all players, and brings them into a wanted state through ordinary client
// calls. A call returns before the server has answered, so the helpers wait for the visible effect
// before the next step relies on it.
class Fixture {
public:
    Fixture()
    {
        // Port 0 lets the system choose a free port, so two runs do not compete for one. The
        // clients ask the server for the real number later.
        if (!server.listen(0))
            snapshots::warnings.push_back(QStringLiteral("the stand-in server could not listen"));
        // Set before anyone registers; the account that later signs up with this email becomes the
        // administrator.
        server.setAdministratorEmail(QStringLiteral("admin@example.org"));
    }

    // Without an email one is built from the name, lowercased and without spaces, so "Ab Cd"
    // becomes "abcd" before the domain. Names must therefore differ between players. An empty
    // username is sent as no username at all, which leaves the account at the username gate.
    OnlineClient& registered(const QString& name, const QString& username, const QString& email = {})
    {
        OnlineClient& c = fresh(name);
        c.signIn(AuthRequest(AuthRequest::EmailRegister{
                     email.isEmpty() ? name.toLower().remove(u' ') + QStringLiteral("@example.org") : email,
                     QStringLiteral("secret-pass"),
                     username.isEmpty() ? std::nullopt : std::optional<QString>(username)}),
                 name);
        // Both conditions are needed: the account supplies the ids and names used later, and the
        // next call needs an open connection.
        waitUntil([&] { return c.account() && c.isConnected(); });
        return c;
    }
    OnlineClient& guest(const QString& name)
    {
        OnlineClient& c = fresh(name);
        c.signInAsGuest(name);
        waitUntil([&] { return c.account() && c.isConnected(); });
        return c;
    }
    // `loser` resigns a fresh game against `winner`, which climbs one tier under one win a tier.
    void win(OnlineClient& winner, OnlineClient& loser)
    {
        // The first number asks for one win per tier, so a single resigned game is enough to
        // climb.
        server.settings().league = LeagueRules{1, 0, 5};
        const TimeSetting time = TimeSetting::fromMinutes(5, 0);
        // A player without a league yet counts as a pawn, so the first win is recognised by any
        // other tier. Three wins in a row lead from pawn through knight and bishop to rook.
        const LeagueTier before = winner.league() ? winner.league()->tier : LeagueTier::pawn;
        // Both ask for the same 5+0 time, so the server can pair them with each other.
        winner.findMatch(time);
        loser.findMatch(time);
        waitUntil([&] { return winner.match() && loser.match(); });
        loser.resign();
        // The promotion arrives separately from the end of the game, so the tier is awaited before
        // the match is closed.
        waitUntil([&] { return winner.league() && winner.league()->tier != before; });
        // Both sides leave the finished match, so the same players can search again in the next
        // round of a loop.
        winner.closeMatch();
        loser.closeMatch();
    }
    // The request has to arrive at b before b can accept it, hence the wait in the middle. The
    // answer names a by username, so a must have one.
    static void befriend(OnlineClient& a, OnlineClient& b)
    {
        a.sendFriendRequest(b.account()->username, std::nullopt);
        waitUntil([&] { return !b.friends().incoming.isEmpty(); });
        b.respondToFriendRequest(*a.account()->username, true);
        waitUntil([&] { return !a.friends().friends.isEmpty(); });
    }

    // Declared before the players, so it is destroyed after them and the clients close while their
    // server still exists.
    GameServer server{Clock::system()};

private:
    OnlineClient& fresh(const QString& name)
    {
        Player& p = m_players.emplace_back();
        // The port is read here, after the constructor has started the server.
        p.client = std::make_unique<OnlineClient>(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.port())), name,
                                                  OnlineClient::defaultConnectTimeout, p.store, Clock::system());
        return *p.client;
    }
    // A list never moves its elements when it grows. The references handed out by registered() and
    // guest() stay valid while more players are added, which a vector would not guarantee.
    std::list<Player> m_players;
};

// Passes the client to the page as a pointer, so the page shows the live state and the client must
// outlive the picture.
QVariantMap over(OnlineClient& client)
{
    return {{QStringLiteral("client"), QVariant::fromValue<QObject*>(&client)}};
}

// Pages keep their logic in an object under this property. It is handled as a plain QObject, with
// properties and methods reached by name.
QObject* controllerOf(QQuickItem& view)
{
    return view.property("controller").value<QObject*>();
}

// Searches level by level from the window's content item and not from the page, so items outside
// the page's own tree are found too. Hidden matches are passed over, and nullptr means nothing
// visible has the name; the callers test for that.
QQuickItem* named(QQuickWindow& window, const QString& name)
{
    QList<QQuickItem*> stack{window.contentItem()};
    while (!stack.isEmpty()) {
        QQuickItem* item = stack.takeFirst();
        if (item->objectName() == name && item->isVisible())
            return item;
        stack.append(item->childItems());
    }
    return nullptr;
}

void rest(QQuickItem& view)
{
    QTest::qWait(500);
    snapshots::Renderer::settle(view);
}

// The friends page scrolled to its end, where the outgoing and blocked cards sit.
void scrollToEnd(QQuickItem& view)
{
    // The search goes level by level, so the outermost flickable is the one moved. The class is
    // matched by name because its C++ header is private to Qt. The end is content height minus
    // visible height, so 1500 in a view of 900 gives 600, and content shorter than the view stays
    // at 0.
    QList<QQuickItem*> stack{&view};
    while (!stack.isEmpty()) {
        QQuickItem* item = stack.takeFirst();
        if (item->inherits("QQuickFlickable")) {
            item->setProperty("contentY", std::max(0.0, item->property("contentHeight").toDouble() - item->height()));
            return;
        }
        stack.append(item->childItems());
    }
}

} // namespace

// The accounts and their relations are built once, and all pictures then look at the same clients.
// The callbacks in the loop should therefore only open, search or ask, because a change on the
// server would show in every later picture.
int renderSocial(const QString& folder)
{
    loadDesignFonts();
    Fixture f;
    // Ali has two friends (one offline), a request from Bobur, one to Dilshod and a blocked player.
    OnlineClient& ali = f.registered(QStringLiteral("Ali Valiyev"), QStringLiteral("ali_uz"));
    OnlineClient& vali = f.registered(QStringLiteral("Vali"), QStringLiteral("vali_uz"));
    OnlineClient& gul = f.registered(QStringLiteral("Gulnora Karimova"), QStringLiteral("gulnora"));
    OnlineClient& bobur = f.registered(QStringLiteral("Bobur"), QStringLiteral("bobur_07"));
    OnlineClient& farrux = f.registered(QStringLiteral("Farrux"), QStringLiteral("farrux"));
    OnlineClient& dilshod = f.registered(QStringLiteral("Dilshod"), QStringLiteral("dilshod"));
    OnlineClient& eldor = f.registered(QStringLiteral("Eldor"), QStringLiteral("eldor"));
    // No reference is kept: this account exists only to be found by a search as someone with no
    // relation to the searching player.
    f.registered(QStringLiteral("Zarina"), QStringLiteral("zarina"));
    // The empty username produces the account for the page that asks for one first.
    OnlineClient& sara = f.registered(QStringLiteral("Sara"), {});
    OnlineClient& zafar = f.registered(QStringLiteral("Zafar"), QStringLiteral("zafar"));
    // Friends of different league tiers: Vali a rook, Gulnora a knight.
    for (int i = 0; i < 3; ++i)
        f.win(vali, farrux);
    f.win(gul, farrux);
    Fixture::befriend(ali, vali);
    Fixture::befriend(ali, gul);
    Fixture::befriend(ali, eldor);
    // Goes offline only after the friendship is made, since accepting a request needs the
    // connection. The list then shows one friend present and one away.
    gul.disconnect();
    bobur.sendFriendRequest(QStringLiteral("ali_uz"), std::nullopt);
    farrux.sendFriendRequest(QStringLiteral("ali_uz"), std::nullopt);
    ali.sendFriendRequest(QStringLiteral("dilshod"), std::nullopt);
    // Blocking also ends the friendship made above, so of the three friends two remain. That is
    // the number awaited after the refresh.
    ali.blockPlayer(std::nullopt, QStringLiteral("eldor"), QStringLiteral("Eldor"));
    // Waits for all three lists together: two requests received, one sent and one blocked player.
    waitUntil([&] { return ali.friends().incoming.size() == 2 && ali.friends().outgoing.size() == 1 && ali.blockedPlayers().size() == 1; });
    // Removes the message left by the block, so it does not appear in the pictures of the friends
    // page.
    ali.clearModerationNotice();
    ali.refreshFriends();
    waitUntil([&] { return ali.friends().friends.size() == 2; });
    Q_UNUSED(dilshod);

    // Feedback: a player's conversation both ways, a guest's, and the administrator.
    OnlineClient& admin = f.registered(QStringLiteral("Admin"), QStringLiteral("boss"), QStringLiteral("admin@example.org"));
    OnlineClient& mehmon = f.guest(QStringLiteral("Mehmon 42"));
    zafar.sendFeedback(QStringLiteral("Salom! O'yin davomida soat ba'zan to'xtab qolyapti."));
    mehmon.sendFeedback(QStringLiteral("Ilova juda yoqdi, rahmat!"));
    // A message has an id beginning with "local-" until the server has confirmed it. Waiting for
    // another id makes sure the message is stored before the administrator opens the conversation.
    waitUntil([&] { return zafar.feedbackThread() && !zafar.feedbackThread()->messages.last().id.startsWith(QStringLiteral("local-")); });
    admin.openFeedbackThread(zafar.account()->userID);
    waitUntil([&] { return admin.feedbackThread().has_value(); });
    admin.sendFeedback(QStringLiteral("Rahmat, xabar uchun. Qaysi vaqt nazoratida bo'ldi?"), zafar.account()->userID);
    // Each message is awaited before the next is written, so the conversation has the same order
    // in every run: player, administrator, player.
    waitUntil([&] { return zafar.feedbackThread() && zafar.feedbackThread()->messages.size() == 2; });
    zafar.sendFeedback(QStringLiteral("3+2 blitzda."));
    waitUntil([&] { return zafar.feedbackThread()->messages.size() == 3; });
    admin.closeFeedbackThread();
    // Offline: the player's last message stays unsent.
    zafar.openFeedback();
    // Gives the opening of the page time to finish while the connection still exists.
    QTest::qWait(300);
    // Must come before the last message, which then has no way out and keeps its unsent mark. This
    // player stays offline for the rest of the run.
    zafar.disconnect();
    zafar.sendFeedback(QStringLiteral("Yana bir savol bor edi…"));

    snapshots::Renderer renderer(folder);
    // The engine takes ownership of the provider, so it is not deleted here. It is registered
    // before the first page asks for an avatar.
    renderer.engine().addImageProvider(QString::fromLatin1(AvatarCache::providerId), new AvatarImageProvider);
    Settings settings;
    // Makes a callback for one search. The query is captured by value because the callback runs
    // later, inside render().
    const auto friendsState = [&](const QString& query) {
        return [query](QQuickWindow&, QQuickItem& view) {
            QObject* page = controllerOf(view);
            page->setProperty("query", query);
            QMetaObject::invokeMethod(page, "search");
            // The answer comes from the server, so the picture waits until the relation of the
            // found player is known; an empty text means no result yet.
            waitUntil([&] { return !page->property("foundRelation").toString().isEmpty(); });
            rest(view);
        };
    };
    // Each language, appearance and layout at least twice, in four combinations.
    struct Look
    {
        AppLanguage language;
        AppearanceMode mode;
        QSize size;
    };
    for (const Look& look : {Look{AppLanguage::uz, AppearanceMode::light, QSize(1440, 900)},
                             Look{AppLanguage::uz, AppearanceMode::dark, QSize(700, 900)},
                             Look{AppLanguage::ru, AppearanceMode::light, QSize(700, 900)},
                             Look{AppLanguage::ru, AppearanceMode::dark, QSize(1440, 900)}}) {
        const AppLanguage language = look.language;
        const AppearanceMode mode = look.mode;
        const QSize size = look.size;
        setCurrentAppLanguage(settings, language);
        storeAppearance(settings, mode);
        Appearance::reloadStored();
        {
            {
                const QString prefix = QStringLiteral("social-%1-%2-%3-").arg(qstr(rawValue(language)), rawValue(mode),
                                                                              size.width() < 720 ? "compact" : "wide");
                // Shortens the calls below: the page rests once so that its first data is in, then
                // act changes it. An act that starts an animation or a request has to rest again
                // itself.
                const auto page = [&](const QString& name, const QByteArray& type, OnlineClient& client,
                                      const std::function<void(QQuickWindow&, QQuickItem&)>& act = {}) {
                    renderer.render(prefix + name, type + " {}\n", over(client), size,
                                    [act](QQuickWindow& window, QQuickItem& view) {
                                        rest(view);
                                        if (act)
                                            act(window, view);
                                    },
                                    socialImports);
                };
                page(QStringLiteral("friends-no-username"), "FriendsPage", sara);
                page(QStringLiteral("friends"), "FriendsPage", ali);
                page(QStringLiteral("friends-end"), "FriendsPage", ali, [](QQuickWindow&, QQuickItem& view) {
                    scrollToEnd(view);
                    rest(view);
                });
                // The four searches cover the relations in turn: a stranger, a friend, a player
                // with a request sent to them, and one whose request is waiting.
                page(QStringLiteral("friends-found-none"), "FriendsPage", ali, friendsState(QStringLiteral("zarina")));
                page(QStringLiteral("friends-found-friend"), "FriendsPage", ali, friendsState(QStringLiteral("vali_uz")));
                page(QStringLiteral("friends-found-sent"), "FriendsPage", ali, friendsState(QStringLiteral("dilshod")));
                page(QStringLiteral("friends-found-received"), "FriendsPage", ali, friendsState(QStringLiteral("bobur_07")));
                page(QStringLiteral("friends-invite-sheet"), "FriendsPage", ali, [](QQuickWindow&, QQuickItem& view) {
                    // Q_ARG must name the parameter type of the method exactly, here QString,
                    // because the call is matched by its signature at run time.
                    QMetaObject::invokeMethod(controllerOf(view), "startInvite", Q_ARG(QString, QStringLiteral("vali_uz")));
                    rest(view);
                });
                page(QStringLiteral("friends-moderation-menu"), "FriendsPage", ali, [](QQuickWindow& window, QQuickItem& view) {
                    // The button's object name contains the username, which picks one row of the
                    // list. If the row is not visible, the picture is taken without the menu.
                    if (QQuickItem* menu = named(window, QStringLiteral("moderate-vali_uz")))
                        QMetaObject::invokeMethod(menu->property("menu").value<QObject*>(), "open");
                    rest(view);
                });
                page(QStringLiteral("friends-block-confirm"), "FriendsPage", ali, [](QQuickWindow& window, QQuickItem& view) {
                    // Only the question is opened and nothing here confirms it, so the friendship
                    // is still there for the following pictures.
                    if (QQuickItem* menu = named(window, QStringLiteral("moderate-vali_uz")))
                        QMetaObject::invokeMethod(menu->property("controller").value<QObject*>(), "askBlock");
                    rest(view);
                });
                // This player has no waiting requests, which gives the empty page; the next
                // picture uses the one with two.
                page(QStringLiteral("notifications-empty"), "NotificationsPage", vali);
                page(QStringLiteral("notifications-full"), "NotificationsPage", ali);
                page(QStringLiteral("feedback-player"), "FeedbackPage", zafar);
                page(QStringLiteral("feedback-admin-inbox"), "FeedbackPage", admin, [](QQuickWindow&, QQuickItem& view) {
                    // The conversation opened by an earlier picture closes back to the inbox.
                    if (controllerOf(view)->property("isConversationOpen").toBool())
                        QMetaObject::invokeMethod(controllerOf(view), "goBack");
                    rest(view);
                });
                page(QStringLiteral("feedback-admin-chat"), "FeedbackPage", admin,
                     [&zafar](QQuickWindow&, QQuickItem& view) {
                         QMetaObject::invokeMethod(controllerOf(view), "openConversation",
                                                   Q_ARG(QString, zafar.account()->userID));
                         rest(view);
                     });
            }
        }
    }
    // Last, as it ends the connection: the administrator's reply written offline.
    admin.openFeedbackThread(zafar.account()->userID);
    // The thread has to be loaded while the connection is still open, as the reply is then added
    // to it offline.
    waitUntil([&] { return admin.feedbackThread().has_value(); });
    admin.disconnect();
    admin.sendFeedback(QStringLiteral("Tekshirib ko'ramiz."), zafar.account()->userID);
    // The pictures are named Uzbek: the loop above ended in Russian.
    setCurrentAppLanguage(settings, AppLanguage::uz);
    for (const AppearanceMode mode : {AppearanceMode::light, AppearanceMode::dark}) {
        storeAppearance(settings, mode);
        Appearance::reloadStored();
        // Made only in the wide size, with the whole name written out, because the prefix of the
        // loop above is out of reach here.
        renderer.render(QStringLiteral("social-uz-%1-wide-feedback-admin-unsent").arg(rawValue(mode)), "FeedbackPage {}\n",
                        over(admin), QSize(1440, 900), [](QQuickWindow&, QQuickItem& view) { rest(view); }, socialImports);
    }
    return snapshots::finish(settings);
}
