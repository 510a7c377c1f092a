#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

namespace tolvera {

// Cuts an engine's output bytes into lines: trimmed (a carriage return included), UTF-8 checked.
// Lines that are not valid UTF-8 are dropped, and so is any line longer than maxLineLength, so a
// runaway engine cannot make us buffer without end. A last line without its line end stays pending.
class LineBuffer {
public:
    static constexpr qsizetype maxLineLength = 64 * 1024;

    // The complete lines the bytes finish, in order.
    QStringList append(QByteArrayView bytes);
    [[nodiscard]] qsizetype pendingSize() const { return m_pending.size(); }

private:
    QByteArray m_pending;
    bool m_discarding = false; // inside an over-long line: drop up to its end
};

} // namespace tolvera
