#pragma once

#include "app/engineservice/analysis_line.h"
#include "app/engineservice/bot_level.h"
#include "app/engineservice/web_engine_route.h"
#include "common/clock.h"
#include "core/game.h"
#include "engine/bot_player.h"
#include "engine/move_classifier.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tolvera {

class ReviewCache;
class ServerAnalysisSource;
class EngineReviewRun;

// What the engine status line shows.
class EngineStatus {
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(QString text MEMBER text) // the engine's name when ready, the reason when unavailable
public:
    enum class Kind { ready, unavailable, idle, starting };
    Q_ENUM(Kind)

    Kind kind = Kind::idle;
    QString text;

    bool operator==(const EngineStatus&) const = default;
};

// How engines are found and made. Tests substitute scripted engines.
class EngineCandidates {
public:
    virtual ~EngineCandidates() = default;
    [[nodiscard]] virtual std::optional<QString> locateExternal() const;
    [[nodiscard]] virtual std::unique_ptr<ChessEngine> makeExternal(const QString& path) const;
    [[nodiscard]] virtual std::unique_ptr<ChessEngine> makeNative() const;
    [[nodiscard]] virtual int activeProcessorCount() const;
};

// The one way to a chess engine: an analysis slot and a bot slot, each filled on first use with the
// best engine that starts (external UCI engine, WebAssembly engine, the server-first engine for
// analysis while an online client is set, the built-in engine last). Main thread only.
class EngineService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application owns the engine service")
    Q_PROPERTY(tolvera::EngineStatus status READ status NOTIFY statusChanged)
    // undefined while no review runs, else 0 ... 1
    Q_PROPERTY(QVariant reviewProgress READ reviewProgressValue NOTIFY reviewProgressChanged)
    Q_PROPERTY(QString analyzedFEN READ analyzedFEN NOTIFY analyzedFENChanged)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY isAnalyzingChanged)
public:
    enum class Slot { analysis, bot };

    explicit EngineService(QObject* parent = nullptr);
    EngineService(std::shared_ptr<EngineCandidates> candidates, ReviewCache& cache, Clock& clock,
                  QObject* parent = nullptr);
    ~EngineService() override;

    // Set by the application after creating the online client and the web route; neither is owned.
    void setServerEngineClient(ServerAnalysisSource* client) { m_serverClient = client; }
    void setWebRoute(WebEngineRoute* route) { m_webRoute = route; }
    // The user default "reviewMode" ("fast" when unset); tests replace it.
    void setReviewModeReader(std::function<QString()> reader) { m_reviewMode = std::move(reader); }

    [[nodiscard]] EngineStatus status() const { return m_status; }
    [[nodiscard]] std::optional<double> reviewProgress() const { return m_reviewProgress; }
    [[nodiscard]] QVariant reviewProgressValue() const;
    [[nodiscard]] const std::vector<AnalysisLine>& lines() const { return m_lines; }
    [[nodiscard]] QString analyzedFEN() const { return m_analyzedFEN.value_or(QString()); }
    [[nodiscard]] bool isAnalyzing() const { return m_isAnalyzing; }
    [[nodiscard]] ChessEngine* engineInSlot(Slot slot) const;
    // Where the external engine would start from; nothing when this machine has none.
    [[nodiscard]] std::optional<QString> externalEnginePath() const { return m_candidates->locateExternal(); }
    // The engine that plays when there is no external one, by name: the WebAssembly engine when it
    // is installed, else the built-in engine. Nothing is started or loaded to tell.
    [[nodiscard]] QString fallbackEngineName() const;

    // The slot's engine, made and started first when the slot is empty or its engine has ended.
    QCoro::Task<ChessEngine*> engine(Slot slot);
    // Empties the slot (a dead or stuck engine); the next ask makes a new one.
    void dropEngine(Slot slot);
    // The current position's best score, best move, second-best score and line; nothing when no
    // engine answers. Finished positions are answered without an engine.
    QCoro::Task<std::optional<PositionEvaluation>> evaluate(Game game, int depth);
    // The bot's move, never sooner than minimum after the engine was at hand.
    QCoro::Task<std::optional<Move>> botMove(Game game, BotStrength strength, Millis minimum);
    QCoro::Task<std::optional<Move>> botMove(Game game, BotLevel level, Millis minimum);
    // "MoveTimeCap" on the built-in and server-first engines; others are left alone.
    static QCoro::Task<void> setMoveTimeCap(ChessEngine* engine, int milliseconds);

    // Live analysis of the current position; lines are published at most every 150 ms.
    void analyze(Game game, int lineCount, int depth);
    Q_INVOKABLE void stopAnalysis();
    [[nodiscard]] std::optional<AnalysisLine> currentLine(const Position& position) const;

    // The game's review: from the cache, joined to a running review of the same game, or fresh.
    // force drops the cached and running review first. Nothing on any failure. An asker may give
    // its reviews up with leaveReviews; a null one never does.
    QCoro::Task<std::optional<GameReview>> review(Game game, int depth, std::optional<QString> mode = std::nullopt,
                                                  bool force = false, const QObject* asker = nullptr);
    // The asker no longer waits for its running reviews: each one stops once nobody else waits for it.
    void leaveReviews(const QObject* asker);
    // Stops every running review, whoever waits for it.
    Q_INVOKABLE void cancelReviews();
    [[nodiscard]] int reviewsInFlight() const { return int(m_inFlight.size()); }

    QCoro::Task<void> shutdownEngines();

    static constexpr const char* webEngineName = "Stockfish 19";
    static constexpr Millis analysisPublishInterval{150};
    static constexpr int threadsFor(int processors) { return processors < 4 ? 1 : processors / 2; }

signals:
    void statusChanged();
    void reviewProgressChanged();
    void linesChanged();
    void analyzedFENChanged();
    void isAnalyzingChanged();

private:
    ChessEngine*& slotRef(Slot slot) { return slot == Slot::analysis ? m_analysisEngine : m_botEngine; }
    QCoro::Task<ChessEngine*> makeCandidate(Slot slot);
    QCoro::Task<bool> prepareExternal(ChessEngine* engine, Slot slot);
    QCoro::Task<void> discard(ChessEngine* engine);
    void setStatus(EngineStatus status);
    void setReviewProgress(std::optional<double> progress);
    void setLines(std::vector<AnalysisLine> lines);
    void setAnalyzedFEN(std::optional<QString> fen);
    void setAnalyzing(bool analyzing);

    QCoro::Task<void> runAnalysis(quint64 generation, Game game, int lineCount, int depth);
    QCoro::Task<void> runReview(std::shared_ptr<EngineReviewRun> run, Game game, int depth, std::optional<QString> mode);
    struct WebReviewAnswer {
        std::optional<GameReview> review;
        bool unsupported = false;
    };
    QCoro::Task<WebReviewAnswer> runWebReview(Game game, std::optional<std::vector<PositionEvaluation>> cached,
                                              std::optional<QString> meta, QString mode,
                                              std::shared_ptr<EngineReviewRun> run);
    QCoro::Task<std::optional<std::vector<PositionEvaluation>>> reviewPositions(Game game, int depth,
                                                                                std::shared_ptr<EngineReviewRun> run);
    QCoro::Task<std::vector<ChessEngine*>> extraReviewEngines(ChessEngine* engine);
    QCoro::Task<bool> startExtra(ChessEngine* engine, bool oneThread);
    void finishReview(const std::shared_ptr<EngineReviewRun>& run, std::optional<GameReview> review);

    std::shared_ptr<EngineCandidates> m_candidates;
    ReviewCache* m_cache;
    Clock* m_clock;
    ServerAnalysisSource* m_serverClient = nullptr;
    WebEngineRoute* m_webRoute = nullptr;
    std::function<QString()> m_reviewMode;

    EngineStatus m_status;
    std::vector<AnalysisLine> m_lines;
    std::optional<QString> m_analyzedFEN;
    bool m_isAnalyzing = false;
    ChessEngine* m_analysisEngine = nullptr;
    ChessEngine* m_botEngine = nullptr;
    quint64 m_analysisGeneration = 0;
    QHash<QString, std::shared_ptr<EngineReviewRun>> m_inFlight;
    std::optional<double> m_reviewProgress;
};

} // namespace tolvera
