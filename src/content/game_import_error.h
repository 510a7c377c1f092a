#pragma once

#include <QString>

#include <stdexcept>

namespace tolvera {

// Every way an import can fail; description() is the text the analysis screen shows unchanged.
class GameImportError : public std::runtime_error {
public:
    enum class Kind {
        unsupportedVariant,
        network,
        invalidPGN,
        empty,
        unrecognizedLink,
        dailyGameUnsupported,
        notFound,
        unavailable,
        invalidMoves,
        noMoves,
    };

    // detail: the variant, the network message or the PGN message.
    explicit GameImportError(Kind kind, QString detail = {});

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const QString& detail() const { return m_detail; }
    [[nodiscard]] QString description() const;

    bool operator==(const GameImportError& other) const
    {
        return m_kind == other.m_kind && m_detail == other.m_detail;
    }

private:
    Kind m_kind;
    QString m_detail;
};

} // namespace tolvera
