#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace tolvera {

enum class SignInProvider { google, telegram };

// Why a provider sign-in ended without credentials. The detail is shown untranslated inside the
// localised sentence; a cancelled attempt shows nothing.
struct SignInFailure {
    enum class Kind { failed, notConfigured, cancelled };

    Kind kind = Kind::failed;
    QString detail;

    static SignInFailure failed(const QString& detail) { return {Kind::failed, detail}; }
    static SignInFailure notConfigured() { return {Kind::notConfigured, {}}; }
    static SignInFailure cancelled() { return {Kind::cancelled, {}}; }

    bool operator==(const SignInFailure&) const = default;

    // The localised text for the error line, none for a cancel.
    [[nodiscard]] std::optional<QString> description(SignInProvider provider) const;
};

} // namespace tolvera

Q_DECLARE_METATYPE(tolvera::SignInFailure)
