// Unattended test steps from QZPORT_LAUNCHER_TEST (first run) or
// QZPORT_LAUNCHER_AGAIN (later runs): one step per loop turn, each logged.
#include <SDL.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/port_run.h"
#include "launcher_ui.h"
#include "frontend/sim_frontend.h"
#include "frontend/sim_gui.h"


namespace lui {

namespace {
// Plays a script against the running launcher. StartSteps cuts the text into sSteps and sets the
// first due time; TestStep, called once per loop turn, takes the step at sStep when sDue has come
// and moves both on. Steps act by calling the launcher's functions or by setting its shared
// variables, such as sSelected, sDropped and sTestAlert, for the following frames to pick up.
std::vector<std::string> sSteps;
size_t sStep;
Uint32 sDue;

void Unknown(const std::string &step) { std::fprintf(stderr, "launchertest: unknown step '%s'\n", step.c_str()); }
}  // namespace

void StartSteps(const char *script, unsigned due) {
  sSteps.clear();
  sStep = 0;
  sDue = due;
  if (!script) return;
  std::string s = script;
  size_t at = 0;
  // Empty pieces are dropped: "size=800x600;;wait=2" gives two steps. The last piece sets at to
  // size + 1, which ends the loop.
  while (at <= s.size()) {
    size_t end = s.find(';', at);
    if (end == std::string::npos) end = s.size();
    if (end > at) sSteps.push_back(s.substr(at, end - at));
    at = end + 1;
  }
}

void TestStep() {
  const Uint32 now = SDL_GetTicks();
  // The signed difference keeps the comparison right when the millisecond counter wraps round.
  if (sStep >= sSteps.size() || (Sint32)(now - sDue) < 0) return;
  const std::string step = sSteps[sStep];
  const size_t eq = step.find('=');
  // Splits at the first '=', so a value may contain more of them; without one the whole step is
  // the key.
  const std::string key = step.substr(0, eq), value = eq == std::string::npos ? "" : step.substr(eq + 1);
  Game *sel = Selected();
  // Returns before sStep moves, so the same step is tried again each turn until the work and the
  // downloads are over.
  if (key == "idle" && (BusyRunning() || AnyFetching())) return;
  sStep++;
  // One second is the default gap; it is set ahead of the step so that "wait" can replace it.
  sDue = now + 1000;
  std::fprintf(stderr, "launchertest: %s\n", step.c_str());
  const float s = S();
  const bool needsGame = key == "importsave" || key == "exportsave" || key == "artwork" || key == "noartwork" ||
                         key == "cover" || key == "restore" || key == "remove" || key == "backups" || key == "play";
  // The branches for these keys use sel without a test of their own.
  if (needsGame && !sel) {
    Unknown(step);
    return;
  }
  // The waiting was done above; the empty branch keeps "idle" from being reported as unknown.
  if (key == "idle") {
  } else if (key == "layout") {
    sLayout = value == "tabs" ? 1 : 0;
    LC_SetLayout(sLayout);
  } else if (key == "game") {
    const int count = (int)sGames.size();
    if (value == "+1" && count) {
      sSelected = (sSelected + 1) % count;
    } else {
      sSelected = std::atoi(value.c_str());
      // "next" is the game after the last one played, wrapping round: with three games and the
      // last at index 2 it gives 0. If that game isn't listed the first is chosen, and other text
      // goes through atoi.
      if (value == "next") {
        sSelected = 0;
        const LC_Game *last = LC_LastGame();
        for (int i = 0; i < count; i++)
          if (sGames[(size_t)i].row == last) sSelected = (i + 1) % count;
      }
    }
  } else if (key == "size") {
    int w = 0, h = 0;
    if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2) SDL_SetWindowSize(Window(), w, h);
  } else if (key == "fullscreen") {
    SDL_SetWindowFullscreen(Window(), value == "1" ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (key == "wait") {
    // Fractions count: "wait=2.5" makes the next step due in 2500 ms.
    sDue = now + (Uint32)(std::atof(value.c_str()) * 1000);
  } else if (key == "shot") {
    int w = 0, h = 0;
    if (Window()) SDL_GetWindowSize(Window(), &w, &h);
    std::string name = value;
    // Later runs add their number, so their shots don't take the names of the first run's.
    if (sTimes >= 2) name += "-" + std::to_string(sTimes);
    std::fprintf(stderr, "launchertest: shot %s/%s.png (window %dx%d)\n", PORT_LauncherRoot(), name.c_str(), w, h);
    SIM_ShotRequest(name.c_str());
  } else if (key == "drop") {
    sDropped = value;
  } else if (key == "importrom") {
    ImportRom(value);
  } else if (key == "importsave") {
    ImportSave(*sel, value);
  } else if (key == "exportsave") {
    ExportSave(*sel, value);
  } else if (key == "artwork") {
    SetArtwork(*sel, value);
  } else if (key == "noartwork") {
    RemoveArtwork(*sel);
  } else if (key == "cover") {
    FetchCover(sel->row, true);
  } else if (key == "covers") {
    LC_SetCoverDownloads(value != "off");
    Reload();
  } else if (key == "skipmenu") {
    LC_SetSkipMenu(value != "off");
  } else if (key == "restore") {
    ListBackups(sel->row);
    // A negative number turns into a huge size_t and fails the range test below.
    const size_t n = (size_t)std::atoi(value.c_str());
    if (n < sBackups.size()) Restore(sel->row, sBackups[n]);
  } else if (key == "remove") {
    Remove(*sel);
  } else if (key == "backups") {
    if (value == "close") sBackupsOpen = false;
    else OpenBackups(*sel);
  } else if (key == "menu") {
    sMenuFor = sel ? sel->row : nullptr;
    const ImVec2 vs = ImGui::GetMainViewport()->Size, mid(vs.x / 2, vs.y / 2);
    if (value == "global") OpenMenu(MenuGlobal, ImVec2(vs.x - 24 * s, 84 * s), ImVec2(1, 0));
    else if (value == "close") sCloseMenus = true;
    else if (value == "save") OpenMenu(MenuSave, mid, ImVec2(0.5f, 0.5f));
    else if (value == "more") OpenMenu(MenuMore, mid, ImVec2(0.5f, 0.5f));
    else OpenMenu(MenuGame, mid, ImVec2(0.5f, 0.5f));
  } else if (key == "settings") {
    SIM_GuiOpenSettings(std::atoi(value.c_str()));
  } else if (key == "start") {
    LC_SetStartMode(value == "launcher" ? 1 : 0);
  } else if (key == "alert") {
    // An answer is stored only while a question is open, so it can't be left over for a later one.
    if (!sAsks.empty()) sTestAlert = value == "ok" ? 1 : 0;
    else std::fprintf(stderr, "launchertest: alert: no question is open\n");
  } else if (key == "play") {
    Play(*sel);
  } else if (key == "quit") {
    std::fprintf(stderr, "launchertest: quit\n");
    // _Exit doesn't flush stdio or run exit handlers, so the log is written out by hand; the
    // launcher's own closing steps are skipped too.
    std::fflush(stderr);
    std::fflush(stdout);
    _Exit(0);
  } else {
    Unknown(step);
  }
}

}  // namespace lui
