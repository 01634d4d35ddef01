// The interface's SDL2 and OpenGL 3 back ends (the system's Dear ImGui).
#pragma once
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

// Forgets the GL objects of a lost context without deleting them.
void ImGui_ImplOpenGL3_ForgetDeviceObjects();
