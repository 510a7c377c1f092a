#pragma once

#include "app/review/engine_review_source.h"
#include "app/review/game_review_controller.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

// Builds the review screen's controller for the shell's review request over the engine service.
// The controller belongs to the request, not to the view: a view rebuilt for the other layout or
// another language takes the same controller back, so the shown move, the practice and the running
// review stay as they were. It goes one turn of the event loop after the last view of it.
class ReviewScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant request READ request WRITE setRequest NOTIFY controllerChanged)
    Q_PROPERTY(tolvera::GameReviewController* controller READ controller NOTIFY controllerChanged)

public:
    struct Session;

    explicit ReviewScreenModel(QObject* parent = nullptr);
    ~ReviewScreenModel() override;

    [[nodiscard]] QVariant request() const { return m_request; }
    void setRequest(const QVariant& request);
    [[nodiscard]] GameReviewController* controller() const;

signals:
    void controllerChanged();

private:
    QVariant m_request;
    std::shared_ptr<Session> m_session;
};

struct GameReviewControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::GameReviewController)
    QML_NAMED_ELEMENT(GameReviewController)
    QML_UNCREATABLE("The review screen model makes it")
};

} // namespace tolvera
