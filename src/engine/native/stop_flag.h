#pragma once

#include <atomic>

namespace tolvera {

// Shared between the engine, the stream's consumer and the search thread; set once, never reset.
class StopFlag {
public:
    void set() noexcept { m_value.store(true, std::memory_order_release); }
    [[nodiscard]] bool value() const noexcept { return m_value.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_value{false};
};

} // namespace tolvera
