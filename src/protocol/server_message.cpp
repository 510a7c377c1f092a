#include "protocol/server_message.h"

#include "protocol/wire_codec.h"

// Kept in its own source file: the codec of all 45 cases is the heaviest thing to compile here.
TOLVERA_WIRE_TYPE(tolvera::ServerMessage)

namespace tolvera {

ServerMessage::ServerMessage(const ServerMessage& other) = default;
ServerMessage::ServerMessage(ServerMessage&& other) noexcept = default;
ServerMessage& ServerMessage::operator=(const ServerMessage& other) = default;
ServerMessage& ServerMessage::operator=(ServerMessage&& other) noexcept = default;
ServerMessage::~ServerMessage() = default;

bool operator==(const ServerMessage& a, const ServerMessage& b)
{
    return a.value == b.value;
}

} // namespace tolvera
