#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

class LiveGameCardController;

// The live-game card's controller over the app's online client, for QML.
class LiveGameCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controllerObject CONSTANT)

public:
    explicit LiveGameCardModel(QObject* parent = nullptr);
    ~LiveGameCardModel() override;

    [[nodiscard]] QObject* controllerObject() const;

private:
    std::unique_ptr<LiveGameCardController> m_controller;
};

} // namespace tolvera
