#pragma once

#include "app/engineservice/server_analysis_source.h"
#include "engine/chess_engine.h"

#include <QPointer>

#include <memory>

namespace tolvera {

class NativeEngine;

// Searches on the game server through the online client; no options, no start.
class RemoteEngine final : public ChessEngine {
    Q_OBJECT
public:
    RemoteEngine(QString name, ServerAnalysisSource& source, QObject* parent = nullptr);
    ~RemoteEngine() override;

    // The server knows only a depth or a move time.
    [[nodiscard]] static EngineRequestLimit requestLimit(const SearchLimit& limit);

    [[nodiscard]] QString name() const override { return m_name; }
    QCoro::Task<void> start() override;
    QCoro::Task<void> setOption(QString name, QString value) override;
    // Throws EngineError::terminated when the server engine cannot be used now.
    QCoro::Task<EngineUpdateStreamPtr> search(SearchRequest request) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> shutdown() override;

private:
    struct Run;
    static QCoro::Task<void> pump(std::shared_ptr<Run> run);
    void cancelCurrent();

    QString m_name;
    ServerAnalysisSource* m_source;
    std::shared_ptr<Run> m_current;
};

// The analysis engine while an online client is set: the server answers when it can, the built-in
// engine otherwise, also when the server's answer breaks off before its best move.
class RemoteFirstEngine final : public ChessEngine {
    Q_OBJECT
public:
    explicit RemoteFirstEngine(ServerAnalysisSource& source, QObject* parent = nullptr);
    ~RemoteFirstEngine() override;

    [[nodiscard]] QString name() const override { return m_name; }
    QCoro::Task<void> start() override;
    // Reaches the built-in engine only.
    QCoro::Task<void> setOption(QString name, QString value) override;
    QCoro::Task<EngineUpdateStreamPtr> search(SearchRequest request) override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> shutdown() override;

    [[nodiscard]] NativeEngine& local() { return *m_local; }

private:
    struct Run;
    QCoro::Task<void> feed(std::shared_ptr<Run> run, SearchRequest request);

    QString m_name;
    ServerAnalysisSource* m_source;
    RemoteEngine* m_remote;
    NativeEngine* m_local;
    std::shared_ptr<Run> m_current;
};

} // namespace tolvera
