/*
 * Copies the online client's state into OnlineState's properties and passes the player's answers
 * back. Client signals lead to refresh(), which recomputes all the values, writes those that
 * differ and announces them with a single changed(). Answers go straight to the client, except a
 * country choice, which first passes through chooseCountry() so that a later error can be tied to
 * it. A league result is forwarded as an event and not stored. The client and the state are held
 * by reference and must outlive the feed.
 */
#include "app/shell/online_state_feed.h"

#include "app/rules/online_rules.h"
#include "app/shell/online_state.h"
#include "online/online_client.h"
#include "protocol/wire_fields.h"

#include <QSignalBlocker>

namespace tolvera {

namespace {

QVariantMap leagueValue(const LeagueInfo& league)
{
    return {{QStringLiteral("tier"), rawText(league.tier)},
            {QStringLiteral("crowns"), league.crowns},
            {QStringLiteral("progress"), league.progress()}};
}

QVariant inviteValue(const OptionalGameInvite& invite)
{
    // No invite gives an invalid QVariant, which is what OnlineState's isValid() checks rely on.
    if (!invite)
        return {};
    return QVariantMap{{QStringLiteral("code"), invite->code},
                       {QStringLiteral("fromName"), invite->from.displayName},
                       {QStringLiteral("baseMs"), qint64(invite->time.baseMs)},
                       {QStringLiteral("incrementMs"), qint64(invite->time.incrementMs)}};
}

QVariantList requestsValue(const QList<FriendInfo>& incoming)
{
    QVariantList list;
    for (const FriendInfo& from : incoming)
        list.append(QVariantMap{{QStringLiteral("username"), from.username},
                                {QStringLiteral("displayName"), from.displayName}});
    return list;
}

} // namespace

OnlineStateFeed::OnlineStateFeed(OnlineClient& client, OnlineState& state, QObject* parent)
    : QObject(parent), m_client(client), m_state(state)
{
    // The braced list needs one common pointer type, so a signal added here must have the same
    // signature as the others. lastErrorChanged belongs to it because accountError depends on the
    // client's last error.
    for (auto changed : {&OnlineClient::accountChanged, &OnlineClient::connectionChanged, &OnlineClient::matchChanged,
                         &OnlineClient::incomingInviteChanged, &OnlineClient::friendsChanged,
                         &OnlineClient::declinedByChanged, &OnlineClient::feedbackUnreadChanged,
                         &OnlineClient::lastErrorChanged})
        connect(&client, changed, this, &OnlineStateFeed::refresh);
    // A result that has been cleared emits nothing.
    connect(&client, &OnlineClient::lastLeagueResultChanged, this, [this] {
        const OptionalLeagueResult& result = m_client.lastLeagueResult();
        if (result)
            emit leagueResult(QVariantMap{{QStringLiteral("promoted"), result->promoted},
                                          {QStringLiteral("league"), leagueValue(result->league)}});
    });

    // Where the client is the receiver, the connection does not depend on the feed and lasts as
    // long as the state and the client.
    connect(&state, &OnlineState::inviteAccepted, &client, &OnlineClient::acceptInvite);
    connect(&state, &OnlineState::inviteDeclined, &client, &OnlineClient::declineInvite);
    connect(&state, &OnlineState::friendRequestAnswered, &client, &OnlineClient::respondToFriendRequest);
    connect(&state, &OnlineState::countryChosen, this, &OnlineStateFeed::chooseCountry);
    connect(&state, &OnlineState::signOutRequested, &client, &OnlineClient::signOut);
    // The connections above report only later changes, so what the client already holds is copied
    // now.
    refresh();
    // The alert's OK clears the name on the client too, so the same name can come again.
    connect(&state, &OnlineState::changed, this, [this] {
        if (!m_refreshing && m_state.property("declinedBy").toString().isEmpty() && m_client.declinedBy())
            m_client.setDeclinedBy(std::nullopt);
    });
}

void OnlineStateFeed::chooseCountry(const QString& code)
{
    // Set before the call, so that a client signal raised during setCountry() already finds it.
    m_awaitingCountry = true;
    m_client.setCountry(code);
}

void OnlineStateFeed::refresh()
{
    const OptionalAccount& account = m_client.account();
    if (!account)
        m_awaitingCountry = false;
    const OptionalMatch& match = m_client.match();
    const auto league = m_client.league();
    QString accountError;
    // The client's last error is a general one, so it counts as the country's only while a choice
    // is pending and the account still needs a country. For example, a choice followed by an error
    // shows that error; once the account has its country, the wait ends and accountError goes back
    // to empty. With neither an error nor a country yet, the wait goes on.
    if (m_awaitingCountry && account && account->needsCountry() && m_client.lastError())
        accountError = *m_client.lastError();
    else if (account && !account->needsCountry())
        m_awaitingCountry = false;

    // The names must match OnlineState's Q_PROPERTY names exactly, since setProperty() with an
    // unknown name would only create a dynamic property. A missing account gives empty strings,
    // and a finished match gives hasMatch true with matchRunning false.
    const std::pair<const char*, QVariant> values[] = {
        {"hasAccount", account.has_value()},
        {"accountMethod", account ? rawText(account->method) : QString()},
        {"accountCountry", account ? account->country.value_or(QString()) : QString()},
        {"accountUsername", account ? account->username.value_or(QString()) : QString()},
        {"accountDisplayName", accountDisplayName(m_client).value_or(QString())},
        {"accountAvatar", account ? account->avatar.value_or(QString()) : QString()},
        {"localPlayer", localPlayerSummary(m_client).toVariantMap()},
        {"hasSavedSignIn", m_client.hasSavedSignIn()},
        {"hasMatch", match.has_value()},
        {"matchRunning", match && !match->isFinished()},
        {"incomingInvite", inviteValue(m_client.incomingInvite())},
        {"incomingFriendRequests", requestsValue(m_client.friends().incoming)},
        {"declinedBy", m_client.declinedBy().value_or(QString())},
        {"feedbackUnread", int(m_client.feedbackUnread())},
        {"leagueTier", rawText(league ? league->tier : LeagueTier::pawn)},
        {"accountError", accountError},
    };
    // One notice once every value is in: told one by one, an account would show for a moment
    // without its way of signing in (a guest asked for a country).
    bool changedAny = false;
    {
        // Each property's own notify signal is held back in this block; the changed() below must
        // stay outside it, or it would be blocked too.
        const QSignalBlocker quiet(&m_state);
        for (const auto& [name, value] : values) {
            if (m_state.property(name) != value) {
                m_state.setProperty(name, value);
                changedAny = true;
            }
        }
    }
    // Marks this changed() as coming from the client's side, so the declinedBy handler in the
    // constructor does not take it for the player's OK.
    m_refreshing = true;
    if (changedAny)
        emit m_state.changed();
    m_refreshing = false;
}

} // namespace tolvera

#include "moc_online_state_feed.cpp"
