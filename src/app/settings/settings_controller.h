#pragma once

#include "board/board_model.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tolvera {

class EngineService;
class Settings;

// The settings screen's choices, each stored the moment it is made, its preview board and the
// credits of what we ship.
class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString boardTheme READ boardTheme WRITE setBoardTheme NOTIFY changed)
    Q_PROPERTY(QString pieceTheme READ pieceTheme WRITE setPieceTheme NOTIFY changed)
    Q_PROPERTY(bool soundsEnabled READ soundsEnabled WRITE setSoundsEnabled NOTIFY changed)
    Q_PROPERTY(bool premoveEnabled READ premoveEnabled WRITE setPremoveEnabled NOTIFY changed)
    Q_PROPERTY(bool showsLegalMoves READ showsLegalMoves WRITE setShowsLegalMoves NOTIFY changed)
    Q_PROPERTY(QStringList pieceSetIds READ pieceSetIds CONSTANT)
    Q_PROPERTY(BoardModel* previewModel READ previewModel CONSTANT)
    // The engine service whose engine the credit names; set by the page that shows the credit.
    Q_PROPERTY(tolvera::EngineService* engineService READ engineService WRITE setEngineService NOTIFY engineCreditChanged)
    Q_PROPERTY(QString engineCredit READ engineCredit NOTIFY engineCreditChanged)
    Q_PROPERTY(QString puzzleCredit READ puzzleCredit CONSTANT)
    Q_PROPERTY(QString artworkCredit READ artworkCredit CONSTANT)
    Q_PROPERTY(QString engineSourceUrl READ engineSourceUrl CONSTANT)

public:
    static const QString soundsEnabledKey;
    static const QString engineSourceUrlKey;

    explicit SettingsController(QObject* parent = nullptr);
    SettingsController(std::unique_ptr<Settings> settings, QObject* parent = nullptr);
    ~SettingsController() override;

    [[nodiscard]] QString boardTheme() const;
    void setBoardTheme(const QString& id);
    [[nodiscard]] QString pieceTheme() const;
    void setPieceTheme(const QString& id);
    [[nodiscard]] bool soundsEnabled() const;
    void setSoundsEnabled(bool enabled);
    [[nodiscard]] bool premoveEnabled() const;
    void setPremoveEnabled(bool enabled);
    [[nodiscard]] bool showsLegalMoves() const;
    void setShowsLegalMoves(bool shows);
    [[nodiscard]] QStringList pieceSetIds() const;
    [[nodiscard]] BoardModel* previewModel() const { return m_preview; }

    [[nodiscard]] EngineService* engineService() const { return m_engineService; }
    void setEngineService(EngineService* service);
    // The engine that plays: the running one by its name; before one runs, the external engine by
    // the name it gives itself, or without one the engine the service falls back to.
    [[nodiscard]] QString engineCredit();
    [[nodiscard]] QString puzzleCredit() const;
    [[nodiscard]] QString artworkCredit() const;
    [[nodiscard]] QString engineSourceUrl() const;

    Q_INVOKABLE QString pieceSetName(const QString& id) const;
    // The set's credit line, or "Original to'plam" when it has none.
    Q_INVOKABLE QString pieceSetCredit(const QString& id) const;
    Q_INVOKABLE QString boardThemeName(const QString& id) const;

signals:
    void changed();
    void engineCreditChanged();

private:
    void askEngineName();

    std::unique_ptr<Settings> m_settings;
    BoardModel* m_preview = nullptr;
    QPointer<QProcess> m_engineProbe;
    QPointer<EngineService> m_engineService;
    QString m_engineName;
    bool m_engineAsked = false;
};

} // namespace tolvera
