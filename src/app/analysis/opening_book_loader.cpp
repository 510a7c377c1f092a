#include "app/analysis/opening_book_loader.h"

#include "engine/opening_book.h"

#include <QThreadPool>

namespace tolvera {

OpeningBookLoader& OpeningBookLoader::instance()
{
    static OpeningBookLoader loader;
    return loader;
}

std::shared_ptr<const OpeningBook> OpeningBookLoader::book()
{
    if (auto held = OpeningBook::held())
        return held;
    if (!m_building) {
        m_building = true;
        QThreadPool::globalInstance()->start([this] {
            // Handed over through a member, not captured in the queued call: that call can be
            // destroyed on this worker after the main thread has run it, and with it the book.
            std::shared_ptr<const OpeningBook> built = OpeningBook::acquire();
            {
                const std::lock_guard lock(m_builtMutex);
                m_built = std::move(built);
            }
            QMetaObject::invokeMethod(this, &OpeningBookLoader::announce, Qt::QueuedConnection);
        });
    }
    return nullptr;
}

void OpeningBookLoader::announce()
{
    // Held until ready() has been heard, then let go of.
    std::shared_ptr<const OpeningBook> built;
    {
        const std::lock_guard lock(m_builtMutex);
        built = std::move(m_built);
    }
    m_building = false;
    emit ready();
}

} // namespace tolvera

#include "moc_opening_book_loader.cpp"
