#pragma once

#include <QString>

namespace tolvera {

// What decides the Qt Quick renderer at start-up.
struct RendererFacts {
    QString quickBackend;        // QT_QUICK_BACKEND, as the user set it
    bool forcedSoftwareGL = false; // LIBGL_ALWAYS_SOFTWARE is set
    bool hasRenderNode = false;  // a GPU render node under /dev/dri
};

// True when Qt Quick should draw with its software renderer: when OpenGL could only be a software
// rasteriser (no GPU render node, or software GL forced). There it starts in about a third of the
// time and memory; a backend the user chose stands.
[[nodiscard]] bool prefersSoftwareRenderer(const RendererFacts& facts);

// The facts of this machine and process.
[[nodiscard]] RendererFacts rendererFacts();

// Picks the software renderer when prefersSoftwareRenderer says so (call before the first window);
// true when Qt Quick will draw in software, by this choice or the user's.
bool chooseRenderer();

} // namespace tolvera
