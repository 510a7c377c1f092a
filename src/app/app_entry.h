#pragma once

#include <functional>

class QQuickWindow;

namespace tolvera {

// Called once the window has drawn its first frame.
using AfterFirstFrame = std::function<void(QQuickWindow&)>;

// The whole application, from the command line to the end of its event loop. The shipping program
// passes nothing; a benchmark's own entry drives the window from afterFirstFrame.
int runApplication(int argc, char* argv[], const AfterFirstFrame& afterFirstFrame = {});

} // namespace tolvera
