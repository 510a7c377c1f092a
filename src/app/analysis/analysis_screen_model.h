#pragma once

#include "app/analysis/analysis_screen_controller.h"
#include "app/shell/app_shell.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

// The analysis section's screen as the shell builds it: the screen controller with the shell's
// initial text and failure, and its review hand-offs sent to AppShell.openReview. The controller
// belongs to the section's visit, not to the view: a view rebuilt for the other layout or another
// language takes the same controller back (boards, loaded game, explorer line, editor text). It goes
// one turn of the event loop after the last view of it.
class AnalysisScreenModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(tolvera::AppShell* shell READ shell WRITE setShell NOTIFY shellChanged REQUIRED)
    Q_PROPERTY(tolvera::AnalysisScreenController* screen READ screen CONSTANT)

public:
    struct Session;

    explicit AnalysisScreenModel(QObject* parent = nullptr);
    ~AnalysisScreenModel() override;

    [[nodiscard]] AppShell* shell() const { return m_shell; }
    void setShell(AppShell* shell);
    [[nodiscard]] AnalysisScreenController* screen() const;

    void classBegin() override {}
    // The shell's text and failure are taken once, when the screen is first built.
    void componentComplete() override;

    // The view appeared or went; the screen hears of its going only when no view came back within
    // the same turn of the event loop.
    Q_INVOKABLE void shown();
    Q_INVOKABLE void hidden();

signals:
    void shellChanged();

private:
    QPointer<AppShell> m_shell;
    std::shared_ptr<Session> m_session;
    bool m_showing = false;
};

} // namespace tolvera
