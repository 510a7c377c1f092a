/*
 * Holds what the window shows and changes it only through actions. An action writes its fields
 * first and then signals, mostly through select() or changed(), so QML never reads a half-made
 * state. Values such as the gate state are not stored: they are worked out on each read from these
 * fields, the settings and the properties of the OnlineState. An empty QVariant means no game,
 * review or search, and the rules test just that. The guest choice and the last practice section
 * are kept in the settings.
 */
#include "app/shell/app_shell.h"

#include "app/services/app_services.h"
#include "app/shell/online_state_feed.h"
#include "app/rules/review_request_input.h"

#include "common/clock.h"
#include "common/language.h"
#include "common/settings.h"

#include <QQmlEngine>
#include <QUuid>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tolvera {

const QString AppShell::guestChosenKey = QStringLiteral("tolvera.guestChosen");
const QString AppShell::practiceLastKey = QStringLiteral("practice.last");

namespace {
QVariantMap timeControl(int minutes, int increment)
{
    return {{QStringLiteral("minutes"), minutes}, {QStringLiteral("increment"), increment}};
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
} // namespace

AppShell::AppShell(QObject* parent) : AppShell(std::make_unique<Settings>(), Clock::system(), parent) {}

AppShell::AppShell(std::unique_ptr<Settings> settings, Clock& clock, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_clock(clock)
{
    // The derived getters read m_online without a null check, so a state is in place before any of
    // them can be called.
    auto* state = new OnlineState(this);
    setOnline(state);
    if (AppServices::installed()) {
        // The feed is a child of the state it fills, so the two go together.
        auto* feed = new OnlineStateFeed(AppServices::online(), *state, state);
        connect(feed, &OnlineStateFeed::leagueResult, this, &AppShell::leagueResultChanged);
    }
}

AppShell::~AppShell() = default;

bool AppShell::guestChosen() const
{
    return m_settings->boolean(guestChosenKey, false);
}

QString AppShell::lastPracticeRaw() const
{
    return rawValue(lastPractice(m_settings->text(practiceLastKey, QStringLiteral("puzzles"))));
}

void AppShell::setOnline(OnlineState* online)
{
    // Null would leave the getters without a state, and the same object again would be connected
    // twice.
    if (!online || online == m_online)
        return;
    if (m_online)
        disconnect(m_online, nullptr, this, nullptr);
    // Read before the swap, then carried by the lambda as its own copy, which it updates on each
    // change. The first change of the new state is thus compared with the old state's account.
    const bool hadAccount = m_online && m_online->property("hasAccount").toBool();
    m_online = online;
    connect(online, &OnlineState::changed, this, [this, hadAccount = hadAccount]() mutable {
        // Signing in closes the register mode of the gate.
        const bool hasAccount = m_online->property("hasAccount").toBool();
        // Only the step from no account to an account closes the register mode. With an account
        // before and after, a register page the user has opened stays open.
        if (hasAccount && !hadAccount && m_showsRegister) {
            m_showsRegister = false;
            emit stateChanged();
        }
        hadAccount = hasAccount;
        emit derivedChanged();
    });
    emit onlineChanged();
    emit derivedChanged();
}

MainContent AppShell::mainContentValue() const
{
    return tolvera::mainContent(m_reviewRequest.isValid(), m_online->property("hasMatch").toBool(),
                                m_activeGame.isValid());
}

GateState AppShell::gateStateValue() const
{
    return tolvera::gateState(m_online->property("hasAccount").toBool(), m_showsRegister, guestChosen(),
                              m_online->property("hasSavedSignIn").toBool());
}

namespace {
AccountFacts accountFacts(const OnlineState& online)
{
    // Filled by position: two swapped flags would still compile.
    return {online.property("hasAccount").toBool(),
            online.property("accountMethod").toString() == u"guest",
            !online.property("accountCountry").toString().isEmpty(),
            !online.property("accountUsername").toString().isEmpty()};
}
} // namespace

bool AppShell::needsCountry() const
{
    // The qualifier is needed: the bare name would find this member instead of the free rule. The
    // same goes for the other rules that share a member's name.
    return tolvera::needsCountry(accountFacts(*m_online));
}

bool AppShell::needsUsername() const
{
    return tolvera::needsUsername(accountFacts(*m_online));
}

bool AppShell::showsTabBar() const
{
    return tolvera::showsTabBar(m_activeGame.isValid(), m_reviewRequest.isValid(),
                                m_online->property("hasMatch").toBool(), m_section);
}

QVariant AppShell::pendingFriendRequest() const
{
    const QVariantList requests = m_online->property("incomingFriendRequests").toList();
    QStringList senders;
    // One entry for each request, even when the name is blank, so the index found below fits both
    // lists.
    for (const QVariant& request : requests)
        senders.push_back(request.toMap().value(QStringLiteral("username")).toString());
    const auto index = tolvera::pendingFriendRequest(m_online->property("hasAccount").toBool(),
                                                     m_online->property("matchRunning").toBool(), senders,
                                                     m_postponedRequests);
    return index ? requests[*index] : QVariant();
}

QString AppShell::inviteTitle() const
{
    return m_online->property("incomingInvite").toMap().value(QStringLiteral("fromName")).toString();
}

QString AppShell::inviteMessage() const
{
    const QVariantMap invite = m_online->property("incomingInvite").toMap();
    // Without an invite the map is empty and both times are 0.
    return timeControlText(invite.value(QStringLiteral("baseMs")).toLongLong(),
                           invite.value(QStringLiteral("incrementMs")).toLongLong());
}

void AppShell::changed()
{
    // Derived properties have their own signal, so bindings to them would go stale if only the
    // first were sent.
    emit stateChanged();
    emit derivedChanged();
}

void AppShell::setSection(AppSection section)
{
    m_section = section;
}

void AppShell::select(const QString& section)
{
    if (const auto value = appSectionFromRaw(section))
        select(*value);
}

void AppShell::select(AppSection section)
{
    // Remembered on every way in, also through openPuzzle() and openLesson(); selectTab() reads it
    // back for the practice tab.
    if (section == AppSection::puzzles || section == AppSection::learn)
        m_settings->setText(practiceLastKey, rawValue(section));
    // Only the game and the review are dropped. The play route, search time, puzzle and lesson
    // stay, which is why the open actions set theirs first and then call select().
    m_activeGame = {};
    m_reviewRequest = {};
    m_section = section;
    changed();
}

void AppShell::selectRow(const QString& section)
{
    const auto value = appSectionFromRaw(section);
    if (!value)
        return;
    // Asked before select() clears the game and the review, since both count in the answer:
    // leaving a game for its own section is not a second press.
    if (*value == m_section && mainContentValue() == MainContent::section)
        emit sectionReselected(section);
    // A row opens its section at the start, so a target left by an earlier open action is cleared
    // here and not in select(), where it would also wipe a target just set.
    if (*value == AppSection::play) {
        m_playRoute.clear();
        m_onlineSearchTime = {};
    } else if (*value == AppSection::puzzles) {
        m_puzzleToOpen = {};
    } else if (*value == AppSection::learn) {
        m_lessonToOpen.clear();
    }
    select(*value);
}

void AppShell::selectTab(const QString& tab)
{
    const auto value = appSectionFromRaw(tab);
    if (!value)
        return;
    if (*value == AppSection::practice) {
        // The last practice section may be either one, so both targets go. This calls select()
        // directly, so a second press on the tab sends no sectionReselected.
        m_puzzleToOpen = {};
        m_lessonToOpen.clear();
        select(lastPractice(m_settings->text(practiceLastKey, QString())));
        return;
    }
    selectRow(tab);
}

void AppShell::startGame(const QVariantMap& setup)
{
    m_reviewRequest = {};
    // Written directly, as select() would clear the game. Even an empty map makes a valid
    // QVariant, so any setup passed here counts as a game on screen.
    m_activeGame = setup;
    m_section = AppSection::play;
    changed();
}

void AppShell::startLocalGame(int minutes, int increment)
{
    QVariantMap setup = timeControl(minutes, increment);
    // A fresh id makes two games with the same times differ.
    setup.insert(QStringLiteral("id"), newId());
    setup.insert(QStringLiteral("mode"), QStringLiteral("local"));
    startGame(setup);
}

void AppShell::startBotGame(const QString& level, int color, int minutes, int increment)
{
    // Minutes 0 with increment 3 keeps both values; minutes -1 leaves both keys out and the
    // increment is ignored.
    QVariantMap setup = minutes >= 0 ? timeControl(minutes, increment) : QVariantMap();
    setup.insert(QStringLiteral("id"), newId());
    setup.insert(QStringLiteral("mode"), QStringLiteral("bot"));
    setup.insert(QStringLiteral("level"), level);
    setup.insert(QStringLiteral("color"), color);
    startGame(setup);
}

void AppShell::exitGame()
{
    m_reviewRequest = {};
    m_activeGame = {};
    m_section = AppSection::home;
    changed();
}

void AppShell::openReview(const QVariant& request)
{
    const auto converted = reviewRequestFrom(request);
    // A request that cannot be converted leaves the game or review on screen as it was.
    if (!converted)
        return;
    m_reviewRequest = QVariant::fromValue(*converted);
    m_activeGame = {};
    m_section = AppSection::analysis;
    changed();
}

void AppShell::closeReview()
{
    // Read before the request is cleared. An imported review stays in the analysis section that
    // openReview() chose; one of another origin goes home.
    const bool imported = m_reviewRequest.value<ReviewRequest>().origin == ReviewRequest::Origin::imported;
    m_reviewRequest = {};
    if (!imported) {
        m_activeGame = {};
        m_section = AppSection::home;
    }
    changed();
}

void AppShell::openPuzzle(const QVariant& puzzle)
{
    // A null from QML arrives as a valid QVariant holding null; it is stored as an empty one, the
    // same value selectRow() sets.
    m_puzzleToOpen = puzzle.isNull() ? QVariant() : puzzle;
    select(AppSection::puzzles);
}

void AppShell::openLesson(const QString& lessonId)
{
    m_lessonToOpen = lessonId;
    select(AppSection::learn);
}

void AppShell::openHistory()
{
    m_playRoute = QStringLiteral("history");
    select(AppSection::play);
}

void AppShell::searchOnline(int minutes, int increment)
{
    m_onlineSearchTime = timeControl(minutes, increment);
    m_playRoute = QStringLiteral("online");
    select(AppSection::play);
}

void AppShell::openFriendPlay()
{
    // A time left by searchOnline() would otherwise still be pending on the friend page.
    m_onlineSearchTime = {};
    m_playRoute = QStringLiteral("friend");
    select(AppSection::play);
}

void AppShell::clearPendingSearch()
{
    // With no search pending no signal goes out, so repeated calls cost no new reads.
    if (!m_onlineSearchTime.isValid())
        return;
    m_onlineSearchTime = {};
    changed();
}

void AppShell::showRegister()
{
    m_showsRegister = true;
    changed();
}

void AppShell::closeRegister()
{
    m_showsRegister = false;
    changed();
}

void AppShell::releaseClosedScreens()
{
    // There is no engine when the shell was made in C++ outside QML, as a test may do.
    if (QQmlEngine* engine = qmlEngine(this)) {
        // Garbage goes first: objects still alive would keep their component types in use, and the
        // trim would pass them over.
        engine->collectGarbage();
        engine->trimComponentCache();
    }
#ifdef __GLIBC__
    // Only glibc has this call; it hands free heap pages back to the system.
    malloc_trim(0);
#endif
}

void AppShell::chooseGuest()
{
    m_settings->setBoolean(guestChosenKey, true);
    // Synced at once, unlike the practice section in select(). guestChosen() reads the setting
    // itself, so there is no field to update.
    m_settings->sync();
    changed();
}

void AppShell::openMenuPage(const QString& item)
{
    for (const ProfileMenuItem menuItem : allProfileMenuItems)
        if (rawValue(sectionOf(menuItem)) == item)
            select(sectionOf(menuItem));
}

void AppShell::closePage()
{
    select(AppSection::home);
}

void AppShell::postponeFriendRequest()
{
    const QString username = pendingFriendRequest().toMap().value(QStringLiteral("username")).toString();
    if (username.isEmpty())
        return;
    // Kept in memory only, so a postponed sender can come up again after a restart. The signal
    // makes QML ask for the pending request anew, now with this name in the set.
    m_postponedRequests.insert(username);
    emit derivedChanged();
}

void AppShell::leagueResultChanged(const QVariant& result)
{
    const QVariantMap map = result.toMap();
    if (map.isEmpty() || !map.value(QStringLiteral("promoted")).toBool())
        return;
    const QVariant league = map.value(QStringLiteral("league"));
    // The league is copied into the lambda, as the result is gone when it runs 1400 ms later. The
    // wait goes through m_clock, so the clock given to the constructor decides when it is over.
    m_clock.singleShot(Millis(promotionDelayMs), this, [this, league] {
        m_promotion = league;
        emit stateChanged();
    });
}

void AppShell::closePromotion()
{
    m_promotion = {};
    // No derived value depends on the promotion, so this signal is enough.
    emit stateChanged();
}

void AppShell::handlePushRoute(const QString& route)
{
    // An empty route changes nothing, while an unknown one goes home and so ends a local game or
    // review.
    if (route.isEmpty())
        return;
    if (route == u"notifications")
        select(AppSection::notifications);
    else if (route == u"feedback")
        select(AppSection::feedback);
    else
        select(AppSection::home);
}

} // namespace tolvera

#include "moc_app_shell.cpp"
