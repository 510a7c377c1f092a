/*
 * Connects the three local stores, the client and the AccountSync that decides when to upload.
 * Local changes go into m_sync, which takes its text from snapshotText() and hands it to the
 * client through uploadRequested. In the other direction the client's data handler calls apply(),
 * which merges the server's text into the stores and then tells m_sync that it arrived. The stores
 * and the client are held by reference and must outlive this object, whose destructor still uses
 * them.
 */
#include "app/account/account_data_sync.h"

#include "app/account/account_snapshot.h"
#include "app/engineservice/review_cache.h"
#include "app/history/game_history.h"
#include "common/thread_handover.h"
#include "content/progress_store.h"
#include "online/online_client.h"

#include <QCoreApplication>
#include <QPointer>

namespace tolvera {

AccountDataSync::AccountDataSync(OnlineClient& client, ProgressStore& progress, GameHistory& history,
                                 ReviewCache& reviews, Clock& clock, QObject* parent)
    : QObject(parent), m_client(client), m_progress(progress), m_history(history), m_reviews(reviews),
      m_sync(clock, [this] { return snapshotText(); })
{
    connect(&m_progress, &ProgressStore::progressChanged, &m_sync, &AccountSync::localChanged);
    connect(&m_history, &GameHistory::gamesChanged, &m_sync, &AccountSync::localChanged);
    // The cache reports from whichever thread changed it; the wait restarts on the main thread.
    QPointer<AccountSync> sync(&m_sync);
    // The handler holds a guarded pointer instead of this, because a queued call can still be
    // waiting when this object is destroyed; it then finds null and does nothing.
    m_reviews.setChangeHandler([sync] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), handedOver([sync] {
                if (sync)
                    sync->localChanged();
            }),
            Qt::QueuedConnection);
    });
    connect(&m_client, &OnlineClient::accountChanged, this, &AccountDataSync::accountChanged);
    connect(&m_sync, &AccountSync::uploadRequested, &m_client, &OnlineClient::saveAccountData);
    m_client.setAccountDataHandler([this](const std::optional<QString>& text) { apply(text); });
    // An account that is already signed in sends no signal of its own here, so it is read once by
    // hand, after the upload and data connections are in place.
    accountChanged();
}

AccountDataSync::~AccountDataSync()
{
    // These two are plain callbacks, which QObject does not disconnect on destruction as it does
    // signal connections; the client's one captures this and would dangle.
    m_reviews.setChangeHandler({});
    m_client.setAccountDataHandler({});
}

void AccountDataSync::accountChanged()
{
    const auto& account = m_client.account();
    // An empty id stands for "signed out", and apply() tests for the same value.
    m_sync.setAccount(account ? account->userID : QString());
}

void AccountDataSync::apply(const std::optional<QString>& text)
{
    // Data that arrives with no account set is dropped, so it cannot mix into the local stores.
    if (m_sync.account().isEmpty())
        return;
    if (const auto snapshot = text ? AccountSnapshot::decode(*text) : std::nullopt) {
        m_progress.merge(snapshot->progress);
        std::vector<SavedGame> games;
        games.reserve(std::size_t(snapshot->games.size()));
        // A game that cannot be read is left out while the rest still merge.
        for (const QJsonObject& object : snapshot->games)
            if (auto game = SavedGame::fromJson(object, SavedGame::DateForm::referenceSeconds))
                games.push_back(std::move(*game));
        m_history.merge(games);
        QHash<QString, QStringList> reviews;
        if (snapshot->reviews)
            for (auto it = snapshot->reviews->cbegin(); it != snapshot->reviews->cend(); ++it)
                reviews.insert(it.key(), it.value());
        m_reviews.merge(reviews);
    }
    // Runs for absent or undecodable text too, with the raw text passed on. It comes after the
    // merges so that a snapshot built from here on already holds the server's entries.
    m_sync.dataReceived(text);
}

std::optional<QString> AccountDataSync::snapshotText() const
{
    QList<QJsonObject> games;
    games.reserve(qsizetype(m_history.games().size()));
    for (const SavedGame& game : m_history.games())
        games.append(game.toJson(SavedGame::DateForm::referenceSeconds));
    QMap<QString, QStringList> reviews;
    const QHash<QString, QStringList> cached = m_reviews.snapshot();
    for (auto it = cached.cbegin(); it != cached.cend(); ++it)
        reviews.insert(it.key(), it.value());
    // The reviews map is passed even when empty, so the key is always written. The result is
    // nullopt if a single game fails the snapshot's own check.
    return AccountSnapshot::jsonString(m_progress.progress(), games, reviews);
}

} // namespace tolvera

#include "moc_account_data_sync.cpp"
