/*
 * Sets up and shuts down the server client, decides which server addresses it may use, and answers
 * for the sign-in token from memory before the credential store. Feedback drafts are saved from
 * three places: the draft timer, the application's quit signal and the destructor.
 */
#include "online/online_client.h"

#include "common/clock.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QWebSocket>

namespace tolvera {

OnlineClient::OnlineClient(QUrl serverUrl, QString playerName, Millis connectTimeout, CredentialStoring& credentials,
                           Clock& clock, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_credentials(credentials),
      m_connectTimeout(connectTimeout),
      m_playerName(std::move(playerName)),
      m_serverUrl(std::move(serverUrl))
{
    m_draftSaveTimer = m_clock.createTimer(this);
    m_draftSaveTimer->setSingleShot(true);
    connect(m_draftSaveTimer, &ClockTimer::timeout, this, &OnlineClient::saveFeedbackDrafts);
    // A draft typed just before quitting is still in memory.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &OnlineClient::saveFeedbackDrafts);
}

OnlineClient::~OnlineClient()
{
    // Covers a client destroyed while the application keeps running, when the quit signal has not
    // fired.
    saveFeedbackDrafts();
    cancelReconnect();
    teardown();
}

QUrl OnlineClient::serverUrlFromEnvironment(const QUrl& builtIn)
{
    // An unset variable gives an empty URL, which the check below refuses, so the built-in address
    // is returned, itself unchecked. Strict parsing rejects a malformed address instead of
    // repairing it.
    const QUrl url(qEnvironmentVariable("TOLVERA_SERVER_URL"), QUrl::StrictMode);
    return isAllowedServerUrl(url) ? url : builtIn;
}

bool OnlineClient::isAllowedServerUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"wss")
        return true;
    if (scheme != u"ws")
        return false;
    // Tokens and passwords travel in the clear over ws://, so only to this machine.
    const QString host = url.host();
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

void OnlineClient::setDeclinedBy(const OptionalText& name)
{
    assign(m_declinedBy, name, &OnlineClient::declinedByChanged);
}

void OnlineClient::setMatch(const OptionalMatch& value)
{
    m_match = value;
    emit matchChanged();
}

bool OnlineClient::hasSavedSignIn() const
{
    return signInToken().has_value();
}

OptionalText OnlineClient::signInToken() const
{
    // After keepSignInToken(nullopt) the flag makes this return empty, even if the store still
    // holds the old token.
    if (m_signInToken || m_signInTokenForgotten)
        return m_signInToken;
    return m_credentials.string(CredentialStoring::signInTokenKey);
}

void OnlineClient::keepSignInToken(const OptionalText& token)
{
    m_signInToken = token;
    m_signInTokenForgotten = !token;
    m_credentials.set(token, CredentialStoring::signInTokenKey);
}

} // namespace tolvera

#include "moc_online_client.cpp"
