// Dear ImGui's SDL2 and OpenGL 3 back ends, compiled from the sources the
// system's package ships, and one addition that needs the OpenGL back end's
// private data.
#include QZ_IMGUI_IMPL_SDL
#include QZ_IMGUI_IMPL_OPENGL3

#include "frontend/imgui_backends.h"

// After a lost context: the old names mean nothing in the new one, and
// deleting them would reach the dead context. Only forget them; the next
// NewFrame makes the program, buffers and font texture again.
void ImGui_ImplOpenGL3_ForgetDeviceObjects() {
  ImGui_ImplOpenGL3_Data *bd = ImGui_ImplOpenGL3_GetBackendData();
  if (!bd) return;
  bd->VboHandle = bd->ElementsHandle = 0;
  // The new buffers have no storage yet: their sizes are unknown too.
  bd->VertexBufferSize = bd->IndexBufferSize = 0;
  bd->ShaderHandle = 0;
  bd->FontTexture = 0;
  ImGui::GetIO().Fonts->SetTexID(0);
}
