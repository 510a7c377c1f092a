#pragma once

namespace tolvera {

// Makes Qt Quick's accessible elements say what Qt 6.4 leaves out: a disabled item reads as
// disabled (Qt reports every item as enabled, so a dimmed button sounded pressable). Installed
// once per process, before any element is made.
void installAccessibleStates();

} // namespace tolvera
