// The client while the server is gone: why, retrying at once, sign-ins that end, and feedback
// written offline that is never lost.
#include "online_test_support.h"

#include "common/language.h"
#include "core/localizer.h"
#include "online/connection_notice.h"
#include "protocol/server_reasons.h"

#include <QTcpServer>

using namespace tolvera;
using namespace tolvera::test;
using namespace std::chrono_literals;
using State = OnlineConnection::State;
using Kind = ConnectionNotice::Kind;

namespace {

// A loopback port nothing listens on: every attempt is refused at once.
QUrl refusingUrl()
{
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(port));
}

class LanguageScope {
public:
    explicit LanguageScope(AppLanguage language) : m_saved(Localizer::language()) { Localizer::setLanguage(language); }
    ~LanguageScope() { Localizer::setLanguage(m_saved); }

private:
    AppLanguage m_saved;
};

// A conversation's draft as a restart finds it.
QString draftOnDisk(const QString& conversation)
{
    MemoryCredentialStore store;
    VirtualClock clock;
    return OnlineClient(QUrl(), QStringLiteral("Ali"), OnlineClient::defaultConnectTimeout, store, clock)
        .feedbackDraft(conversation);
}

} // namespace

TEST_F(OnlineClientTest, ALostConnectionSaysWhyWhileItRetriesAndRetriesAtOnceWhenAsked)
{
    signedInSession();
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
    const ConnectionNotice lost = connectionNotice(client->connection());
    EXPECT_EQ(lost.kind, Kind::reconnecting);
    EXPECT_EQ(lost.title, qtr("Serverga qayta ulanmoqda…"));
    EXPECT_EQ(lost.reason, qtr("Server bilan aloqa uzildi."));
    EXPECT_TRUE(lost.offersRetry());

    // An attempt that gets no welcome keeps saying so, with the reason of that attempt.
    clock.advance(OnlineClient::lostSocketDelay);
    ASSERT_TRUE(server.waitForConnection(2));
    ASSERT_TRUE(server.next());
    clock.advance(OnlineClient::defaultConnectTimeout + OnlineClient::reconnectSettle);
    ASSERT_TRUE(client->backingOff());
    EXPECT_EQ(connectionNotice(client->connection()).kind, Kind::reconnecting);
    EXPECT_EQ(client->connection().failure, qtr("Serverga ulanib bo'lmadi ({0}). Server ishlayaptimi?", "127.0.0.1"));

    // "Qayta urinish" during the back-off: an attempt now, not after the delay.
    client->retryConnection();
    ASSERT_TRUE(server.waitForConnection(3));
    ASSERT_TRUE(as<ClientMessage::SignIn>(server.next()));
    welcome();
    EXPECT_EQ(connectionNotice(client->connection()).kind, Kind::none);
}

TEST_F(OnlineClientTest, AStoredSignInAgainstARefusingPortEndsTheSignInWithItsReason)
{
    store.set(QStringLiteral("stored-token"), CredentialStoring::signInTokenKey);
    auto refused = makeClient(refusingUrl());
    refused->ensureConnected();
    ASSERT_TRUE(settle([&] { return refused->connection().isRetrying(); }, 30000));
    EXPECT_EQ(refused->connection().failure, qtr("Serverga ulanib bo'lmadi ({0}). Server ishlayaptimi?", "127.0.0.1"));

    refused->signInAsGuest(QStringLiteral("Ali"));
    EXPECT_TRUE(refused->isSigningIn());
    ASSERT_TRUE(settle([&] { return !refused->isSigningIn(); }, 30000)) << "a sign-in never spins on";
    EXPECT_EQ(refused->authError(), qtr("Serverga ulanib bo'lmadi. Server manzilini tekshiring."));
    // The stored sign-in goes on trying, and says why it has not got through.
    EXPECT_EQ(connectionNotice(refused->connection()).kind, Kind::reconnecting);
    refused.reset();
}

TEST_F(OnlineClientTest, FeedbackWrittenOfflineWaitsAndGoesWithTheNextWelcome)
{
    signedInSession();
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
    client->sendFeedback(QStringLiteral("  Salom, admin  "));
    ASSERT_TRUE(client->feedbackThread());
    const FeedbackMessage written = client->feedbackThread()->messages.last();
    EXPECT_EQ(written.text, QStringLiteral("Salom, admin"));
    EXPECT_TRUE(client->isQueuedFeedback(written.id));
    EXPECT_FALSE(client->isUnsentFeedback(written.id));

    // A conversation the server sends meanwhile keeps the waiting message after its own.
    clock.advance(OnlineClient::lostSocketDelay);
    ASSERT_TRUE(server.waitForConnection(2));
    ASSERT_TRUE(as<ClientMessage::SignIn>(server.next()));
    welcome();
    const auto message = server.next();
    const auto* sent = as<ClientMessage::SendFeedback>(message);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->text, QStringLiteral("Salom, admin"));
    EXPECT_FALSE(client->isQueuedFeedback(written.id));
    EXPECT_FALSE(client->isUnsentFeedback(written.id));
}

TEST_F(OnlineClientTest, FeedbackWhoseQueueIsGivenUpKeepsItsPlaceAndGoesBackIntoTheDraftOnce)
{
    signedInSession();
    const QString conversation = account().userID;
    client->setFeedbackDraft(conversation, {});
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
    client->sendFeedback(QStringLiteral("Yordam kerak"));
    client->sendFeedback(QStringLiteral("  Ikkinchi savol "));
    const QString id = client->feedbackThread()->messages.last().id;
    const double writtenAt = client->feedbackThread()->messages.last().sentAt;
    // Meanwhile the player types on.
    client->setFeedbackDraft(conversation, QStringLiteral("yana bir gap"));

    // The messages asked for an attempt at once; its socket opens but no welcome comes: the
    // connect timeout gives the queue up.
    ASSERT_TRUE(server.waitForConnection(2));
    ASSERT_TRUE(server.next());
    clock.advance(OnlineClient::defaultConnectTimeout);
    ASSERT_EQ(client->connection().state, State::failed);
    EXPECT_TRUE(client->isUnsentFeedback(id));
    // Nothing typed is lost, also to a restart: the texts are back in the stored draft, in the
    // order they were written, before what was being typed.
    const QString restored = QStringLiteral("Yordam kerak\nIkkinchi savol\nyana bir gap");
    EXPECT_EQ(client->feedbackDraft(conversation), restored);
    EXPECT_EQ(draftOnDisk(conversation), restored) << "on disk at once";

    // The server's copy of the conversation cannot hold them: they stay, marked, in their place
    // by time, before a later answer of the administrator.
    client->ensureConnected();
    ASSERT_TRUE(server.waitForConnection(3));
    ASSERT_TRUE(server.next());
    welcome();
    FeedbackThread fromServer;
    fromServer.userID = conversation;
    fromServer.displayName = QStringLiteral("Ali Valiyev");
    fromServer.messages = {FeedbackMessage{QStringLiteral("m1"), true, QStringLiteral("Salom!"), 1.0},
                           FeedbackMessage{QStringLiteral("m2"), true, QStringLiteral("Javob"), writtenAt + 60}};
    server.send(ServerMessage::FeedbackThread{fromServer});
    ASSERT_TRUE(settle([&] { return client->feedbackThread()->messages.size() == 4; }));
    QStringList order;
    for (const FeedbackMessage& m : client->feedbackThread()->messages)
        order.append(m.text);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Salom!"), QStringLiteral("Yordam kerak"),
                                  QStringLiteral("Ikkinchi savol"), QStringLiteral("Javob")}));
    EXPECT_TRUE(client->isUnsentFeedback(id));
    EXPECT_TRUE(server.pending().isEmpty()) << "a message given back to the draft never goes by itself";

    // Sent from the draft, the text goes once, and its old bubbles make way for it.
    client->sendFeedback(restored);
    const QList<ClientMessage> sent = server.pending(1);
    ASSERT_EQ(sent.size(), 1);
    ASSERT_TRUE(sent.first().as<ClientMessage::SendFeedback>());
    EXPECT_EQ(sent.first().as<ClientMessage::SendFeedback>()->text, restored);
    order.clear();
    for (const FeedbackMessage& m : client->feedbackThread()->messages)
        order.append(m.text);
    EXPECT_EQ(order, (QStringList{QStringLiteral("Salom!"), QStringLiteral("Javob"), restored}));
    client->setFeedbackDraft(conversation, {});
}

// A message given back to the draft gives way only to that draft, sent with its text; a composer
// emptied and written anew leaves it standing, marked, even where its text happens to occur.
TEST_F(OnlineClientTest, AnUnsentMessageGivesWayOnlyToTheDraftItWentBackInto)
{
    signedInSession();
    const QString conversation = account().userID;
    client->setFeedbackDraft(conversation, {});
    // Written while the server is away; the attempt it asks for gets no welcome, so it is given up.
    const auto writeUnsent = [&](const QString& text) {
        server.drop();
        ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
        const int attempt = server.connectionCount() + 1;
        client->sendFeedback(text);
        ASSERT_TRUE(server.waitForConnection(attempt));
        ASSERT_TRUE(server.next());
        clock.advance(OnlineClient::defaultConnectTimeout);
        ASSERT_EQ(client->connection().state, State::failed);
        client->ensureConnected();
        ASSERT_TRUE(server.waitForConnection(attempt + 1));
        ASSERT_TRUE(server.next());
        welcome();
    };
    // As the composer sends: emptied first, then the text goes.
    const auto sendDraft = [&](const QString& text) {
        client->setFeedbackDraft(conversation, {});
        client->sendFeedback(text);
    };
    const auto texts = [&] {
        QStringList shown;
        for (const FeedbackMessage& m : client->feedbackThread()->messages)
            shown.append(m.text);
        return shown;
    };

    writeUnsent(QStringLiteral("ok"));
    if (HasFatalFailure())
        return;
    const QString ok = client->feedbackThread()->messages.last().id;
    ASSERT_TRUE(client->isUnsentFeedback(ok));
    ASSERT_EQ(client->feedbackDraft(conversation), QStringLiteral("ok"));
    client->setFeedbackDraft(conversation, {});
    sendDraft(QStringLiteral("Looking at the board now"));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("ok"), QStringLiteral("Looking at the board now")}));
    EXPECT_TRUE(client->isUnsentFeedback(ok));

    writeUnsent(QStringLiteral("Salom"));
    if (HasFatalFailure())
        return;
    const QString salom = client->feedbackThread()->messages.last().id;
    ASSERT_EQ(client->feedbackDraft(conversation), QStringLiteral("Salom"));
    sendDraft(client->feedbackDraft(conversation));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("ok"), QStringLiteral("Looking at the board now"),
                                    QStringLiteral("Salom")}));
    EXPECT_NE(client->feedbackThread()->messages.last().id, salom);
    EXPECT_FALSE(client->isUnsentFeedback(salom));
    EXPECT_TRUE(client->isUnsentFeedback(ok));
}

// Typing reaches the disk after a pause, not at every key, and also when the app quits before it.
TEST_F(OnlineClientTest, AFeedbackDraftIsWrittenAMomentLaterOrWhenTheAppQuits)
{
    signedInSession();
    const QString conversation = account().userID;
    client->setFeedbackDraft(conversation, QStringLiteral("Sal"));
    client->setFeedbackDraft(conversation, QStringLiteral("Salom"));
    EXPECT_EQ(client->feedbackDraft(conversation), QStringLiteral("Salom"));
    EXPECT_EQ(draftOnDisk(conversation), QString());
    clock.advance(OnlineClient::draftSaveDelay);
    EXPECT_EQ(draftOnDisk(conversation), QStringLiteral("Salom"));

    client->setFeedbackDraft(conversation, QStringLiteral("Salom, admin"));
    client.reset();
    EXPECT_EQ(draftOnDisk(conversation), QStringLiteral("Salom, admin"));
    client = makeClient(server.url());
    client->setFeedbackDraft(conversation, {});
}

// What an account typed does not stay for the next one on this computer: signing out and the
// server's confirmed deletion forget every conversation's draft, written or not yet.
TEST_F(OnlineClientTest, SigningOutAndDeletingTheAccountForgetTheFeedbackDrafts)
{
    signedInSession(true);
    const QString own = account().userID;
    const QString player = QStringLiteral("u2");
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "signed out");
        if (deleted)
            client->handle(ServerMessage::SignedIn{account(true)});
        ASSERT_TRUE(client->account());
        client->setFeedbackDraft(own, QStringLiteral("Menga yozing"));
        clock.advance(OnlineClient::draftSaveDelay);
        client->setFeedbackDraft(player, QStringLiteral("Javobim"));
        ASSERT_EQ(draftOnDisk(own), QStringLiteral("Menga yozing"));

        if (deleted)
            client->handle(ServerMessage::AccountDeleted{});
        else
            client->signOut();
        ASSERT_FALSE(client->account());
        EXPECT_EQ(client->feedbackDraft(own), QString());
        EXPECT_EQ(client->feedbackDraft(player), QString());
        EXPECT_EQ(draftOnDisk(own), QString());
        EXPECT_EQ(draftOnDisk(player), QString());
        clock.advance(OnlineClient::draftSaveDelay);
        EXPECT_EQ(draftOnDisk(player), QString()) << "nothing left to write later";
    }
}

TEST_F(OnlineClientTest, ASearchAskedForOfflineIsShownAsWaitingOnce)
{
    signedInSession();
    server.drop();
    ASSERT_TRUE(settle([&] { return client->connection().state == State::connecting; }));
    EXPECT_FALSE(client->searchQueued());
    client->findMatch(TimeSetting{180000, 2000});
    client->findMatch(TimeSetting{300000, 0});
    EXPECT_TRUE(client->searchQueued());

    clock.advance(OnlineClient::lostSocketDelay);
    ASSERT_TRUE(server.waitForConnection(2));
    ASSERT_TRUE(server.next());
    welcome();
    EXPECT_FALSE(client->searchQueued());
    const QList<ClientMessage> sent = server.pending(1);
    ASSERT_EQ(sent.size(), 1) << "the later search replaced the waiting one";
    const auto* find = sent.first().as<ClientMessage::FindMatch>();
    ASSERT_TRUE(find);
    EXPECT_EQ(find->time, (TimeSetting{300000, 0}));
}

TEST_F(OnlineClientTest, TheServersReasonsShowInTheInterfaceLanguage)
{
    const LanguageScope russian(AppLanguage::ru);
    signedInSession();
    server.send(ServerMessage::InviteFailed{QStringLiteral("Kod noto'g'ri yoki muddati tugagan.")});
    ASSERT_TRUE(settle([&] { return client->inviteError().has_value(); }));
    EXPECT_EQ(client->inviteError(), QStringLiteral("Код неверный или устарел."));

    // A reason with a value in it is recognised filled in.
    const QString refused = QString(ServerReasons::feedbackRefused).replace(QStringLiteral("{0}"), QStringLiteral("2000"));
    server.send(ServerMessage::FeedbackFailed{refused});
    ASSERT_TRUE(settle([&] { return client->feedbackError().has_value(); }));
    EXPECT_EQ(client->feedbackError(), qtr("Xabar bo'sh yoki juda uzun (ko'pi bilan {0} belgi).", 2000));
    EXPECT_TRUE(client->feedbackError()->contains(QStringLiteral("2000")));
    EXPECT_TRUE(client->feedbackError()->startsWith(QStringLiteral("Сообщение")));

    // A text the catalogue does not know comes as it is.
    server.send(ServerMessage::FriendFailed{QStringLiteral("Something else.")});
    ASSERT_TRUE(settle([&] { return client->friendError().has_value(); }));
    EXPECT_EQ(client->friendError(), QStringLiteral("Something else."));
}
