#pragma once

#include <QString>

namespace tolvera {

// Proof-key values of an authorization-code sign-in (RFC 7636).
struct Pkce {
    Pkce() = delete;

    static constexpr QStringView alphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    static constexpr int verifierLength = 64;
    static constexpr int stateLength = 24;

    // Characters drawn uniformly from the alphabet with the system's secure random source.
    [[nodiscard]] static QString randomString(int length);
    // base64url without padding of SHA-256 over the verifier (the S256 method).
    [[nodiscard]] static QString codeChallenge(const QString& verifier);
};

} // namespace tolvera
