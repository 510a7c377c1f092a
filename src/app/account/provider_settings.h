#pragma once

#include <QString>
#include <QUrl>

namespace tolvera {

// Sign-in provider settings fixed per build (CMake cache values; empty = not configured).
struct GoogleSignInSettings {
    QString clientId;
    QUrl authorizationEndpoint;
    QUrl tokenEndpoint;

    [[nodiscard]] static GoogleSignInSettings fromBuild();
};

struct TelegramSignInSettings {
    QString loginUrl;

    [[nodiscard]] static TelegramSignInSettings fromBuild();
};

struct ProviderEndpoints {
    ProviderEndpoints() = delete;

    // Spaces and tabs off both ends; line breaks stay.
    [[nodiscard]] static QString trimmed(const QString& text);
    // A page the browser may open: https with a host.
    [[nodiscard]] static bool isSecurePage(const QUrl& url);
    // Where secrets may be posted: https with a host, or plain http to this machine's loopback.
    [[nodiscard]] static bool isSecretEndpoint(const QUrl& url);
};

} // namespace tolvera
