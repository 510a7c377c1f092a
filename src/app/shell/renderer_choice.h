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

// What the application decides before its application object exists: the renderer (software when
// prefersSoftwareRenderer says so) and, under OpenGL, context sharing, which the web engine (loaded
// on demand for the WebAssembly engine) needs: without it, it crashes in a real window. Under the
// software renderer the web route shares contexts itself when it loads the web engine, so that a
// start that never needs it loads no OpenGL driver. True when Qt Quick draws in software.
bool prepareGraphics(const RendererFacts& facts = rendererFacts());

} // namespace tolvera
