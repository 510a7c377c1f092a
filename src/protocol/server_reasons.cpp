#include "protocol/server_reasons.h"

namespace tolvera {

const QString ServerReasons::gameNotRunning = QStringLiteral("Bu o'yin davom etmayapti.");
const QString ServerReasons::feedbackRefused = QStringLiteral("Xabar bo'sh yoki juda uzun (ko'pi bilan {0} belgi).");

const QList<QString>& ServerReasons::templates()
{
    static const QList<QString> all{feedbackRefused};
    return all;
}

} // namespace tolvera
