// The host's own interface (menu bar, settings and tool windows, side panel,
// metrics and the performance log): what the frame, the launcher and the
// renderer bridges call. Everything runs on the thread of the host frame.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <string>

#include "base/qz_types.h"

namespace SIM::GUI {
// --- Start and frame -------------------------------------------------------
void Init(SDL_Window *window, SDL_GLContext context);
int InitialBarHeight();
// True when the interface used the event and the game must not see it.
bool ProcessEvent(const SDL_Event *event);
// Decides the bar for this frame; returns the pixels kept free at the top.
int BarBegin(int width, int height, const float *touch);
void NewFrame();
void Main();
void Render(bool draw);
void RenderAgain();
void ForgetGL();

// --- Queries ------------------------------------------------------------------
bool WantMouse();
bool WantKeyboard();
bool WantMouseAt(float x, float y);
bool IsGameLogicPaused();
float DisplayScale();
// The scale for a DPI value, as DisplayScale works it out (not touch mode).
float ScaleForDpi(float dpi);

// --- Bar and windows -----------------------------------------------------------
void Toggle();
void Enable();
void OpenSettingsNamed(const char *name);
void SetUiScale(int percent);
void DrawStatus(const char *text);
// The line of a game stopped for good, drawn over every frame from then on
// (set from any thread; null: none).
void SetHaltLine(const char *line);
const char *HaltLine();
void RectsString(char *buffer, size_t size);
void OpenFileDialog(std::function<void(const std::string &)> chosen);

// --- Labels --------------------------------------------------------------------
std::string KeyLabel(i32 key);
std::string JoyLabel(i32 code);

// --- Side panel and metrics ------------------------------------------------------
void DrawSide(float x, float y, float w, float h, unsigned held, int metrics, int controller);
void FrameRecord(u64 periodNs, u64 gameNs, u64 drawNs);

// --- Performance stages and log -------------------------------------------------
void PerfAdd(const char *name, int kind, double ms);
bool PerfWanted();
void PerfFrameEnd(double periodMs);
void PerfGpuNote(const char *text);
void PerfGlVersion(const char *text);
void PerfLogStart();
void PerfLogStartNamed(const char *path);
bool PerfLogBusy();
std::string PerfSettings();
int PerfExpBit(const char *name);
}  // namespace SIM::GUI

extern "C" {
// Opens settings window 0..3 (the launcher's menu).
void SIM_GuiOpenSettings(int slot);
// The launcher's drawing below the bar (null: none).
void SIM_GuiSetLauncher(void (*draw)(float barHeight));
// The diagnostic recorder's settings block.
void SIM_DiagSettings(char *buffer, int size);
}
