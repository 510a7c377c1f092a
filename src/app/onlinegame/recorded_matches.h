#pragma once

#include <QSet>
#include <QString>

namespace tolvera {

// The online games already written to the history in this process, by match id, so that a screen
// made again for the same finished match (or a result seen twice) never saves it a second time.
class RecordedMatches {
public:
    [[nodiscard]] static RecordedMatches& shared();

    // True the first time for an id, false ever after.
    bool claim(const QString& matchId)
    {
        if (matchId.isEmpty() || contains(matchId))
            return false;
        m_ids.insert(matchId);
        return true;
    }
    [[nodiscard]] bool contains(const QString& matchId) const { return m_ids.contains(matchId); }

private:
    QSet<QString> m_ids;
};

} // namespace tolvera
