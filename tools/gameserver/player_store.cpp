/*
 * Keeps the players in memory by id and finds them by e-mail, device, username or token. Tokens
 * and passwords are stored only as SHA-256 digests, so a lookup hashes what the client sent and
 * compares digests. The issue functions return the plain token once, and it cannot be read back
 * from the record later. Searches other than by id walk through all players and return null when
 * nobody matches.
 */
#include "player_store.h"

#include "protocol/usernames.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tolvera {

namespace {

QByteArray tokenHash(const QString& token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256);
}

// The salt goes in front of the password, so equal passwords give different digests in different
// records.
QByteArray passwordDigest(const QByteArray& salt, const QString& password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (auto& b : bytes)
        b = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

} // namespace

QString randomToken(int bytes)
{
    // The URL alphabet without padding gives a plain ASCII text: 32 bytes become 43 characters and
    // 24 bytes become 32.
    return QString::fromLatin1(
        randomBytes(bytes).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString randomInviteCode()
{
    // No 0/O or 1/I: the code is read aloud and typed.
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString code;
    // sizeof counts the closing zero byte, so 1 is taken off: 33 - 1 leaves indexes 0 to 31 for
    // the 32 characters.
    for (int i = 0; i < 6; ++i)
        code += QChar(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return code;
}

RatingInfo Player::rating(RatingCategory category) const
{
    // A category without an entry gives a default RatingInfo, and nothing is added to the ratings.
    return ratings.value(rawText(category), RatingInfo{});
}

Player& PlayerStore::create(std::optional<AuthMethod> method, const QString& displayName)
{
    // Both prefixes draw on one counter that never goes back, so ids run like u1, p2, u3 and a
    // removed player's id is not given out again.
    const QString id = QString(method ? QLatin1Char('u') : QLatin1Char('p')) + QString::number(m_nextID++);
    Player& player = m_players[id];
    player.id = id;
    player.method = method;
    player.displayName = displayName;
    return player;
}

void PlayerStore::remove(const QString& id)
{
    // An unknown id is ignored. Pointers to the removed player obtained earlier must not be used
    // after this.
    m_players.erase(id);
}

Player* PlayerStore::find(const QString& id)
{
    const auto it = m_players.find(id);
    return it == m_players.end() ? nullptr : &it->second;
}

const Player* PlayerStore::find(const QString& id) const
{
    const auto it = m_players.find(id);
    return it == m_players.end() ? nullptr : &it->second;
}

Player* PlayerStore::findByEmail(const QString& email)
{
    for (auto& [id, player] : m_players) {
        // The text is compared exactly, so a difference in case is a different address. Players
        // with another sign-in method are passed over.
        if (player.method == AuthMethod::email && player.email == email)
            return &player;
    }
    return nullptr;
}

Player* PlayerStore::findByDevice(const QString& deviceID)
{
    for (auto& [id, player] : m_players) {
        if (player.method == AuthMethod::guest && player.deviceID == deviceID)
            return &player;
    }
    return nullptr;
}

Player* PlayerStore::findByUsername(QStringView username)
{
    // Both sides are brought to the canonical form, so spellings that share it find the same
    // player. A name with an empty form matches nobody.
    const QString wanted = Usernames::canonical(username);
    if (wanted.isEmpty())
        return nullptr;
    for (auto& [id, player] : m_players) {
        if (player.username && Usernames::canonical(*player.username) == wanted)
            return &player;
    }
    return nullptr;
}

Player* PlayerStore::findBySignInToken(const QString& token)
{
    if (token.isEmpty())
        return nullptr;
    const QByteArray hash = tokenHash(token);
    for (auto& [id, player] : m_players) {
        if (player.signInTokenHashes.contains(hash))
            return &player;
    }
    return nullptr;
}

Player* PlayerStore::findByConnectionToken(const QString& token)
{
    if (token.isEmpty())
        return nullptr;
    const QByteArray hash = tokenHash(token);
    for (auto& [id, player] : m_players) {
        if (player.connectionTokenHash == hash)
            return &player;
    }
    return nullptr;
}

QString PlayerStore::issueSignInToken(Player& player)
{
    const QString token = randomToken(32);
    // Added to a set, so sign-in tokens issued earlier keep working beside the new one.
    player.signInTokenHashes.insert(tokenHash(token));
    return token;
}

QString PlayerStore::issueConnectionToken(Player& player)
{
    const QString token = randomToken(24);
    // There is room for one connection token, so a new one makes the previous one stop matching.
    player.connectionTokenHash = tokenHash(token);
    return token;
}

void PlayerStore::setPassword(Player& player, const QString& password)
{
    // Each change of password draws a new salt, which must be stored before the digest is made
    // from it.
    player.passwordSalt = randomBytes(16);
    player.passwordHash = passwordDigest(player.passwordSalt, password);
}

bool PlayerStore::checkPassword(const Player& player, const QString& password)
{
    // An empty hash means that no password was set, and then every attempt fails, even an empty
    // one.
    return !player.passwordHash.isEmpty() && passwordDigest(player.passwordSalt, password) == player.passwordHash;
}

} // namespace tolvera
