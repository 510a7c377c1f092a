#pragma once

#include "engine/chess_engine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

namespace tolvera {

class UCIEngine;

// One server-side analysis: a stockfish process of its own for one request, whose "info" and
// "bestmove" lines are relayed as they come. It ends itself (deleteLater) once the engine has quit.
class ServerAnalysis : public QObject {
    Q_OBJECT
public:
    ServerAnalysis(QString requestID, const QString& enginePath, SearchRequest request, QObject* parent = nullptr);

    [[nodiscard]] const QString& requestID() const { return m_requestID; }
    [[nodiscard]] bool isStopped() const { return m_stopped; }
    void start();
    // No further lines; the engine is stopped and quits.
    void stop();

signals:
    void line(const QString& text);
    void failed(const QString& reason);
    void ended();

private:
    QCoro::Task<void> run();
    void relay(const QString& text);

    QString m_requestID;
    SearchRequest m_request;
    UCIEngine* m_engine = nullptr;
    bool m_searching = false;
    bool m_stopped = false;
};

} // namespace tolvera
