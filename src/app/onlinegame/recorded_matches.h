#pragma once

#include <QSet>
#include <QString>

namespace tolvera {

// The online games already written to the history in this process, by what tells a game apart
// (OnlineMatch::identity: the server's id, the game's instance and its players), so that a screen
// made again for the same finished match (or a result seen twice) never saves it a second time,
// while a new game that a restarted server gave an old id is saved as any other.
class RecordedMatches {
public:
    [[nodiscard]] static RecordedMatches& shared();

    // True the first time for a game, false ever after.
    bool claim(const QString& identity)
    {
        if (identity.isEmpty() || contains(identity))
            return false;
        m_ids.insert(identity);
        return true;
    }
    [[nodiscard]] bool contains(const QString& identity) const { return m_ids.contains(identity); }

private:
    QSet<QString> m_ids;
};

} // namespace tolvera
