#include "app/analysis/opening_book_loader.h"

#include "engine/opening_book.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace tolvera {

OpeningBookLoader& OpeningBookLoader::instance()
{
    static OpeningBookLoader loader;
    return loader;
}

const OpeningBook* OpeningBookLoader::book()
{
    if (const OpeningBook* built = m_book.load())
        return built;
    if (!m_started) {
        m_started = true;
        QThreadPool::globalInstance()->start([this] {
            // shared() is a function-local static: a caller on another thread simply waits for it.
            const OpeningBook* built = &OpeningBook::shared();
            QMetaObject::invokeMethod(
                this,
                [this, built] {
                    m_book.store(built);
                    emit ready();
                },
                Qt::QueuedConnection);
        });
    }
    return nullptr;
}

} // namespace tolvera
