#pragma once

#include <QObject>

#include <memory>
#include <mutex>

namespace tolvera {

class OpeningBook;

// Builds the shipped opening book on a worker thread, since reading and indexing the whole list
// takes several frames; screens show the book once ready() has come. The book lives while a
// screen holds it (6–7 MB), and is built again when one next asks.
class OpeningBookLoader final : public QObject {
    Q_OBJECT

public:
    // The one loader of the process; main thread only.
    static OpeningBookLoader& instance();

    // The book when one is held now; else null, and a build starts unless one is under way.
    // During ready() this hands out the book just built; one nobody takes then is freed.
    [[nodiscard]] std::shared_ptr<const OpeningBook> book();

signals:
    void ready();

private:
    OpeningBookLoader() = default;
    void announce();

    bool m_building = false;
    std::mutex m_builtMutex;
    std::shared_ptr<const OpeningBook> m_built;
};

} // namespace tolvera
