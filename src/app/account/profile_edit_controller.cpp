/*
 * Holds the edits of the profile sheet until they are saved through the AccountClient. A picked
 * picture is decoded, becomes the crop source, and turns into the pending avatar once cut. save()
 * sends the edits and sets m_waiting; the client's stateChanged then leads through clientChanged()
 * to saveEnded(), which closes the sheet or leaves it open with the error. Property changes share
 * the one changed() signal.
 */
#include "app/account/profile_edit_controller.h"

#include "app/account/avatar_image.h"
#include "app/account/provider_settings.h"
#include "common/form_drafts.h"
#include "common/language.h"
#include "common/thread_handover.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>
#include <QTextBoundaryFinder>

namespace tolvera {

namespace {

// Counts characters as the user sees them, not UTF-16 units, so a flag emoji of four units counts
// as one and is never split. Text that runs out first comes back whole: "Ali" with a count of 20
// stays "Ali".
QString firstGraphemes(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

} // namespace

// m_wasSaving starts from the client's flag, so a save already running is not mistaken for one
// that has just begun.
ProfileEditController::ProfileEditController(AccountClient& client, QObject* parent)
    : QObject(parent), m_client(client), m_wasSaving(client.isSavingProfile())
{
    connect(&m_client, &AccountClient::stateChanged, this, &ProfileEditController::clientChanged);
}

void ProfileEditController::setName(const QString& name)
{
    const QString limited = firstGraphemes(name, maxNameLength);
    if (limited == m_name)
        return;
    m_name = limited;
    if (!m_draftForm.isEmpty())
        FormDrafts::set(m_draftForm, {{QStringLiteral("name"), m_name}});
    emit changed();
}

ProfileEditController::~ProfileEditController()
{
    if (!m_draftForm.isEmpty())
        FormDrafts::release(m_draftForm);
}

// Only the first non-empty form is taken. A stored name replaces the current one; without one, the
// current name starts the draft.
void ProfileEditController::keepDraft(const QString& form)
{
    if (!m_draftForm.isEmpty() || form.isEmpty())
        return;
    m_draftForm = form;
    const QVariantMap draft = FormDrafts::claim(form);
    if (draft.contains(QStringLiteral("name")))
        setName(draft.value(QStringLiteral("name")).toString());
    else
        FormDrafts::set(m_draftForm, {{QStringLiteral("name"), m_name}});
}

// m_newAvatar has three states: no value keeps the account's avatar, an empty string removes it,
// and other text is the new picture.
QString ProfileEditController::shownAvatar() const
{
    if (m_newAvatar)
        return *m_newAvatar;
    const auto account = m_client.account();
    return account ? account->avatar.value_or(QString()) : QString();
}

QString ProfileEditController::accountName() const
{
    const auto account = m_client.account();
    return account ? account->displayName : QString();
}

bool ProfileEditController::canSave() const
{
    return !m_waiting && !ProviderEndpoints::trimmed(m_name).isEmpty() && m_client.account().has_value();
}

QString ProfileEditController::errorText() const
{
    if (m_localError)
        return *m_localError;
    return m_client.profileError().value_or(QString());
}

// Overwrites the typed name, and its draft once keepDraft() has run; a restored draft survives
// only if keepDraft() comes after this.
void ProfileEditController::appeared()
{
    const auto account = m_client.account();
    setName(account ? account->displayName : QString());
}

void ProfileEditController::setLocalError(std::optional<QString> error)
{
    if (error == m_localError)
        return;
    m_localError = std::move(error);
    emit changed();
}

void ProfileEditController::pickPicture(const QByteArray& bytes)
{
    usePicture(AvatarImage::thumbnail(bytes));
}

void ProfileEditController::usePicture(const std::optional<QImage>& image)
{
    // A failed pick leaves a crop that is already open untouched.
    if (!image) {
        setLocalError(qtr("Rasmni o'qib bo'lmadi."));
        return;
    }
    setLocalError(std::nullopt);
    m_cropSource = *image;
    delete m_crop;
    m_crop = new AvatarCropState(m_cropSource.size(), 280, this);
    emit changed();
}

void ProfileEditController::pickFile(const QString& localPath)
{
    // A camera's photo takes longer than many frames to read and decode: that is done on a pool thread.
    const int pick = ++m_filePicks;
    QPointer<ProfileEditController> self(this);
    QThreadPool::globalInstance()->start(handedOver([self, pick, localPath] {
        // Anything past this size is no avatar picture worth reading.
        constexpr qint64 maxFileBytes = 64 * 1024 * 1024;
        // Stays empty when the file cannot be opened, is too large or does not decode, so each of
        // these ends in the same error in usePicture().
        std::optional<QImage> image;
        QFile file(localPath);
        if (file.open(QIODevice::ReadOnly) && file.size() <= maxFileBytes)
            image = AvatarImage::thumbnail(file.readAll());
        // Posted to the application object because the editor may be gone by now; self is tested
        // on the main thread, where the editor lives.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            handedOver([self, pick, image = std::move(image)] {
                // If a second file is chosen while the first is decoding, m_filePicks is 2 and the
                // result of pick 1 is dropped.
                if (self && pick == self->m_filePicks)
                    self->usePicture(image);
            }),
            Qt::QueuedConnection);
    }));
}

void ProfileEditController::cut()
{
    const QRect rect = m_crop ? m_crop->cropRect() : QRect();
    applyCrop(rect.isEmpty() ? std::nullopt : std::optional<QImage>(m_cropSource.copy(rect)));
}

// The crop closes on every path. A cancel or a failed encoding leaves the earlier pending avatar
// as it was.
void ProfileEditController::applyCrop(const std::optional<QImage>& cut)
{
    if (cut) {
        if (const auto text = AvatarImage::encode(*cut)) {
            m_newAvatar = *text;
            m_localError.reset();
        } else {
            m_localError = qtr("Rasmni o'qib bo'lmadi.");
        }
    }
    m_cropSource = QImage();
    if (m_crop)
        m_crop->deleteLater();
    m_crop = nullptr;
    emit changed();
}

void ProfileEditController::removeAvatar()
{
    m_newAvatar = QString();
    emit changed();
}

void ProfileEditController::save()
{
    const auto account = m_client.account();
    if (!account || !canSave())
        return;
    const QString trimmed = ProviderEndpoints::trimmed(m_name);
    // Set before the client is called, so a state change announced during the call already finds
    // the save waiting; it also makes canSave() refuse a second press.
    m_waiting = true;
    emit changed();
    // Both sides are composed first, so "é" typed as one code point equals "e" plus an accent, and
    // such a name is passed as unchanged.
    const bool unchanged = trimmed.normalized(QString::NormalizationForm_C)
                        == account->displayName.normalized(QString::NormalizationForm_C);
    m_client.updateProfile(unchanged ? std::nullopt : std::optional<QString>(trimmed), m_newAvatar);
}

void ProfileEditController::clientChanged()
{
    const bool saving = m_client.isSavingProfile();
    if (saving != m_wasSaving) {
        m_wasSaving = saving;
        // A refusal clears the saving flag before it sets its error, in the same turn: the outcome
        // is read once that turn is over, or a refused save would close the sheet and lose the edits.
        if (!saving)
            QMetaObject::invokeMethod(this, &ProfileEditController::saveEnded, Qt::QueuedConnection);
    }
    emit changed();
}

void ProfileEditController::saveEnded()
{
    // Ignores the end of a save this editor did not start, and waits on if another save has begun
    // since the call was queued.
    if (!m_waiting || m_client.isSavingProfile())
        return;
    m_waiting = false;
    emit changed();
    if (!m_client.profileError())
        emit dismissRequested();
}

} // namespace tolvera

#include "moc_profile_edit_controller.cpp"
