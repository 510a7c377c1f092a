#pragma once

#include "content/game_importer.h"
#include "core/game.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <optional>

namespace tolvera {

// What the analysis screen hands over when the user asks for the engine review: the game, its PGN
// and how the review should present it. The app shell turns it into its review request.
struct ReviewHandOff {
    Q_GADGET
    Q_PROPERTY(QString pgn READ pgnText CONSTANT)
    Q_PROPERTY(QString caption READ captionText CONSTANT)
    Q_PROPERTY(QString whiteName READ whiteName CONSTANT)
    Q_PROPERTY(QString blackName READ blackName CONSTANT)
    Q_PROPERTY(int plyCount READ plyCount CONSTANT)
    Q_PROPERTY(bool isImported READ isImported CONSTANT)

public:
    // played: a line of the opening explorer; imported: a game from outside or a line played on the
    // analysis board (the replay-mistakes practice then takes both sides' moves).
    enum class Origin { played, imported };

    Game game;
    // The game as PGN with its players, ratings, event and date as tags.
    QString pgn;
    PlayerInfo white;
    PlayerInfo black;
    PieceColor userColor = PieceColor::white;
    Origin origin = Origin::imported;
    // Subtitle of the review; none shows none.
    std::optional<QString> caption;
    // The imported game itself, when the hand-off comes from one.
    std::optional<ImportedGame> imported;

    // An imported game: its players as imported, caption the source label and the date, " · "-joined.
    [[nodiscard]] static ReviewHandOff fromImported(const ImportedGame& game, const ImportServers& servers);
    // A line played on a board: players "Oq" and "Qora" in the current language, White's view.
    [[nodiscard]] static ReviewHandOff boardLine(const Game& game, Origin origin, const QString& caption);

    [[nodiscard]] QString pgnText() const { return pgn; }
    [[nodiscard]] QString captionText() const { return caption.value_or(QString()); }
    [[nodiscard]] QString whiteName() const { return white.name; }
    [[nodiscard]] QString blackName() const { return black.name; }
    [[nodiscard]] int plyCount() const { return int(game.moves().size()); }
    [[nodiscard]] bool isImported() const { return origin == Origin::imported; }
};

} // namespace tolvera

Q_DECLARE_METATYPE(tolvera::ReviewHandOff)
