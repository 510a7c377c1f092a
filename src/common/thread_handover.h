#pragma once

#include <type_traits>
#include <utility>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TOLVERA_THREAD_SANITIZER
#endif
#elif defined(__SANITIZE_THREAD__)
#define TOLVERA_THREAD_SANITIZER
#endif

#ifdef TOLVERA_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace tolvera {

// Qt hands work to another thread under its own locks: a pool's queue, a thread's posted events.
// Qt is not built for ThreadSanitizer, which therefore sees no order between what one thread wrote
// before the hand-over and what the other reads after it. These two say it, in sanitizer builds
// only: everything the sending thread did before handOverAt(token) comes before what the receiving
// thread does after takeOverAt(token).
inline void handOverAt([[maybe_unused]] const void* token)
{
#ifdef TOLVERA_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void takeOverAt([[maybe_unused]] const void* token)
{
#ifdef TOLVERA_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// A task that Qt runs on another thread (QThreadPool::start, a queued QMetaObject::invokeMethod).
// Qt moves it once more into the object that carries it over; the task is handed over at the
// address it lands on and taken over there before it runs or goes. Having run, it is handed over
// again: a queued call's functor may be destroyed by the sending thread, which holds a reference
// to it until its post returns.
template <class Task>
class HandedOver {
public:
    explicit HandedOver(Task task) : m_task(std::move(task)) { handOverAt(this); }
    HandedOver(const HandedOver& other) requires std::is_copy_constructible_v<Task>
        : m_task(other.m_task)
    {
        handOverAt(this);
    }
    HandedOver(HandedOver&& other) noexcept(std::is_nothrow_move_constructible_v<Task>)
        : m_task(std::move(other.m_task))
    {
        handOverAt(this);
    }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    ~HandedOver() { takeOverAt(this); }

    decltype(auto) operator()()
    {
        takeOverAt(this);
        const HandBack handBack{this};
        return m_task();
    }

private:
    struct HandBack {
        const void* token;
        ~HandBack() { handOverAt(token); }
    };

    Task m_task;
};

template <class Task>
HandedOver<std::decay_t<Task>> handedOver(Task&& task)
{
    return HandedOver<std::decay_t<Task>>(std::forward<Task>(task));
}

} // namespace tolvera
