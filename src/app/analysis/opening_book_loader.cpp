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
            std::shared_ptr<const OpeningBook> built = OpeningBook::acquire();
            // The call holds the book until ready() has been heard, then lets go of it.
            QMetaObject::invokeMethod(
                this,
                [this, built = std::move(built)] {
                    m_building = false;
                    emit ready();
                },
                Qt::QueuedConnection);
        });
    }
    return nullptr;
}

} // namespace tolvera
