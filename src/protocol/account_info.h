/*
 * Describes sign-in credentials, analysis limits and the signed-in account as plain structs, each
 * with a static table that ties wire keys to members. AuthRequest and EngineRequestLimit hold one
 * alternative of a variant: a case struct converts into the wrapper, and its wireName tells the
 * alternatives apart. AccountInfo is flat instead, and uses optionals to keep an absent value
 * distinct from an empty one. Its small queries answer from those fields alone.
 */
#pragma once

#include "protocol/league_info.h"
#include "protocol/rating_info.h"
#include "protocol/wire_fields.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

namespace tolvera {

// Coarser than the AuthRequest cases: registering and logging in by email share one method here,
// and Resume has no counterpart.
enum class AuthMethod { apple, google, telegram, email, guest };

// The unnamed parameter only selects the overload by enum type; its value is ignored.
constexpr std::array<std::string_view, 5> wireNames(AuthMethod)
{
    // Texts follow enumerator order, so an insertion or reordering must be made in both lists.
    return {"apple", "google", "telegram", "email", "guest"};
}

// Who set the account's country.
enum class CountrySource { ipAddress, player };

// The array size is written by hand. Raising it without adding the text still compiles and leaves
// an empty view at the end.
constexpr std::array<std::string_view, 2> wireNames(CountrySource)
{
    return {"ipAddress", "player"};
}

// apns comes first and therefore has value 0, which is what RegisterPush's `platform{}` starts
// with.
enum class PushPlatform { apns, apnsSandbox, web, fcm };

constexpr std::array<std::string_view, 4> wireNames(PushPlatform)
{
    return {"apns", "apnsSandbox", "web", "fcm"};
}

// The credentials a sign-in sends.
struct AuthRequest
{
    struct Apple
    {
        static constexpr std::string_view wireName = "apple";
        QString identityToken;
        // The key is a separate string, so renaming the member leaves the wire key unchanged,
        // while editing the string changes the protocol.
        static constexpr auto wireFields() { return std::tuple{wireField("identityToken", &Apple::identityToken)}; }
    };
    struct Google
    {
        static constexpr std::string_view wireName = "google";
        QString idToken;
        static constexpr auto wireFields() { return std::tuple{wireField("idToken", &Google::idToken)}; }
    };
    struct Telegram
    {
        static constexpr std::string_view wireName = "telegram";
        QMap<QString, QString> fields;
        static constexpr auto wireFields() { return std::tuple{wireField("fields", &Telegram::fields)}; }
    };
    // Differs from EmailLogin by its wire name and the optional username; the two stay separate
    // types so that the variant can tell a new account from an existing one.
    struct EmailRegister
    {
        static constexpr std::string_view wireName = "emailRegister";
        QString email;
        QString password;
        std::optional<QString> username;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("email", &EmailRegister::email),
                              wireField("password", &EmailRegister::password),
                              wireField("username", &EmailRegister::username)};
        }
    };
    struct EmailLogin
    {
        static constexpr std::string_view wireName = "emailLogin";
        QString email;
        QString password;
        static constexpr auto wireFields()
        {
            return std::tuple{wireField("email", &EmailLogin::email), wireField("password", &EmailLogin::password)};
        }
    };
    struct Guest
    {
        static constexpr std::string_view wireName = "guest";
        QString deviceID;
        static constexpr auto wireFields() { return std::tuple{wireField("deviceID", &Guest::deviceID)}; }
    };
    struct Resume
    {
        static constexpr std::string_view wireName = "resume";
        QString signInToken;
        static constexpr auto wireFields() { return std::tuple{wireField("signInToken", &Resume::signInToken)}; }
    };

    using Value = std::variant<Apple, Google, Telegram, EmailRegister, EmailLogin, Guest, Resume>;
    static constexpr std::string_view wireTypeName = "AuthRequest";

    Value value;

    // Yields the Apple case with an empty token, because index 0 is Apple. Reordering the variant
    // would change this default.
    AuthRequest();
    // Not explicit, so a case can be passed where a request is expected. The reference and const
    // are stripped to name the alternative: a `const Guest&` selects Guest and is copied, while a
    // temporary Guest is moved in.
    template <WireCaseOf<Value> Case>
    AuthRequest(Case&& c) : value(std::in_place_type<std::remove_cvref_t<Case>>, std::forward<Case>(c))
    {
    }
};

// Out of line: inside the class the cases are not yet complete enough to default-construct.
inline AuthRequest::AuthRequest() : value(std::in_place_index<0>, Apple{})
{
}

// How long a server-side analysis may search. `depth` is the protocol's only unlabelled value ("_0").
struct EngineRequestLimit
{
    struct Depth
    {
        static constexpr std::string_view wireName = "depth";
        qint64 plies = 0;
        // Binds the key "_0" to the readable member name; the two are meant to differ.
        static constexpr auto wireFields() { return std::tuple{wireField("_0", &Depth::plies)}; }
    };
    struct Movetime
    {
        static constexpr std::string_view wireName = "movetime";
        qint64 milliseconds = 0;
        static constexpr auto wireFields() { return std::tuple{wireField("milliseconds", &Movetime::milliseconds)}; }
    };

    using Value = std::variant<Depth, Movetime>;
    static constexpr std::string_view wireTypeName = "EngineRequestLimit";

    Value value;

    // Starts as Depth with 0 plies, so a caller has to assign a real limit before sending.
    EngineRequestLimit();
    template <WireCaseOf<Value> Case>
    EngineRequestLimit(Case&& c) : value(std::in_place_type<std::remove_cvref_t<Case>>, std::forward<Case>(c))
    {
    }
};

// Out of line: inside the class the cases are not yet complete enough to default-construct.
inline EngineRequestLimit::EngineRequestLimit() : value(std::in_place_index<0>, Depth{})
{
}

// The signed-in account as the server describes it.
struct AccountInfo
{
    QString userID;
    QString displayName;
    // With this default, an account that has not been filled in counts as a guest, and both
    // needs...() queries return false.
    AuthMethod method = AuthMethod::guest;
    std::optional<QString> email;
    std::optional<QString> country;
    // Optional independently of country, so the type also allows a country whose source is
    // unknown.
    std::optional<CountrySource> countrySource;
    // AuthRequest::Resume carries its token under the same key.
    QString signInToken;
    std::optional<QMap<QString, RatingInfo>> ratings; // keyed by category raw text; other keys kept
    std::optional<QString> username;
    std::optional<QString> avatar; // base64 image data
    std::optional<LeagueInfo> league;
    std::optional<bool> isAdmin; // absent and false both mean an ordinary player

    // The stored record of that category, else the starting record.
    [[nodiscard]] RatingInfo rating(RatingCategory category) const;
    // Tests presence, not content: an email account with an empty country string returns false,
    // one with no country returns true, and a guest returns false either way.
    [[nodiscard]] bool needsCountry() const { return !country && method != AuthMethod::guest; }
    [[nodiscard]] bool needsUsername() const { return !username && method != AuthMethod::guest; }

    static constexpr auto wireFields()
    {
        using A = AccountInfo;
        // A new member needs an entry here as well as its declaration; the table is written by
        // hand and is not derived from the struct.
        return std::tuple{wireField("userID", &A::userID),
                          wireField("displayName", &A::displayName),
                          wireField("method", &A::method),
                          wireField("email", &A::email),
                          wireField("country", &A::country),
                          wireField("countrySource", &A::countrySource),
                          wireField("signInToken", &A::signInToken),
                          wireField("ratings", &A::ratings),
                          wireField("username", &A::username),
                          wireField("avatar", &A::avatar),
                          wireField("league", &A::league),
                          wireField("isAdmin", &A::isAdmin)};
    }
};

} // namespace tolvera
