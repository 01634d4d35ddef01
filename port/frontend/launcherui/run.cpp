// The launcher's run loop, its list of games, the texts made from a save,
// playing a game and the fonts.
#include <SDL.h>
#include <imgui.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/port_run.h"
#include "launcher_ui.h"
#include "launcherui/services.h"
#include "frontend/sim_frontend.h"
#include "frontend/sim_gui.h"
#include "frontend/imgui_backends.h"
#include "base/options.h"

namespace lui {

// Runs the launcher until a game is entered. PORT_RunLauncher fills sGames through Reload,
// registers Draw with the GUI, and loops over test steps, frames, background results and texture
// deletion. Reload rebuilds the list from nothing, so a Game pointer or reference must not be kept
// across it; the LC_Game row is the lasting key, which Find turns back into a Game. Play enters a
// game at once or extracts its ROM first, and a successful Enter sets sDone, which ends the loop.
std::vector<Game> sGames;
// sSelected may be out of range, so read it through Selected(). sLayout is 1 for tabs and 0 for
// the library; sTimes counts the launcher's runs in this process.
int sSelected, sLayout, sTimes;
bool sDone;
ImFont *sFont, *sBold;
float sK = 1;
std::string sDropped;

namespace {
// The file count of the last extraction, written by the busy worker before
// it reports that it finished.
int sFiles;

std::string Dir(const LC_Game *row) {
  char b[2200];
  LC_GameDir(row, b, sizeof b);
  return b;
}
}  // namespace

std::string GameDir(const LC_Game *row) { return Dir(row); }
std::string RomPath(const LC_Game *row) { return Dir(row) + "/" + row->folder + ".vhx"; }
std::string ArtworkPath(const LC_Game *row) { return Dir(row) + "/artwork.jpg"; }
std::string CoverPath(const LC_Game *row) { return Dir(row) + "/cover.jpg"; }

// Has to run before LoadCover, whose backdrop depends on g.dark.
void Theme(Game &g) {
  g.accent = Hex(g.row->color[0]);
  g.base = Hex(g.row->color[1]);
  g.glow = Hex(g.row->color[2]);
  g.dark = g.row->dark != 0;
}

namespace {
void FreeAll(Game &g) {
  // Pointers are used so that FreeTex empties the game's own fields. A new texture field belongs
  // here and in the lost-context reset in PORT_RunLauncher.
  for (Tex *t : {&g.icon, &g.artwork, &g.gradient, &g.cover, &g.backdrop}) FreeTex(*t);
}
}  // namespace

void ReleaseAll() {
  for (Game &g : sGames) FreeAll(g);
  sGames.clear();
}

void Reload() {
  // Remembers the row, not the index, because the rebuilt list may have other games or another
  // order. An index out of range falls back to the last game.
  const LC_Game *keep = sSelected >= 0 && sSelected < (int)sGames.size() ? sGames[sSelected].row : LC_LastGame();
  ReleaseAll();
  const LC_Game *rows[16];
  const int n = LC_Scan(rows, 16);
  for (int i = 0; i < n; i++) {
    const LC_Game *row = rows[i];
    // A row with neither a ROM nor extracted files isn't listed.
    if (!LC_HasRom(row) && !LC_HasFiles(row)) continue;
    Game g;
    g.row = row;
    g.title = row->title;
    g.shortName = row->shortName;
    char why[600];
    g.playable = PORT_Playable(row, why, sizeof why);
    g.why = why;
    Theme(g);
    ReadSave(g);
    g.icon = BannerIcon(RomPath(row).c_str());
    g.artwork = LoadArtwork(ArtworkPath(row).c_str());
    // Showcase stops at the artwork, so a cover would be decoded for nothing.
    if (!g.artwork.tex) LoadCover(g);
    sGames.push_back(std::move(g));
  }
  // Stays at the first game when the remembered row is null or no longer listed.
  sSelected = 0;
  for (size_t i = 0; i < sGames.size(); i++)
    if (sGames[i].row == keep) sSelected = (int)i;
  for (const Game &g : sGames)
    if (LC_CoverWanted(g.row)) FetchCover(g.row, false);
}

// The pointer holds until sGames changes; null when the row is null or not listed.
Game *Find(const LC_Game *row) {
  if (!row) return nullptr;
  for (Game &g : sGames)
    if (g.row == row) return &g;
  return nullptr;
}

Game *Selected() { return sSelected >= 0 && sSelected < (int)sGames.size() ? &sGames[sSelected] : nullptr; }

// Here -1 play seconds and a savedAt of 0 mean unknown, and Summary leaves those parts out. If the
// save's own information can't be read, the file's modification time serves and the play time
// stays unknown.
void ReadSave(Game &g) {
  g.hasSave = LC_HasSave(g.row) != 0 && LC_SaveWritten(g.row) != 0;
  g.playSeconds = -1;
  g.savedAt = 0;
  if (!g.hasSave) return;
  const std::string path = Dir(g.row) + "/save.bin";
  long played = 0;
  time_t saved = 0;
  if (LC_SaveFileInfo(g.row, path.c_str(), &played, &saved) == 0) {
    g.playSeconds = (int)played;
    g.savedAt = saved;
    return;
  }
  struct stat st;
  if (stat(path.c_str(), &st) == 0) g.savedAt = st.st_mtime;
}

std::string PlayText(long s) {
  char b[48];
  // Minutes are what is left after the whole hours: 3725 s is 62 minutes, less 60, giving "1h 2m".
  // Leftover seconds are dropped, so 59 s gives "0m".
  const long hours = s / 3600, minutes = s / 60 - hours * 60;
  if (hours > 0) std::snprintf(b, sizeof b, "%ldh %ldm", hours, minutes);
  else std::snprintf(b, sizeof b, "%ldm", minutes);
  return b;
}

std::string Ago(long long t) {
  const long long d = (long long)std::time(nullptr) - t;
  // Also catches times in the future, where d is negative.
  if (d <= 59) return "just now";
  static const struct {
    long long length;
    const char *one, *many;
  } kUnits[] = {{31536000, "year", "years"}, {2592000, "month", "months"}, {604800, "week", "weeks"},
                {86400, "day", "days"},      {3600, "hour", "hours"},      {60, "minute", "minutes"}};
  // Largest unit first, and the first that fits wins, rounded down. With months of 30 days, 45
  // days reads "1 month ago" and 5400 s "1 hour ago".
  for (const auto &u : kUnits)
    if (d >= u.length) {
      const long n = (long)(d / u.length);
      char b[64];
      std::snprintf(b, sizeof b, "%ld %s ago", n, n == 1 ? u.one : u.many);
      return b;
    }
  return "just now";
}

std::string DateText(long long t) {
  const time_t tt = (time_t)t;
  struct tm tm;
  char b[64] = "";
  // The text stays empty when the time can't be converted.
  if (localtime_r(&tt, &tm)) std::strftime(b, sizeof b, "%b %d, %Y at %H:%M", &tm);
  return b;
}

std::string Summary(const Game &g) {
  if (!g.hasSave) return "No save yet";
  std::string s = "Saved ";
  if (g.savedAt) s += Ago(g.savedAt);
  if (g.playSeconds >= 0) s += "  \xc2\xb7  " + PlayText(g.playSeconds) + " played";
  return s;
}

// Tries the cheapest way first: a reason why it can't be played, then files already extracted,
// then extraction from the ROM.
void Play(Game &g) {
  if (!g.playable) {
    Note(g.title, g.why);
    return;
  }
  if (LC_HasFiles(g.row)) {
    Enter(g);
    return;
  }
  if (LC_HasRom(g.row)) {
    // The callbacks run later, when g may have gone with a Reload. They capture the row and their
    // own string copies, and the last one looks the game up again.
    const LC_Game *row = g.row;
    const std::string rom = RomPath(row);
    char work[2200];
    LC_GameWorkDir(row, work, sizeof work);
    const std::string folder = work;
    StartBusy(
        "Preparing game files...", [](std::string *) { return PORT_ExtractPercent() / 100.0f; },
        [rom, folder] {
          mkdir(folder.c_str(), 0777);
          sFiles = LC_ExtractRom(rom.c_str(), folder.c_str());
        },
        [row] {
          std::fprintf(stderr, "qzport: launcher: extracted %d files of %s\n", sFiles, row->title);
          Game *again = Find(row);
          if (sFiles > 0 && again) Enter(*again);
          else if (*LC_ExtractFailure())
            Note(row->title, std::string("The ROM's files couldn't be extracted: ") + LC_ExtractFailure() + ".");
          else Note(row->title, "The ROM's files couldn't be extracted (is the disk full?).");
        });
    return;
  }
  Note(g.title, "The game's files are missing. Remove the game and add its ROM again.");
}

void Enter(Game &g) {
  std::fprintf(stderr, "qzport: launcher: play %s\n", g.title.c_str());
  // sDone only ends the loop at its next test, so the current turn still finishes.
  if (PORT_EnterGame(g.row)) sDone = true;
  else Note(g.title, "The game's folder couldn't be opened.");
}

float FitFactor(float w, float h, float a) {
  // The layout needs 780 x 560 units at scale a. A 1280 x 420 area with a = 1 gives min(0.75,
  // 1.64) = 0.75; larger windows stop at 1 and small ones at 0.4. Dividing by a matters because
  // S() multiplies by it again.
  float k = std::min(h / (560 * a), w / (780 * a));
  return std::max(std::min(k, 1.0f), 0.4f);
}

SDL_Window *Window() { return SIM_GetSDLWindow(); }

// Fonts are added before a frame (the atlas is locked inside one), baked at
// 32 px and drawn at any size through their scale.
void LoadFonts() {
  static bool loaded;
  if (loaded) return;
  // Set before trying, so a machine without these fonts isn't searched again on each frame.
  loaded = true;
  ImGuiIO &io = ImGui::GetIO();
  static const struct {
    const char *file;
    // The index of the bold face inside the same file, or -1 when bold has to come from kBold.
    int bold;
  } kRegular[] = {{"/System/Library/Fonts/HelveticaNeue.ttc", 1},
                  {"C:/Windows/Fonts/segoeui.ttf", -1},
                  {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", -1},
                  {"/usr/share/fonts/TTF/DejaVuSans.ttf", -1}};
  static const char *const kBold[] = {"C:/Windows/Fonts/segoeuib.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
  auto readable = [](const char *f) { return access(f, R_OK) == 0; };
  ImFont *regular = nullptr, *bold = nullptr;
  for (const auto &c : kRegular) {
    // AddFontFromFileTTF asserts on a file it can't open, so access is tested first.
    if (!readable(c.file)) continue;
    ImFontConfig cfg;
    cfg.FontNo = 0;
    regular = io.Fonts->AddFontFromFileTTF(c.file, 32.0f, &cfg);
    if (regular && c.bold >= 0) {
      ImFontConfig b;
      b.FontNo = c.bold;
      bold = io.Fonts->AddFontFromFileTTF(c.file, 32.0f, &b);
    }
    if (regular) break;
  }
  for (const char *f : kBold) {
    // Without a regular face no bold one is sought, and both names then point to the atlas's first
    // font.
    if (!regular || bold) break;
    if (readable(f)) bold = io.Fonts->AddFontFromFileTTF(f, 32.0f);
  }
  sFont = regular ? regular : io.Fonts->Fonts[0];
  sBold = bold ? bold : sFont;
  // Added fonts become visible only once the atlas is rebuilt and its texture uploaded again.
  if (regular && ImGui::GetCurrentContext()) {
    io.Fonts->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
}

void Draw(float top) {
  LoadFonts();
  const ImGuiViewport *v = ImGui::GetMainViewport();
  // Comes before any drawing, since S() and so all sizes depend on it. The strip of height top is
  // left out of the window.
  sK = FitFactor(v->Size.x, v->Size.y - top, ImGui::GetIO().FontGlobalScale);
  ImGui::SetNextWindowPos(ImVec2(v->Pos.x, v->Pos.y + top), ImGuiCond_Always, ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(v->Size.x, v->Size.y - top), ImGuiCond_Always);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus;
  const bool shown = ImGui::Begin("##games", nullptr, flags);
  // Begin has read the styles by now; popping them here keeps them from reaching the dialogs.
  ImGui::PopStyleVar(3);
  if (shown) {
    PushFontAt(sFont, 15 * sK);
    const ImVec2 p0 = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    const ImVec2 p1(p0.x + size.x, p0.y + size.y);
    if (sLayout == 1) Tabs(p0, p1);
    else Library(p0, p1);
    Dialogs();
    PopFontAt();
  }
  // Dear ImGui wants End for each Begin, even when Begin returned false.
  ImGui::End();
}

}  // namespace lui

using namespace lui;

void Host_qzport_launcher_drop(const char *path) { sDropped = path ? path : ""; }

void PORT_RunLauncher(void) {
  const Uint32 start = SDL_GetTicks();
  PORT_SetLauncherWanted(0);
  sTimes++;
  sDone = false;
  if (chdir(PORT_LauncherRoot()) != 0)
    std::fprintf(stderr, "qzport: launcher: can't enter the root %s\n", PORT_LauncherRoot());
  sLayout = LC_Layout();
  // Deliberately out of range, so that Reload selects the last game instead of an index left from
  // an earlier run.
  sSelected = 0x100000;
  Reload();
  const char *steps = QzOptionText(sTimes == 1 ? "QZPORT_LAUNCHER_TEST" : "QZPORT_LAUNCHER_AGAIN");
  // The first step waits 1.5 seconds; a null script simply leaves no steps.
  StartSteps(steps, SDL_GetTicks() + 1500);
  SIM_GuiSetLauncher(Draw);
  std::fprintf(stderr, "qzport: launcher: up (%d), %zu game%s\n", sTimes, sGames.size(), sGames.size() == 1 ? "" : "s");
  // Dear ImGui dims behind a modal at the end of the frame, with the style
  // of that moment: the dialogs' dimming holds for the whole run.
  ImVec4 dim{};
  if (ImGui::GetCurrentContext()) {
    LoadFonts();
    dim = ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg];
    ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0.45f);
  }
  // If this enters the game at once, the loop below doesn't run and no frame is drawn.
  if (const LC_Game *row = PORT_LauncherAutoPlay())
    if (Game *g = Find(row)) Play(*g);
  u32 serial = SIM_RendererSerial();
  while (!sDone) {
    // Steps run before the frame, so their effect shows in the same turn.
    TestStep();
    SIM_LauncherFrame();
    BusyPoll();
    CoverPoll();
    Reap();
    if (SIM_RendererSerial() != serial) {
      // A lost context took the textures with it: their names are
      // forgotten, not deleted, and made again.
      serial = SIM_RendererSerial();
      ForgetTextures();
      // Must precede Reload, whose ReleaseAll would otherwise queue the dead names again for Reap.
      // ForgetTextures covers those queued earlier.
      for (Game &g : sGames) g.icon = g.artwork = g.gradient = g.cover = g.backdrop = Tex{};
      Reload();
    }
  }
  // Draw is unhooked before the games and their textures go.
  SIM_GuiSetLauncher(nullptr);
  if (ImGui::GetCurrentContext()) ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = dim;
  ReleaseAll();
  sAsks.clear();
  sBackupsOpen = false;
  // The loop has ended, so the textures just queued need this last call to be deleted.
  Reap();
  if (QzOptionText("QZPORT_LAUNCHER_AGAIN")) PORT_SetLauncherWanted(1);
  std::fprintf(stderr, "qzport: launcher: down after %.1f s\n", (SDL_GetTicks() - start) / 1000.0);
}

void PORT_FillLauncherServices(HostServices &s) {
  s.RunLauncher = PORT_RunLauncher;
  s.LauncherDrop = Host_qzport_launcher_drop;
}
