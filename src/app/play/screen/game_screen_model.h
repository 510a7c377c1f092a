#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

class EngineServiceGameSource;
class HistoryGameRecorder;
class LocalGameController;

// The game screen's C++ side: builds the local game's controller from the shell's game map and the
// app's long-lived services, and turns the controller's callbacks into the shell's maps. The
// controller reaches QML as a plain object: its header cannot share a unit with the shell's.
class GameScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap setup READ setup WRITE setSetup NOTIFY controllerChanged)
    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY controllerChanged)
    // How far the engine service's running review is, 0 to 1; -1 when none runs.
    Q_PROPERTY(double reviewProgress READ reviewProgress NOTIFY reviewProgressChanged)

public:
    explicit GameScreenModel(QObject* parent = nullptr);
    ~GameScreenModel() override;

    [[nodiscard]] QVariantMap setup() const { return m_setup; }
    void setSetup(const QVariantMap& setup);
    [[nodiscard]] LocalGameController* controller() const;
    [[nodiscard]] QObject* controllerObject() const;
    [[nodiscard]] double reviewProgress() const;

signals:
    void controllerChanged();
    void reviewProgressChanged();
    void exitRequested();
    void rematchRequested(const QVariantMap& setup);
    // A ReviewRequest of the finished game.
    void reviewRequested(const QVariant& request);

private:
    void dropController();

    QVariantMap m_setup;
    std::unique_ptr<EngineServiceGameSource> m_engine;
    std::unique_ptr<HistoryGameRecorder> m_recorder;
    QPointer<QObject> m_controller;
};

} // namespace tolvera
