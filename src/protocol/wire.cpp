/*
 * Takes frame bytes to a QJsonValue and back, and builds the errors the codec raises on the way.
 * Reading goes in stages: parse refuses an oversized frame before looking at its bytes, StrictJson
 * then walks the text, and only after that does Qt's parser build the document. serialize goes the
 * other way, and both wrap a bare value in an array for Qt's document class. The throw functions
 * copy the chain of Path nodes into strings first, because those nodes live on the stack that the
 * exception unwinds.
 */
#include "protocol/wire.h"

#include "protocol/account_info.h"
#include "protocol/friend_info.h"
#include "protocol/game_snapshot.h"
#include "protocol/league_info.h"
#include "protocol/rating_info.h"
#include "protocol/wire_codec.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <string_view>
#include <vector>

namespace tolvera::wire_detail {

namespace {

// A plain range test depends on no locale and takes negative char values, which std::isdigit does
// not.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Plain standard JSON, checked in one pass without recursion: the parser underneath also takes
// ".5", "1.", unknown escapes and raw control characters in strings, which no peer should send.
class StrictJson
{
public:
    explicit StrictJson(QByteArrayView text) : m_text(text) {}

    // Runs a small state machine, with m_open standing in for the call stack. For {"a":[1]} it
    // pushes '{', reads the key and colon, pushes '[', reads 1, pops at ']' and again at '}', then
    // finds the stack empty at the end of the text and returns true. Empty text fails in scalar().
    bool check()
    {
        enum class Next { value, key, afterValue };
        Next next = Next::value;
        for (;;) {
            skipSpace();
            if (next == Next::key) {
                if (!string())
                    return false;
                skipSpace();
                if (!take(':'))
                    return false;
                next = Next::value;
            } else if (next == Next::value) {
                if (take('{')) {
                    // An empty object has to be closed here, since the key state insists on a
                    // string. That same state follows a comma, so {"a":1,} is refused; [1,] fails
                    // likewise because ']' starts no value.
                    skipSpace();
                    if (take('}')) {
                        next = Next::afterValue;
                    } else {
                        m_open.push_back('{');
                        next = Next::key;
                    }
                } else if (take('[')) {
                    skipSpace();
                    if (take(']')) {
                        next = Next::afterValue;
                    } else {
                        m_open.push_back('[');
                        next = Next::value;
                    }
                } else if (!scalar()) {
                    return false;
                } else {
                    next = Next::afterValue;
                }
            } else {
                // With nothing open, the top-level value is complete and only the whitespace
                // already skipped may follow it, so "1 2" is refused.
                if (m_open.empty())
                    return m_at == m_text.size();
                // The closing bracket must match the innermost open one, so [1} fails. After a pop
                // the state stays afterValue, because the closed container is itself a finished
                // value of its parent.
                if (take(','))
                    next = m_open.back() == '{' ? Next::key : Next::value;
                else if (take(m_open.back() == '{' ? '}' : ']'))
                    m_open.pop_back();
                else
                    return false;
            }
        }
    }

private:
    [[nodiscard]] bool more() const { return m_at < m_text.size(); }
    // Must be called only after more() returned true, as it does no bounds check.
    [[nodiscard]] char peek() const { return m_text[m_at]; }

    // Moves on only when the character matches, so callers can try alternatives one after another
    // from the same position.
    bool take(char c)
    {
        if (!more() || peek() != c)
            return false;
        ++m_at;
        return true;
    }

    void skipSpace()
    {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    bool scalar()
    {
        if (!more())
            return false;
        switch (peek()) {
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            return number();
        }
    }

    // The length is compared first so that the view never reaches past the end of the text. What
    // follows the word is left to check(): "truex" stops at the x and is refused there.
    bool word(std::string_view w)
    {
        if (m_text.sliced(m_at).size() < qsizetype(w.size()) ||
            QByteArrayView(m_text.data() + m_at, qsizetype(w.size())) != QByteArrayView(w.data(), qsizetype(w.size())))
            return false;
        m_at += qsizetype(w.size());
        return true;
    }

    bool digits()
    {
        if (!more() || !isDigit(peek()))
            return false;
        while (more() && isDigit(peek()))
            ++m_at;
        return true;
    }

    // Follows the JSON grammar in order: sign, whole part, fraction, exponent. "-0.5e+3" passes;
    // "01" is refused for its leading zero, ".5" for having no whole part and "1." for having no
    // digit after the point.
    bool number()
    {
        take('-');
        if (take('0')) {
            if (more() && isDigit(peek()))
                return false;
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits())
            return false;
        if (take('e') || take('E')) {
            // The minus is tried only when there was no plus, so one sign at most is taken and
            // "1e+-2" fails for want of a digit.
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }

    // Byte-level only; the parser checks that the bytes are UTF-8.
    bool string()
    {
        if (!take('"'))
            return false;
        while (more()) {
            // Where char is signed, the bytes of a multi-byte UTF-8 character are negative.
            // Without the cast they would fall below 0x20 and be refused as control characters.
            const auto c = static_cast<unsigned char>(peek());
            ++m_at;
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c != '\\')
                continue;
            if (!more())
                return false;
            const char escape = peek();
            ++m_at;
            if (escape == 'u') {
                for (int k = 0; k < 4; ++k) {
                    if (!more() || !isHex(peek()))
                        return false;
                    ++m_at;
                }
            } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
    // Opening brackets of the containers not yet closed, innermost last. Deep nesting grows this
    // vector and not the call stack.
    std::vector<char> m_open;
};


// Walks from the failing value up to the root and prepends, so the list reads from the root down:
// key "games", element 2, key "id" gives "games", "[2]", "id". The root node has no key and no
// index and adds nothing. A map key is recognised by its pointer, so even an empty one gets its
// place in the list.
QStringList pathList(const Path& at)
{
    QStringList parts;
    for (const Path* p = &at; p; p = p->parent) {
        if (p->mapKey)
            parts.prepend(*p->mapKey);
        else if (p->index >= 0)
            parts.prepend(u'[' + QString::number(p->index) + u']');
        else if (!p->key.empty())
            parts.prepend(latin1(p->key));
    }
    return parts;
}

QString kindName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a truth value");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

// Null gets a kind of its own, so a caller can tell an absent value from one of the wrong type.
// Where a string is expected, null gives valueNotFound and 5 gives typeMismatch with "found a
// number".
void throwMismatch(const char* expected, const QJsonValue& found, const Path& at)
{
    if (found.isNull())
        throw WireError(WireError::Kind::valueNotFound,
                        QStringLiteral("Expected %1 but found null instead.").arg(QLatin1StringView(expected)), {},
                        pathList(at));
    throw WireError(WireError::Kind::typeMismatch,
                    QStringLiteral("Expected %1 but found %2 instead.").arg(QLatin1StringView(expected), kindName(found)),
                    {}, pathList(at));
}

void throwNotFinite(double value, const Path& at)
{
    const QString text = QString::number(value);
    throw WireError(WireError::Kind::invalidValue, QStringLiteral("The number %1 cannot be written as JSON.").arg(text),
                    text, pathList(at));
}

void throwInvalidInteger(const QJsonValue& found, const Path& at)
{
    // 17 significant digits identify a double exactly. The default of six would show 1234567.5 as
    // 1.23457e+06 and hide the fraction that caused the error.
    const QString text = QString::number(found.toDouble(), 'g', 17);
    throw WireError(WireError::Kind::dataCorrupted,
                    QStringLiteral("Parsed JSON number <%1> does not fit in a whole 64-bit number.").arg(text), text,
                    pathList(at));
}

void throwUnknownText(const QString& text, const Path& at)
{
    // Bounds the error text, since the string comes from the frame and can be nearly as long as
    // the frame itself.
    const QString shown = text.left(200);
    throw WireError(WireError::Kind::dataCorrupted,
                    QStringLiteral("\"%1\" names no case of the enumeration.").arg(shown), shown, pathList(at));
}

// The path names the object that lacks the key, not the key itself, which is found in the
// description and in offendingText.
void throwKeyNotFound(std::string_view key, const Path& at)
{
    const QString name = latin1(key);
    throw WireError(WireError::Kind::keyNotFound, QStringLiteral("No value associated with key \"%1\".").arg(name),
                    name, pathList(at));
}

void throwKeyCount(const Path& at)
{
    throw WireError(WireError::Kind::typeMismatch, QStringLiteral("Invalid number of keys found, expected one."), {},
                    pathList(at));
}

QByteArray serialize(const QJsonValue& json)
{
    if (json.isObject())
        return QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact);
    if (json.isArray())
        return QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact);
    // A bare value: write it inside an array and take the brackets off.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    // For the string ab the wrapped text ["ab"] has 6 bytes, and 4 bytes from position 1 leave
    // "ab" with its quotes.
    return wrapped.sliced(1, wrapped.size() - 2);
}

// Throws WireError on failure, so it has to run inside a try such as the one in Wire::read. A
// frame of exactly maxFrameBytes is still accepted.
QJsonValue parse(QByteArrayView bytes)
{
    if (bytes.size() > Wire::maxFrameBytes)
        throw WireError(WireError::Kind::frameTooLarge,
                        QStringLiteral("The frame of %1 bytes is larger than %2 bytes.")
                            .arg(bytes.size())
                            .arg(Wire::maxFrameBytes));

    if (!StrictJson(bytes).check())
        throw WireError(WireError::Kind::invalidJson, QStringLiteral("The given data was not valid JSON."));

    // After the strict check the text is not empty and only JSON whitespace can surround the
    // value, so the first byte left decides whether it is a container.
    const QByteArrayView text = bytes.trimmed();
    const bool container = !text.isEmpty() && (text.front() == '{' || text.front() == '[');
    QJsonParseError error{};
    QJsonDocument document;
    if (container) {
        // Borrows the caller's bytes without copying a frame that may be 16 MB, so they must stay
        // alive during the call.
        document = QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &error);
    } else {
        // The parser takes only objects and arrays at the top; a bare value is read inside an array.
        QByteArray wrapped;
        wrapped.reserve(text.size() + 2);
        wrapped.append('[').append(text).append(']');
        document = QJsonDocument::fromJson(wrapped, &error);
    }
    // Text that passed StrictJson can still fail here, for instance on bytes that are not UTF-8 or
    // on nesting deeper than Qt's parser allows.
    if (error.error != QJsonParseError::NoError || document.isNull())
        throw WireError(WireError::Kind::invalidJson,
                        QStringLiteral("The given data was not valid JSON (%1 at offset %2).")
                            .arg(error.errorString())
                            .arg(error.offset));
    if (document.isObject())
        return document.object();
    const QJsonArray array = document.array();
    // An array the sender wrote is returned whole, while the array added around a bare value is
    // taken off again: [1] stays an array and 1 becomes a number.
    if (container)
        return array;
    if (array.size() != 1)
        throw WireError(WireError::Kind::invalidJson, QStringLiteral("The given data was not valid JSON."));
    return array.at(0);
}

} // namespace tolvera::wire_detail

// The messages are instantiated beside their own types; the value types here.
TOLVERA_WIRE_TYPE(tolvera::TimeSetting)
TOLVERA_WIRE_TYPE(tolvera::Side)
TOLVERA_WIRE_TYPE(tolvera::ColorPreference)
TOLVERA_WIRE_TYPE(tolvera::ClockState)
TOLVERA_WIRE_TYPE(tolvera::EndReason)
TOLVERA_WIRE_TYPE(tolvera::GameSnapshot)
TOLVERA_WIRE_TYPE(tolvera::LeagueTier)
TOLVERA_WIRE_TYPE(tolvera::LeagueOpponent)
TOLVERA_WIRE_TYPE(tolvera::LeagueInfo)
TOLVERA_WIRE_TYPE(tolvera::LeagueSkip)
TOLVERA_WIRE_TYPE(tolvera::LeagueKing)
TOLVERA_WIRE_TYPE(tolvera::LeagueEntry)
TOLVERA_WIRE_TYPE(tolvera::LeagueRules)
TOLVERA_WIRE_TYPE(tolvera::RatingCategory)
TOLVERA_WIRE_TYPE(tolvera::RatingInfo)
TOLVERA_WIRE_TYPE(tolvera::AuthRequest)
TOLVERA_WIRE_TYPE(tolvera::AuthMethod)
TOLVERA_WIRE_TYPE(tolvera::CountrySource)
TOLVERA_WIRE_TYPE(tolvera::AccountInfo)
TOLVERA_WIRE_TYPE(tolvera::EngineRequestLimit)
TOLVERA_WIRE_TYPE(tolvera::PushPlatform)
TOLVERA_WIRE_TYPE(tolvera::FriendInfo)
TOLVERA_WIRE_TYPE(tolvera::FriendsSnapshot)
TOLVERA_WIRE_TYPE(tolvera::FriendRelation)
TOLVERA_WIRE_TYPE(tolvera::BlockedPlayer)
TOLVERA_WIRE_TYPE(tolvera::ReportReason)
TOLVERA_WIRE_TYPE(tolvera::FeedbackMessage)
TOLVERA_WIRE_TYPE(tolvera::FeedbackThread)
