/*
 * Keeps what three stores report about failed writes, damaged files and unreadable files, and
 * turns it into localised lines when asked. A report changes the map under the mutex, leaves the
 * locked block and then announces the change through changed(), which brings the signal to this
 * object's thread. No text is kept: text() and settingsText() build it again from the map at each
 * call.
 */
#include "common/storage_notice.h"

#include "common/language.h"
#include "common/thread_handover.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QMetaObject>
#include <QStringList>

namespace tolvera {

StorageNotice::StorageNotice()
{
    // Made on first use, maybe by a worker thread; the view reads it on the main thread.
    if (auto* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

StorageNotice& StorageNotice::shared()
{
    // The pointer is never deleted, so a report made late in shutdown still finds the object.
    static auto* notice = new StorageNotice;
    return *notice;
}

StorageNotice* StorageNotice::create(QQmlEngine*, QJSEngine*)
{
    // Without C++ ownership the QML engine would delete the shared object along with itself, while
    // other code may still report to it.
    QJSEngine::setObjectOwnership(&shared(), QJSEngine::CppOwnership);
    return &shared();
}

void StorageNotice::saved(Store store, bool ok)
{
    {
        QMutexLocker lock(&m_mutex);
        State& state = m_states[store];
        // Returns when nothing changes, so repeated outcomes send no signal. A good write with
        // unsaved already false still goes on if unreadable is set, as it has that flag to clear.
        if (state.unsaved == !ok && !(ok && state.unreadable))
            return;
        state.unsaved = !ok;
        if (ok)
            state.unreadable = false;
    }
    changed();
}

void StorageNotice::damaged(Store store, const QString& asidePath)
{
    {
        QMutexLocker lock(&m_mutex);
        State& state = m_states[store];
        // A later good write leaves this flag alone; reset() is what clears it.
        state.damaged = true;
        state.aside = asidePath;
    }
    changed();
}

void StorageNotice::unreadable(Store store)
{
    {
        QMutexLocker lock(&m_mutex);
        State& state = m_states[store];
        if (state.unreadable)
            return;
        state.unreadable = true;
    }
    changed();
}

void StorageNotice::reset()
{
    {
        QMutexLocker lock(&m_mutex);
        m_states.clear();
    }
    changed();
}

void StorageNotice::changed()
{
    // Runs at once on the object's own thread and is queued from any other. The mutex must be free
    // here, since a slot that reads text() locks it again and QMutex is not recursive.
    QMetaObject::invokeMethod(this, handedOver([this] { emit textChanged(); }));
}

QString StorageNotice::text() const
{
    return lines(std::nullopt);
}

QString StorageNotice::settingsText() const
{
    return lines(Store::settings);
}

QString StorageNotice::lines(std::optional<Store> only) const
{
    QMutexLocker lock(&m_mutex);
    QStringList lines;
    // The map is ordered by enum value, so the lines come out as settings, reviews, progress,
    // whatever order the reports had.
    for (const auto& [store, state] : m_states) {
        if (only && store != *only)
            continue;
        if (store == Store::progress) {
            // Its record lives in the settings, whose failures the settings lines tell.
            if (state.damaged)
                lines.append(qtr("O'quv natijalari buzilgan edi: ular boshidan boshlandi, eski yozuv sozlamalarda {0} nomi bilan saqlab qo'yildi.",
                                 state.aside));
            continue;
        }
        const bool settings = store == Store::settings;
        if (state.unreadable && !settings)
            lines.append(qtr("Tahlillar faylini o'qib bo'lmadi: u o'zgartirilmaydi, yangi tahlillar ilova yopilguncha saqlanadi."));
        if (state.damaged && !state.aside.isEmpty())
            lines.append(settings ? qtr("Sozlamalar fayli buzilgan edi: nusxasi {0} sifatida saqlab qo'yildi, o'qib bo'lmagan sozlamalar boshlang'ich holatga qaytdi.",
                                        state.aside)
                                  : qtr("Tahlillar fayli buzilgan edi: nusxasi {0} sifatida saqlab qo'yildi.",
                                        state.aside));
        else if (state.damaged)
            lines.append(settings ? qtr("Sozlamalar faylini o'qib bo'lmadi va uning nusxasini saqlab bo'lmadi.")
                                  : qtr("Tahlillar faylini o'qib bo'lmadi va uning nusxasini saqlab bo'lmadi."));
        if (state.unsaved)
            lines.append(settings ? qtr("Sozlamalar va o'quv natijalari diskka yozilmadi: disk to'lgan yoki papkaga yozib bo'lmaydi. Ular ilova yopilguncha amal qiladi.")
                                  : qtr("Tahlillar diskka yozilmadi: disk to'lgan yoki papkaga yozib bo'lmaydi. Ular ilova yopilguncha saqlanadi."));
    }
    return lines.join(u'\n');
}

} // namespace tolvera

#include "moc_storage_notice.cpp"
