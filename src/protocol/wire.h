#pragma once

#include "protocol/wire_error.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace tolvera {

// Writes any wire type to the JSON text of one frame and reads it back. Reading is strict and never
// throws: a frame that breaks a rule gives a WireError, never a partial value.
struct Wire
{
    Wire() = delete;

    // The connection refuses larger frames; so does reading.
    static constexpr qsizetype maxFrameBytes = 16 * 1024 * 1024;

    // Compact UTF-8 JSON text, or none when the value cannot be written (a NaN or infinite number).
    template <class T>
    [[nodiscard]] static std::optional<QByteArray> encode(const T& value);
    template <class T>
    [[nodiscard]] static WireResult<QByteArray> write(const T& value);

    template <class T>
    [[nodiscard]] static std::optional<T> decode(QByteArrayView bytes);
    template <class T>
    [[nodiscard]] static WireResult<T> read(QByteArrayView bytes);
};

} // namespace tolvera
