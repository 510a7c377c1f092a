#pragma once

#include "app/account/account_client.h"
#include "app/account/avatar_crop_state.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tolvera {

// The profile editor's rules: the 20-character name, the pending avatar (keep, remove or new),
// the picture pick and crop, and the save that closes the sheet on success.
class ProfileEditController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created with its client by the account card")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString shownAvatar READ shownAvatar NOTIFY changed)
    Q_PROPERTY(bool waiting READ waiting NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool cropping READ cropping NOTIFY changed)
    Q_PROPERTY(tolvera::AvatarCropState* cropState READ cropState NOTIFY changed)
    Q_PROPERTY(QImage cropImage READ cropSource NOTIFY changed)
    Q_PROPERTY(QString accountName READ accountName NOTIFY changed)
public:
    static constexpr int maxNameLength = 20;

    explicit ProfileEditController(AccountClient& client, QObject* parent = nullptr);
    ~ProfileEditController() override;

    [[nodiscard]] const QString& name() const { return m_name; }
    // Longer names are cut to their first 20 characters as the user sees them.
    void setName(const QString& name);
    // The avatar text the preview shows: the pending one, else the account's; empty for initials.
    [[nodiscard]] QString shownAvatar() const;
    [[nodiscard]] const std::optional<QString>& newAvatar() const { return m_newAvatar; }
    [[nodiscard]] bool waiting() const { return m_waiting; }
    [[nodiscard]] bool canSave() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool cropping() const { return !m_cropSource.isNull(); }
    [[nodiscard]] const QImage& cropSource() const { return m_cropSource; }
    // The signed-in account's display name, for the preview's initials.
    [[nodiscard]] QString accountName() const;

    // The sheet came on screen: the name field takes the account's name.
    Q_INVOKABLE void appeared();
    // The typed name outlives this editor under `form` until the editor's owner clears it.
    Q_INVOKABLE void keepDraft(const QString& form);
    // The chosen picture file's bytes; unreadable ones set the error, readable ones start the crop.
    void pickPicture(const QByteArray& bytes);
    // The same for a chosen file, read and decoded off the main thread; the latest pick wins.
    Q_INVOKABLE void pickFile(const QString& localPath);
    // The crop sheet's result: the cut picture, or none for a cancel.
    void applyCrop(const std::optional<QImage>& cut);
    Q_INVOKABLE void cancelCrop() { applyCrop(std::nullopt); }
    // The crop sheet's state while cropping, none otherwise.
    [[nodiscard]] AvatarCropState* cropState() const { return m_crop; }
    // The crop sheet's "Kesish": the square the frame shows.
    Q_INVOKABLE void cut();
    Q_INVOKABLE void removeAvatar();
    Q_INVOKABLE void save();

signals:
    void changed();
    void dismissRequested();

private:
    void clientChanged();
    void saveEnded();
    void setLocalError(std::optional<QString> error);
    void usePicture(const std::optional<QImage>& image);

    AccountClient& m_client;
    QString m_name;
    std::optional<QString> m_newAvatar;
    bool m_waiting = false;
    bool m_wasSaving = false;
    std::optional<QString> m_localError;
    QImage m_cropSource;
    QPointer<AvatarCropState> m_crop;
    int m_filePicks = 0; // only the latest chosen file is shown once decoded
    QString m_draftForm;
};

} // namespace tolvera
