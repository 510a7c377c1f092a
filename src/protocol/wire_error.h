#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>
#include <utility>
#include <variant>

namespace tolvera {

// Why a frame could not be read or a value could not be written. The coding path names the keys
// (and list positions) from the message object down to the value that failed.
class WireError : public std::exception
{
public:
    enum class Kind {
        invalidJson,   // the bytes are not one JSON text
        frameTooLarge, // more than Wire::maxFrameBytes
        typeMismatch,  // a value of the wrong JSON kind, or the one-key rule broken
        keyNotFound,   // a required key is missing
        valueNotFound, // a required value is null
        dataCorrupted, // a number out of range or with a fraction, a text naming no case
        invalidValue,  // writing: a number that JSON cannot hold (NaN, infinity)
    };

    WireError(Kind kind, QString description, QString offendingText = {}, QStringList codingPath = {});

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    [[nodiscard]] const QString& description() const noexcept { return m_description; }
    [[nodiscard]] const QString& offendingText() const noexcept { return m_offendingText; }
    [[nodiscard]] const QStringList& codingPath() const noexcept { return m_codingPath; }
    // The path joined with ".", list positions as "[i]".
    [[nodiscard]] QString pathText() const;
    [[nodiscard]] const char* what() const noexcept override;

private:
    Kind m_kind;
    QString m_description;
    QString m_offendingText;
    QStringList m_codingPath;
    std::string m_what;
};

// The outcome of reading or writing: a value, or the error that stopped it.
template <class T>
class WireResult
{
public:
    WireResult(T value) : m_state(std::move(value)) {}
    WireResult(WireError error) : m_state(std::move(error)) {}

    [[nodiscard]] bool ok() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }
    [[nodiscard]] const T& value() const& { return std::get<0>(m_state); }
    [[nodiscard]] T&& value() && { return std::get<0>(std::move(m_state)); }
    [[nodiscard]] const WireError& error() const& { return std::get<1>(m_state); }

private:
    std::variant<T, WireError> m_state;
};

} // namespace tolvera
