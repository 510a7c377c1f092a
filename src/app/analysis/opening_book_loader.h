#pragma once

#include <QObject>

#include <atomic>

namespace tolvera {

class OpeningBook;

// Builds the shipped opening book on a worker thread, since reading and indexing the whole list
// takes several frames; screens show the book once ready() has come.
class OpeningBookLoader final : public QObject {
    Q_OBJECT

public:
    // The one loader of the process; main thread only.
    static OpeningBookLoader& instance();

    // The shipped book, or null until it is built. Starts the build on first call.
    [[nodiscard]] const OpeningBook* book();

signals:
    void ready();

private:
    OpeningBookLoader() = default;

    std::atomic<const OpeningBook*> m_book{nullptr};
    bool m_started = false;
};

} // namespace tolvera
