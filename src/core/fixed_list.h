#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace tolvera {

// A list of at most N trivially copyable values kept inline, never on the heap. Storage past
// size() is left uninitialised so that a large capacity costs nothing per use.
template <class T, std::size_t N>
class FixedList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    FixedList() = default;
    FixedList(const FixedList& other) : m_size(other.m_size) { copyFrom(other); }
    FixedList& operator=(const FixedList& other)
    {
        if (this != &other) {
            m_size = other.m_size;
            copyFrom(other);
        }
        return *this;
    }

    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    // Keeps the first count values; never grows the list.
    void truncate(std::size_t count)
    {
        if (count < m_size)
            m_size = count;
    }

    // Capacity is an upper bound of what any caller can produce; an extra value is dropped, never written past the end.
    void push_back(const T& value)
    {
        if (m_size < N)
            ::new (static_cast<void*>(m_storage + m_size++ * sizeof(T))) T(value);
    }
    void pop_back()
    {
        if (m_size > 0)
            --m_size;
    }

    T* data() { return std::launder(reinterpret_cast<T*>(m_storage)); }
    const T* data() const { return std::launder(reinterpret_cast<const T*>(m_storage)); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[m_size - 1]; }
    const T& back() const { return data()[m_size - 1]; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }

    bool contains(const T& value) const
    {
        for (const T& v : *this)
            if (v == value)
                return true;
        return false;
    }

    friend bool operator==(const FixedList& a, const FixedList& b)
    {
        if (a.m_size != b.m_size)
            return false;
        for (std::size_t i = 0; i < a.m_size; ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }

private:
    void copyFrom(const FixedList& other)
    {
        if (m_size > 0)
            std::memcpy(m_storage, other.m_storage, m_size * sizeof(T));
    }

    std::size_t m_size = 0;
    alignas(T) unsigned char m_storage[N * sizeof(T)];
};

} // namespace tolvera
