#pragma once

#include "app/analysis/analysis_screen_controller.h"
#include "app/shell/app_shell.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The analysis section's screen as the shell builds it: the screen controller with the shell's
// initial text and failure, and its review hand-offs sent to AppShell.openReview.
class AnalysisScreenModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(tolvera::AppShell* shell READ shell WRITE setShell NOTIFY shellChanged REQUIRED)
    Q_PROPERTY(tolvera::AnalysisScreenController* screen READ screen CONSTANT)

public:
    explicit AnalysisScreenModel(QObject* parent = nullptr);
    ~AnalysisScreenModel() override;

    [[nodiscard]] AppShell* shell() const { return m_shell; }
    void setShell(AppShell* shell);
    [[nodiscard]] AnalysisScreenController* screen() const { return m_screen; }

    void classBegin() override {}
    // The shell's text and failure are taken once, when the screen is built.
    void componentComplete() override;

signals:
    void shellChanged();

private:
    QPointer<AppShell> m_shell;
    AnalysisScreenController* m_screen;
};

} // namespace tolvera
