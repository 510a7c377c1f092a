#pragma once

#include "app/analysis/analysis_screen_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

// The analysis section's screen: the screen controller with the text and failure the section opens
// with, and its review hand-offs sent on as reviewRequested. The controller belongs to the section's
// visit, not to the view: a view rebuilt for the other layout or another language in the same
// engine takes the same controller back (boards, loaded game, explorer line, editor text). It goes
// one turn of the event loop after the last view of it.
class AnalysisScreenModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Taken once, when the section's screen is first built.
    Q_PROPERTY(QString initialText MEMBER m_initialText)
    Q_PROPERTY(QString initialFailure MEMBER m_initialFailure)
    Q_PROPERTY(tolvera::AnalysisScreenController* screen READ screen CONSTANT)

public:
    struct Session;

    explicit AnalysisScreenModel(QObject* parent = nullptr);
    ~AnalysisScreenModel() override;

    [[nodiscard]] AnalysisScreenController* screen() const;

    // The engine that builds the view is known here: a view of a window closed meanwhile (another
    // engine) never takes its session over.
    void classBegin() override;
    void componentComplete() override;

    // The view appeared or went; the screen hears of its going only when no view came back within
    // the same turn of the event loop.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();

signals:
    void reviewRequested(const QVariant& request);

private:
    std::shared_ptr<Session> m_session;
    QString m_initialText;
    QString m_initialFailure;
    bool m_showing = false;
};

} // namespace tolvera
