/*
 * Collects bytes that arrive in arbitrary pieces and hands back the lines they complete, holding
 * an unfinished tail until the next call.
 */
#include "engine/line_buffer.h"

#include <QStringDecoder>

namespace tolvera {

namespace {

void deliver(QByteArrayView bytes, QStringList& out)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Naming QString forces the decoding now; hasError is only meaningful after it. Stateless
    // makes a sequence cut off at the end an error.
    const QString line = decoder.decode(bytes);
    if (decoder.hasError())
        return;
    out.append(line.trimmed());
}

} // namespace

QStringList LineBuffer::append(QByteArrayView bytes)
{
    QStringList lines;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0) {
            if (!m_discarding)
                m_pending.append(bytes);
            if (m_pending.size() > maxLineLength) {
                m_pending.clear();
                m_discarding = true;
            }
            break;
        }
        if (m_discarding) {
            // The over-long line ends here, so the next one is read normally.
            m_discarding = false;
        } else if (m_pending.size() + end <= maxLineLength) {
            if (m_pending.isEmpty()) {
                deliver(bytes.first(end), lines);
            } else {
                m_pending.append(bytes.first(end));
                deliver(m_pending, lines);
            }
        }
        m_pending.clear();
        bytes = bytes.sliced(end + 1);
    }
    return lines;
}

} // namespace tolvera
