// The launcher's window: the interface's record per game and the launcher
// state, the theme, textures and drawing primitives, the pictures, the two
// layouts, the menus, the dialogs with the background task, the flows the
// menus and buttons start, and the test steps. Everything runs on the main
// thread unless said otherwise.
#pragma once
#include <imgui.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "launcher/launcher_core.h"

struct SDL_Window;

namespace lui {

// --- Theme, textures, primitives ---------------------------------------------
struct Col {
  float r = 0, g = 0, b = 0;
};
struct Tex {
  ImTextureID tex = nullptr;
  int w = 0, h = 0;
};
enum Glyph { Plus, Gear, Dots, Triangle, Share, History };

Col Hex(u32 v);
ImU32 U32(Col c, float a);
Col Mix(Col a, Col b, float t);
Tex MakeTex(const u8 *pixels, int w, int h);
void FreeTex(Tex &t);
void Reap();
// After a lost GL context: the texture names are gone with it.
void ForgetTextures();
int DyingCount();
float S();
ImDrawList *DL();
void Text(ImFont *font, float size, ImVec2 pos, ImU32 colour, const char *text, float wrap = 0);
ImVec2 TextSize(ImFont *font, float size, const char *text);
bool Hit(const char *id, ImVec2 p0, ImVec2 p1, bool *hovered = nullptr, bool *active = nullptr, bool overlap = false);
bool RoundButton(const char *id, ImVec2 centre, float r, int glyph, bool dark);
bool Pill(const char *id, ImVec2 p0, ImVec2 p1, ImU32 fill, ImU32 ink, const char *label, ImFont *font, float size,
          int glyph);
void DrawGlyph(int glyph, ImVec2 c, float r, ImU32 colour);
// The alpha byte of a round button's fill: state 0 idle, 1 hovered, 2 active.
int RoundAlpha(int state, bool dark);
// Dear ImGui 1.86 has no sized PushFont: the font's scale is set for the size.
void PushFontAt(ImFont *font, float size);
void PopFontAt();

// --- The game record and the launcher state ---------------------------------------
struct Game {
  const LC_Game *row = nullptr;
  std::string title, shortName;
  bool hasSave = false, playable = false, dark = true;
  std::string why;  // why the game can't be played in this build, as a sentence
  int playSeconds = -1;
  long long savedAt = 0;
  Col accent, base, glow;
  Tex icon, artwork, gradient;
  int gradientW = 0, gradientH = 0;
  Tex cover, backdrop;
  std::string coverSource, coverLink;
};

extern std::vector<Game> sGames;
extern int sSelected, sLayout, sTimes;
extern bool sDone;
extern ImFont *sFont, *sBold;
extern float sK;
extern std::string sDropped;

void Theme(Game &game);
void Reload();
Game *Find(const LC_Game *row);
Game *Selected();
void Play(Game &game);
void Enter(Game &game);
void ReadSave(Game &game);
std::string Summary(const Game &game);
std::string PlayText(long seconds);
std::string Ago(long long time);
std::string DateText(long long time);
// The fit factor for a window area below the bar, at the main font scale a.
float FitFactor(float width, float height, float a);
void LoadFonts();
SDL_Window *Window();
std::string GameDir(const LC_Game *row);
std::string RomPath(const LC_Game *row);
std::string ArtworkPath(const LC_Game *row);
std::string CoverPath(const LC_Game *row);
void Draw(float top);
void ReleaseAll();

// --- Pictures -----------------------------------------------------------------------
Tex BannerIcon(const char *path);
Tex LoadArtwork(const char *path);
void LoadCover(Game &game);
void MakeGradient(Game &game, int w, int h);
void Fill(ImVec2 p0, ImVec2 p1, int tw, int th, ImVec2 *uv0, ImVec2 *uv1);
void Showcase(Game &game, ImVec2 p0, ImVec2 p1, float rounding, float inset, bool credit);
void Icon(Game &game, ImVec2 pos, float size);

// --- Dialogs, pickers, the background task -------------------------------------------
enum Pick { PickNone, PickRom, PickSaveIn, PickSaveOut, PickArtwork };
struct Ask {
  std::string title, text, confirm;
  bool destructive = false, okOnly = false;
  std::function<void()> action;
};
extern std::vector<Ask> sAsks;
extern int sTestAlert;
extern bool sBackupsOpen;
void Note(const std::string &title, const std::string &text);
void Question(const std::string &title, const std::string &text, const std::string &confirm, bool destructive,
              std::function<void()> action);
void StartBusy(const std::string &label, std::function<float(std::string *)> progress, std::function<void()> work,
               std::function<void()> done);
void BusyPoll();
bool BusyRunning();
void OpenPicker(int kind, const LC_Game *row);
void Dialogs();
void PushDialogStyle();
void PopDialogStyle();
bool DialogButton(const char *label, bool primary, bool destructive, float width);
std::string Home();
void Picked(int kind, const LC_Game *row, const std::string &path);
// Whether a dropped file's name is a ROM image's.
bool DropIsRom(const std::string &path);

// --- Layouts and menus -------------------------------------------------------------------
void Library(ImVec2 p0, ImVec2 p1);
void TopButtons(ImVec2 pos, float r, bool dark);
void Empty(ImVec2 p0, ImVec2 p1, bool dark);
// The library's columns for a usable width, card gap and game count.
int Columns(float usable, float gap, float s, int games);
void Tabs(ImVec2 p0, ImVec2 p1);
extern float sTabOff;
extern int sTabSeen;
// The tab strip's offset rules: keep the selection [a, b] visible in a
// strip of width v, apply the wheel, clamp to the total t.
float TabOffset(float off, bool selectionChanged, float a, float b, float v, float wheel, float t, float s);
enum { MenuNone, MenuGame, MenuGlobal, MenuSave, MenuMore };
extern int sOpenMenu;
extern bool sCloseMenus;
extern const LC_Game *sMenuFor;
void OpenMenu(int code, ImVec2 at, ImVec2 pivot);
void Menus(bool dark);

// --- Flows ---------------------------------------------------------------------------------
void ImportRom(const std::string &path);
void Remove(Game &game);
void ExportSave(Game &game, const std::string &folder);
void ImportSave(Game &game, const std::string &path);
struct BackupRow {
  std::string name, label;
  long long time = 0;
};
extern std::vector<BackupRow> sBackups;
extern const LC_Game *sBackupsOf;
void ListBackups(const LC_Game *row);
void OpenBackups(Game &game);
void Restore(const LC_Game *row, const BackupRow &backup);
bool Fetching(const LC_Game *row);
bool AnyFetching();
void FetchCover(const LC_Game *row, bool manual);
void CoverPoll();
void SetArtwork(Game &game, const std::string &path);
void RemoveArtwork(Game &game);
void OpenCoverLink(const std::string &link);

// --- Test steps ------------------------------------------------------------------------------
void StartSteps(const char *script, unsigned now);
void TestStep();

}  // namespace lui
