#include "protocol/client_message.h"

#include "protocol/wire_codec.h"

// Kept in its own source file: the codec of all 45 cases is the heaviest thing to compile here.
TOLVERA_WIRE_TYPE(tolvera::ClientMessage)

namespace tolvera {

ClientMessage::ClientMessage(const ClientMessage& other) = default;
ClientMessage::ClientMessage(ClientMessage&& other) noexcept = default;
ClientMessage& ClientMessage::operator=(const ClientMessage& other) = default;
ClientMessage& ClientMessage::operator=(ClientMessage&& other) noexcept = default;
ClientMessage::~ClientMessage() = default;

bool operator==(const ClientMessage& a, const ClientMessage& b)
{
    return a.value == b.value;
}

} // namespace tolvera
