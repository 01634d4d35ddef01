// The GL-reset test aid (QZPORT_GLRESET, _POISON, _MID).
#pragma once

extern "C" {
// A new context on the window; with poison, filled with unrelated objects.
void SIM_GLRecreateForTest(int poison);
}

namespace simfe {
// At the frame's start (0) and before its events (1).
void SimGLResetTest(int mid);
void GLResetResetForTests();
}  // namespace simfe
