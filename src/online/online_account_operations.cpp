#include "online/online_client.h"

#include "common/language.h"
#include "protocol/client_message.h"

namespace tolvera {

void OnlineClient::followLiveGame()
{
    if (!m_liveGameElsewhere)
        return;
    const QString gameID = m_liveGameElsewhere->gameID;
    setLiveGameElsewhere(std::nullopt);
    write(ClientMessage::FollowGame{gameID});
}

void OnlineClient::loadLeagueTable()
{
    if (m_account)
        write(ClientMessage::LeagueTable{});
}

void OnlineClient::loadLeaderboard()
{
    if (m_account)
        write(ClientMessage::LeagueLeaderboard{});
}

void OnlineClient::clearLeagueResult()
{
    setLastLeagueResult(std::nullopt);
}

void OnlineClient::registerPush(PushPlatform platform, const QString& token)
{
    m_pushDevice = std::pair{platform, token};
    if (!m_account)
        return;
    QString language = QStringLiteral("uz");
    if (Localizer::language() == AppLanguage::ru)
        language = QStringLiteral("ru");
    else if (Localizer::language() == AppLanguage::en)
        language = QStringLiteral("en");
    write(ClientMessage::RegisterPush{platform, token, language});
}

void OnlineClient::signOut()
{
    if (m_pushDevice && m_account)
        write(ClientMessage::UnregisterPush{m_pushDevice->second});
    setLiveGameElsewhere(std::nullopt);
    keepSignInToken(std::nullopt);
    setAccount(std::nullopt);
    m_token.reset();
    m_pendingAccountData.reset();
    resetAccountState();
    forgetFeedbackDrafts();
    disconnect();
}

void OnlineClient::resetAccountState()
{
    setBlockedPlayers({});
    m_pendingBlockName.reset();
    setFeedbackThread(std::nullopt);
    setFeedbackInbox({});
    setFeedbackUnread(0);
    setFeedbackError(std::nullopt);
    m_openFeedbackUserID.reset();
    m_queuedFeedback.clear();
    m_failedFeedback.clear();
    m_draftSources.clear();
    setFeedbackPeerTyping(false);
    setFriends({});
    setFoundUser(std::nullopt);
    setFriendError(std::nullopt);
    setFindingUser(false);
    setUsernameError(std::nullopt);
    setSavingUsername(false);
}

void OnlineClient::setCountry(const QString& code)
{
    write(ClientMessage::SetCountry{code});
}

void OnlineClient::deleteAccount()
{
    write(ClientMessage::DeleteAccount{});
}

void OnlineClient::setUsername(const QString& username)
{
    setUsernameError(std::nullopt);
    setSavingUsername(true);
    send(ClientMessage::SetUsername{username});
    startSaveWatchdog(true);
}

void OnlineClient::updateProfile(const OptionalText& displayName, const OptionalText& avatar)
{
    setProfileError(std::nullopt);
    setSavingProfile(true);
    send(ClientMessage::UpdateProfile{displayName, avatar});
    startSaveWatchdog(false);
}

void OnlineClient::startSaveWatchdog(bool username)
{
    // Each save has its own generation: an older save's watchdog never ends a newer save.
    const quint64 generation = username ? ++m_usernameSaveGeneration : ++m_profileSaveGeneration;
    m_clock.singleShot(saveWatchdog, this, [this, username, generation] {
        const QString text = qtr("Server javob bermadi. Keyinroq urinib ko'ring.");
        if (username) {
            if (generation != m_usernameSaveGeneration || !m_isSavingUsername)
                return;
            setSavingUsername(false);
            setUsernameError(text);
        } else {
            if (generation != m_profileSaveGeneration || !m_isSavingProfile)
                return;
            setSavingProfile(false);
            setProfileError(text);
        }
    });
}

void OnlineClient::saveAccountData(const QString& json)
{
    if (!m_account)
        return;
    if (isConnected()) {
        m_pendingAccountData.reset();
        write(ClientMessage::SaveData{json});
        return;
    }
    // Only the newest data matters; it goes up after the next sign-in.
    m_pendingAccountData = json;
}

} // namespace tolvera
