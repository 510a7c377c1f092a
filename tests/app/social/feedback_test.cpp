#include "app/social/feedback_chat_controller.h"
#include "app/social/feedback_page_controller.h"
#include "common/language.h"
#include "social_test_support.h"

#include <QSignalSpy>

namespace tolvera::test {
namespace {

using Content = FeedbackPageController::Content;

class FeedbackTest : public SocialServerTest {
protected:
    struct Screen
    {
        std::unique_ptr<FeedbackPageController> page = std::make_unique<FeedbackPageController>();
        std::unique_ptr<FeedbackChatController> chat = std::make_unique<FeedbackChatController>();
    };

    // The page on screen with its chat wired as the view wires them.
    Screen show(OnlineClient* client)
    {
        Screen s;
        s.page->setClient(client);
        s.chat->setClient(client);
        s.chat->setViewerIsAdmin(client->isAdmin());
        FeedbackPageController* page = s.page.get();
        QObject::connect(s.chat.get(), &FeedbackChatController::typing, page, &FeedbackPageController::typed);
        QObject::connect(s.chat.get(), &FeedbackChatController::sendRequested, page, [page](const QString& text) {
            if (page->isAdmin())
                page->reply(text);
            else
                page->send(text);
        });
        s.page->didAppear();
        return s;
    }

    // How many requests of one kind the client sends for the action: counted from when the server
    // has read everything sent before it to when it has read everything sent after.
    template <class Message>
    int sentFor(OnlineClient& client, const std::function<void()>& action)
    {
        EXPECT_TRUE(serverHasReadAll(server, client));
        const int before = server.received<Message>();
        action();
        EXPECT_TRUE(serverHasReadAll(server, client));
        return server.received<Message>() - before;
    }

    static QVariantMap lastRow(const FeedbackChatController& chat) { return chat.messages().last().toMap(); }
};

TEST_F(FeedbackTest, FirstVisitSignsInAsGuestOnceThenOpensTheConversation)
{
    Player& ali = newPlayer(QStringLiteral("Ali"));
    Screen screen;
    screen.page->setClient(ali);
    screen.page->didAppear();
    EXPECT_EQ(screen.page->content(), Content::banner);
    EXPECT_TRUE(ali->isSigningIn());
    screen.page->open(); // a sign-in is running: no second one
    ASSERT_TRUE(waitFor([&] { return screen.page->content() == Content::chat; }));
    EXPECT_EQ(ali->account()->method, AuthMethod::guest);
    EXPECT_EQ(ali->account()->displayName, QStringLiteral("Ali"));
    EXPECT_EQ(screen.page->title(), qtr("Fikr bildirish"));
    EXPECT_EQ(screen.page->subtitle(), qtr("Admin bilan to'g'ridan-to'g'ri yozishma"));
    // The change of account opened the (still empty) conversation.
    ASSERT_TRUE(waitFor([&] { return ali->feedbackThread().has_value(); }));
    EXPECT_TRUE(ali->feedbackThread()->messages.isEmpty());
}

TEST_F(FeedbackTest, ConversationBothWaysWithInboxUnreadTypingAndDeletion)
{
    Player& ali = guest(QStringLiteral("Ali"));
    Player& admin = registered(QStringLiteral("Admin"), QStringLiteral("boss"), adminEmail);
    ASSERT_TRUE(admin->isAdmin());
    Screen player = show(ali);
    Screen desk = show(admin);
    EXPECT_EQ(desk.page->content(), Content::inbox);
    EXPECT_EQ(desk.page->title(), qtr("Fikrlar"));
    EXPECT_EQ(desk.page->headerSymbol(), QStringLiteral("tray.full.fill"));

    // The player writes; the text is trimmed and shown at once as the player's own.
    player.chat->setDraft(QStringLiteral("  Salom, xato bor  "));
    ASSERT_TRUE(player.chat->canSend());
    player.chat->submit();
    EXPECT_TRUE(player.chat->draft().isEmpty());
    ASSERT_FALSE(player.chat->isEmpty());
    EXPECT_EQ(lastRow(*player.chat).value(QStringLiteral("text")).toString(), QStringLiteral("Salom, xato bor"));
    EXPECT_TRUE(lastRow(*player.chat).value(QStringLiteral("mine")).toBool());
    EXPECT_FALSE(lastRow(*player.chat).value(QStringLiteral("unsent")).toBool());
    ASSERT_TRUE(waitFor([&] { return !ali->feedbackThread()->messages.last().id.startsWith(QStringLiteral("local-")); }));

    // The inbox shows it unread, with the guest label.
    desk.page->open();
    ASSERT_TRUE(waitFor([&] { return desk.page->inboxRows().size() == 1; }));
    QVariantMap row = desk.page->inboxRows().first().toMap();
    EXPECT_EQ(row.value(QStringLiteral("unread")).toLongLong(), 1);
    EXPECT_EQ(row.value(QStringLiteral("preview")).toString(), QStringLiteral("Salom, xato bor"));
    EXPECT_EQ(row.value(QStringLiteral("senderLine")).toString(), qtr("Mehmon"));
    EXPECT_TRUE(row.value(QStringLiteral("isGuest")).toBool());

    // Nobody's typing shows on the inbox: nothing changes while the notice would come.
    player.chat->setDraft(QStringLiteral("yana"));
    QTest::qWait(100);
    EXPECT_FALSE(desk.page->peerTypingShown());

    // One open request, though the inbox copy shown at once is still unread.
    EXPECT_EQ(sentFor<ClientMessage::FeedbackOpenThread>(
                  *admin, [&] { desk.page->openConversation(row.value(QStringLiteral("userID")).toString()); }),
              1);
    ASSERT_EQ(desk.page->content(), Content::chat);
    EXPECT_EQ(desk.page->title(), QStringLiteral("Ali"));
    EXPECT_EQ(desk.page->subtitle(), qtr("Mehmon"));
    EXPECT_TRUE(desk.page->showsDelete());
    ASSERT_TRUE(waitFor([&] { return admin->feedbackThread() && admin->feedbackThread()->unreadByAdmin == 0; }));
    EXPECT_FALSE(lastRow(*desk.chat).value(QStringLiteral("mine")).toBool());

    // The player types: the administrator sees it for four seconds.
    clock.advance(std::chrono::seconds(3));
    player.chat->setDraft(QStringLiteral("yana bir"));
    ASSERT_TRUE(waitFor([&] { return desk.page->peerTypingShown(); }));
    EXPECT_EQ(desk.page->typingText(), qtr("yozmoqda…"));
    // Typing again at once sends nothing: one signal per 2.5 s.
    EXPECT_EQ(sentFor<ClientMessage::FeedbackTyping>(*ali, [&] { player.chat->setDraft(QStringLiteral("yana bir narsa")); }), 0);
    clock.advance(std::chrono::seconds(4));
    EXPECT_FALSE(desk.page->peerTypingShown());

    // The administrator types and answers.
    desk.chat->setDraft(QStringLiteral("Tuzatamiz"));
    ASSERT_TRUE(waitFor([&] { return player.page->peerTypingShown(); }));
    EXPECT_EQ(player.page->typingText(), qtr("Admin yozmoqda…"));
    desk.chat->submit();
    EXPECT_TRUE(lastRow(*desk.chat).value(QStringLiteral("mine")).toBool());
    EXPECT_FALSE(lastRow(*desk.chat).value(QStringLiteral("adminBadge")).toBool());
    ASSERT_TRUE(waitFor([&] { return lastRow(*player.chat).value(QStringLiteral("text")) == QStringLiteral("Tuzatamiz"); }));
    EXPECT_TRUE(lastRow(*player.chat).value(QStringLiteral("adminBadge")).toBool());
    EXPECT_FALSE(lastRow(*player.chat).value(QStringLiteral("mine")).toBool());
    EXPECT_FALSE(player.page->peerTypingShown());
    // The page on screen opened the conversation again, so the answer is read at once.
    ASSERT_TRUE(waitFor([&] { return ali->feedbackThread()->unreadByUser == 0 && ali->feedbackUnread() == 0; }));

    // Back from the conversation: the inbox again, reloaded with the administrator's answer as preview.
    QSignalSpy closed(desk.page.get(), &FeedbackPageController::closeRequested);
    desk.page->goBack();
    EXPECT_EQ(desk.page->content(), Content::inbox);
    EXPECT_TRUE(closed.isEmpty());
    ASSERT_TRUE(waitFor([&] {
        return !desk.page->inboxRows().isEmpty()
            && desk.page->inboxRows().first().toMap().value(QStringLiteral("preview")).toString()
                   == qtr("Siz: ") + QStringLiteral("Tuzatamiz");
    }));
    desk.page->goBack();
    EXPECT_EQ(closed.size(), 1);

    // Deleting asks first; cancelling changes nothing, confirming empties the inbox and closes the chat.
    desk.page->openConversation(ali->account()->userID);
    desk.page->askDeleteOpenConversation();
    EXPECT_TRUE(desk.page->isConfirmingDelete());
    desk.page->cancelDelete();
    EXPECT_EQ(desk.page->content(), Content::chat);
    desk.page->askDeleteOpenConversation();
    desk.page->confirmDelete();
    EXPECT_FALSE(desk.page->isConfirmingDelete());
    EXPECT_EQ(desk.page->content(), Content::inbox);
    ASSERT_TRUE(serverHasReadAll(server, *admin));
    desk.page->open();
    EXPECT_TRUE(waitFor([&] { return desk.page->inboxRows().isEmpty(); }));
}

TEST_F(FeedbackTest, PlayersCannotUseTheAdministratorsOperations)
{
    Player& ali = guest(QStringLiteral("Ali"));
    Screen player = show(ali);
    player.page->askDelete(ali->account()->userID);
    EXPECT_FALSE(player.page->isConfirmingDelete());
    player.page->reply(QStringLiteral("not mine to answer"));
    EXPECT_FALSE(ali->feedbackThread() && !ali->feedbackThread()->messages.isEmpty());
    EXPECT_EQ(player.page->content(), Content::chat);
}

TEST_F(FeedbackTest, WrittenOfflineIsNeverShownAsSent)
{
    Player& ali = guest(QStringLiteral("Ali"));
    Screen player = show(ali);
    ASSERT_TRUE(waitFor([&] { return ali->feedbackThread().has_value(); }));
    ali->disconnect();
    player.chat->setDraft(QStringLiteral("Internet yo'q"));
    player.chat->submit();
    ASSERT_FALSE(player.chat->isEmpty());
    // It waits, marked so, and asks for the connection; once there, the server's copy replaces it.
    EXPECT_TRUE(lastRow(*player.chat).value(QStringLiteral("pending")).toBool());
    EXPECT_FALSE(lastRow(*player.chat).value(QStringLiteral("unsent")).toBool());
    ASSERT_TRUE(waitFor([&] {
        const QVariantMap row = lastRow(*player.chat);
        return row.value(QStringLiteral("text")).toString() == QStringLiteral("Internet yo'q")
            && !row.value(QStringLiteral("pending")).toBool();
    }));
    EXPECT_FALSE(lastRow(*player.chat).value(QStringLiteral("unsent")).toBool());
}

// The chat closed right after typing: the draft is on disk then, not only a moment later.
TEST_F(FeedbackTest, ADraftTypedJustBeforeTheChatClosesIsKept)
{
    Player& ali = guest(QStringLiteral("Ali"));
    {
        Screen screen = show(ali);
        ASSERT_TRUE(waitFor([&] { return ali->feedbackThread().has_value(); }));
        screen.chat->setDraft(QStringLiteral("Yozib turgan edim"));
    }
    MemoryCredentialStore store;
    OnlineClient restarted(url(), QStringLiteral("Ali"), OnlineClient::defaultConnectTimeout, store, clock);
    EXPECT_EQ(restarted.feedbackDraft(ali->account()->userID), QStringLiteral("Yozib turgan edim"));
    ali->setFeedbackDraft(ali->account()->userID, {});
}

TEST_F(FeedbackTest, OpenRequestRepeatsOnlyForANewNewestMessage)
{
    Player& ali = guest(QStringLiteral("Ali"));
    Screen player = show(ali);
    ASSERT_TRUE(waitFor([&] { return ali->feedbackThread().has_value(); }));

    // A server that keeps the count up must not start a loop of open requests.
    FeedbackThread thread = *ali->feedbackThread();
    const auto opensFor = [&](const FeedbackThread& shown) {
        return sentFor<ClientMessage::FeedbackOpen>(*ali, [&] { ali->handle(ServerMessage::FeedbackThread{shown}); });
    };
    thread.messages = {FeedbackMessage{QStringLiteral("m1"), true, QStringLiteral("Salom"), 1.0}};
    thread.unreadByUser = 1;
    EXPECT_EQ(opensFor(thread), 1);
    thread.updatedAt = 2.0;
    EXPECT_EQ(opensFor(thread), 0);
    thread.messages.append(FeedbackMessage{QStringLiteral("m2"), true, QStringLiteral("Yana"), 3.0});
    EXPECT_EQ(opensFor(thread), 1);
    thread.unreadByUser = 0;
    thread.messages.append(FeedbackMessage{QStringLiteral("m3"), true, QStringLiteral("Va"), 4.0});
    EXPECT_EQ(opensFor(thread), 0);

    // Off screen nothing is asked.
    player.page->didDisappear();
    thread.unreadByUser = 1;
    thread.messages.append(FeedbackMessage{QStringLiteral("m4"), true, QStringLiteral("Oxiri"), 5.0});
    EXPECT_EQ(opensFor(thread), 0);
}

TEST_F(FeedbackTest, MessageDatesFollowALiveLanguageSwitch)
{
    Settings settings;
    setCurrentAppLanguage(settings, AppLanguage::en);
    Player& ali = guest(QStringLiteral("Ali"));
    Screen player = show(ali);
    ASSERT_TRUE(waitFor([&] { return ali->feedbackThread().has_value(); }));
    // Sent on the 3rd of December 2001: shown as day and month.
    FeedbackThread thread = *ali->feedbackThread();
    thread.messages = {FeedbackMessage{QStringLiteral("m1"), true, QStringLiteral("Salom"), 1007380800.0}};
    ali->handle(ServerMessage::FeedbackThread{thread});
    const auto label = [&] { return lastRow(*player.chat).value(QStringLiteral("timeLabel")).toString(); };
    EXPECT_TRUE(label().contains(QStringLiteral("Dec"))) << stdstr(label());

    QSignalSpy messages(player.chat.get(), &FeedbackChatController::messagesChanged);
    QSignalSpy inbox(player.page.get(), &FeedbackPageController::inboxChanged);
    setCurrentAppLanguage(settings, AppLanguage::ru);
    EXPECT_GE(messages.count(), 1);
    EXPECT_GE(inbox.count(), 1);
    EXPECT_TRUE(label().contains(QStringLiteral("дек"))) << stdstr(label());
    setCurrentAppLanguage(settings, AppLanguage::uz);
    EXPECT_TRUE(label().contains(QStringLiteral("dek"))) << stdstr(label());
}

TEST(FeedbackChatTest, ComposerRules)
{
    FeedbackChatController chat;
    QSignalSpy typing(&chat, &FeedbackChatController::typing);
    QSignalSpy sent(&chat, &FeedbackChatController::sendRequested);

    chat.setDraft(QStringLiteral(" \n "));
    EXPECT_EQ(typing.size(), 1); // whitespace is typing
    EXPECT_FALSE(chat.canSend());
    chat.submit();
    EXPECT_TRUE(sent.isEmpty());

    const QString family = QStringLiteral("👨‍👩‍👧"); // one user-perceived character
    chat.setDraft(QStringLiteral("  ") + QString(1999, u'a') + family + QStringLiteral("\n"));
    EXPECT_TRUE(chat.canSend());
    chat.setDraft(QString(2001, u'a'));
    EXPECT_FALSE(chat.canSend());

    chat.setDraft(QStringLiteral("  salom  "));
    typing.clear();
    chat.submit();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().first().toString(), QStringLiteral("  salom  "));
    EXPECT_TRUE(chat.draft().isEmpty());
    EXPECT_TRUE(typing.isEmpty());
    EXPECT_EQ(chat.placeholder(), qtr("Xabar yozing…"));
    chat.setViewerIsAdmin(true);
    EXPECT_EQ(chat.placeholder(), qtr("Javob yozing…"));
}

} // namespace
} // namespace tolvera::test
