#include "app/account/pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tolvera {

QString Pkce::randomString(int length)
{
    const auto size = quint32(alphabet.size());
    // Bytes at or above the largest multiple of the alphabet's size are redrawn: no modulo bias.
    const quint32 limit = 256 - 256 % size;
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        const quint32 byte = QRandomGenerator::system()->generate() & 0xff;
        if (byte < limit)
            text.append(alphabet[byte % size]);
    }
    return text;
}

QString Pkce::codeChallenge(const QString& verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace tolvera
