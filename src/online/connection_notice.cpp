#include "online/connection_notice.h"

#include "common/language.h"

namespace tolvera {

ConnectionNotice connectionNotice(const OnlineConnection& connection)
{
    using State = OnlineConnection::State;
    switch (connection.state) {
    case State::connected:
    case State::disconnected:
        return {};
    case State::connecting:
        if (connection.isRetrying())
            return {ConnectionNotice::Kind::reconnecting, qtr("Serverga qayta ulanmoqda…"), connection.failure};
        return {ConnectionNotice::Kind::connecting, qtr("Serverga ulanmoqda…"), {}};
    case State::failed:
        return {ConnectionNotice::Kind::failed, qtr("Server bilan aloqa yo'q"), connection.failure};
    }
    return {};
}

QVariantMap ConnectionNotice::toMap() const
{
    static constexpr const char* names[] = {"none", "connecting", "reconnecting", "failed"};
    return {
        {QStringLiteral("kind"), QString::fromLatin1(names[int(kind)])},
        {QStringLiteral("title"), title},
        {QStringLiteral("reason"), reason},
        {QStringLiteral("busy"), kind == Kind::connecting || kind == Kind::reconnecting},
        {QStringLiteral("retry"), offersRetry()},
    };
}

} // namespace tolvera
