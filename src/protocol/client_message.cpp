#include "protocol/client_message.h"

#include "protocol/wire_codec.h"

// Kept in its own source file: the codec of all 45 cases is the heaviest thing to compile here.
TOLVERA_WIRE_TYPE(tolvera::ClientMessage)
