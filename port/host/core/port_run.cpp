// Start-up, game entry and the run sequence.
#include "core/port_run.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include "host/asset.h"
#include "card/card.h"
#include "launcher/launcher_core.h"
#include "core/calls_up.h"
#include "core/machine.h"
#include "host/qzgame.h"
#include "core/sim_config.h"
#include "hw/sim_hw.h"
#include "core/testrun.h"
#include "core/threads.h"
#include "base/options.h"

static char sRoot[1100];
// Set from the "save first" waiter's thread as well as the main one.
static std::atomic<int> sWantLauncher;
// QZPORT_GAMES as asked for off the main thread (-1: nothing asked): setenv
// there would race every getenv, so the main thread applies it.
static std::atomic<int> sGamesEnvAsked{-1};
static const LC_Game *sAutoPlay;
int PORT_LauncherUp;

// Whether the working folder's header.bin is long enough to name its game
// (GameFromHeader reads its first 16 bytes).
static bool HeaderNamesGame(void) {
  struct stat st;
  return stat("header.bin", &st) == 0 && st.st_size >= 16;
}

static bool EnvSet(const char *name) {
  const char *v = QzOptionText(name);
  return v && *v;
}

int PORT_LauncherWanted(void) { return sWantLauncher.load(); }

static void SetGamesEnv(int on) { QzOptionSet("QZPORT_GAMES", on ? "1" : ""); }

void Host_PORT_SetLauncherWanted(int on) {
  sWantLauncher.store(on);
  if (PORT_OnMainThread()) {
    sGamesEnvAsked.store(-1);
    SetGamesEnv(on);
  } else {
    sGamesEnvAsked.store(on ? 1 : 0);
  }
}

void PORT_LauncherWantedFrame(void) {
  if (!PORT_OnMainThread()) return;
  int asked = sGamesEnvAsked.exchange(-1);
  if (asked >= 0) SetGamesEnv(asked);
}

const char *PORT_LauncherRoot(void) { return sRoot; }

// Whether the launcher's library has been set up on sRoot.
static bool sLibraryReady;

// A game started by its folder can still leave for the library the user
// has: QZPORT_ROOT, else run/ beside the program, when that is a folder.
// Called before the game's folder is entered, so a relative root still
// means what it meant where the program started.
static void NoteLibraryForLater(void) {
  char path[PATH_MAX];
  if (EnvSet("QZPORT_ROOT")) {
    if (!realpath(QzOptionText("QZPORT_ROOT"), path)) return;
  } else {
    char *base = SDL_GetBasePath();
    if (!base) return;
    const bool fits = std::snprintf(path, sizeof path, "%srun", base) < (int)sizeof path;
    SDL_free(base);
    if (!fits) return;
  }
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode) || std::strlen(path) >= sizeof sRoot) return;
  std::strcpy(sRoot, path);
}

// Set on the QZPORT_DIR road when no library was found for later.
static bool sNoLibrary;

int PORT_LibraryAvailable(char *why, size_t size) {
  if (!sNoLibrary) return 1;
  if (why && size)
    std::snprintf(why, size,
                  "This game was started from its folder (QZPORT_DIR) and there is no library to go to: set "
                  "QZPORT_ROOT to your library, or make the folder run beside the program.");
  return 0;
}

const LC_Game *PORT_LauncherAutoPlay(void) {
  const LC_Game *g = sAutoPlay;
  sAutoPlay = nullptr;
  return g;
}

static bool EndsInVhx(const char *name) {
  size_t n = std::strlen(name);
  return n > 4 && (std::strcmp(name + n - 4, ".vhx") == 0 || std::strcmp(name + n - 4, ".VHX") == 0);
}

// The first ".vhx" entry of the working folder as "./name"; false when none.
static bool FirstVhxHere(char *out, size_t size) {
  DIR *d = opendir(".");
  if (!d) return false;
  bool found = false;
  while (struct dirent *e = readdir(d)) {
    if (!EndsInVhx(e->d_name)) continue;
    if ((size_t)std::snprintf(out, size, "./%s", e->d_name) < size) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

// A ROM to import or extract: QZPORT_ROM when set (even empty), else the
// first image of the working folder.
static bool RomToUse(char *out, size_t size) {
  if (const char *rom = QzOptionText("QZPORT_ROM")) {
    if (std::strlen(rom) >= size) {
      std::fprintf(stderr, "qzport: QZPORT_ROM: path too long (%zu characters, %zu at most)\n", std::strlen(rom),
                   size - 1);
      return false;
    }
    std::strcpy(out, rom);
    return true;
  }
  return FirstVhxHere(out, size);
}

int PORT_ExtractRomIfMissing(void) {
  char path[PORT_ROM_PATH_MAX];
  if (RomToUse(path, sizeof path)) {
    if (FILE *f = std::fopen(path, "rb")) {
      std::fclose(f);
      // The files are this image's only when its extraction finished here.
      if (LC_HasFilesOf(".", path)) return 1;
      if (LC_ExtractRom(path, ".") > 0) return 1;
      char where[1100];
      if (!getcwd(where, sizeof where)) std::strcpy(where, ".");
      std::fprintf(stderr, "qzport: the ROM %s couldn't be extracted into %s (the line above names the file): "
                   "nothing starts\n", path, where);
      return -1;
    }
  } else if (const char *rom = QzOptionText("QZPORT_ROM"); rom && std::strlen(rom) >= sizeof path) {
    return 0;  // said above: not a missing ROM
  }
  return LC_HasFilesIn(".") ? 1 : 0;
}

int PORT_Playable(const LC_Game *row, char *why, size_t size) {
  char part[400] = "";
  const qzgame *g = row ? PORT_GameByCode(row->code) : nullptr;
  if (!row) std::snprintf(part, sizeof part, "it is no edition this program knows");
  else if (!g || !g->entry) std::snprintf(part, sizeof part, "this build has no game engine for it");
  else PORT_AssetsCanLoad(row->code, part, sizeof part);
  if (why && size) {
    if (part[0]) std::snprintf(why, size, "%s can't be played in this build: %s.", row ? row->title : "This game",
                               part);
    else why[0] = 0;
  }
  return part[0] == 0;
}

int PORT_EnterGame(const LC_Game *game) {
  char dir[1200], work[1200], rom[PORT_ROM_PATH_MAX];
  if ((size_t)LC_GameDir(game, dir, sizeof dir) >= sizeof dir ||
      (size_t)LC_GameWorkDir(game, work, sizeof work) >= sizeof work) {
    std::fprintf(stderr, "qzport: launcher: %s: the game's folder path is too long\n", game->title);
    return 0;
  }
  char config[sizeof qzport_sim_config_path];
  if ((size_t)std::snprintf(config, sizeof config, "%s/sim_config.ini", sRoot) >= sizeof config) {
    std::fprintf(stderr, "qzport: launcher: the root's path is too long for sim_config.ini\n");
    return 0;
  }
  // The registry takes the same length, so the game never starts without its ROM unsaid.
  if ((size_t)std::snprintf(rom, sizeof rom, "%s/%s.vhx", dir, game->folder) >= sizeof rom) {
    std::fprintf(stderr,
                 "qzport: launcher: %s: the ROM copy's path is too long (%d characters at most): path too long\n",
                 game->title, (int)sizeof rom - 1);
    return 0;
  }
  PORT_AssetSetRom(game->code, rom);
  // After the ROM is known: the edition's overlay rows may come from it.
  PORT_SetGame(game->code);
  mkdir(dir, 0755);
  mkdir(work, 0755);
  LC_TierBackup(game);
  if (LC_HasRom(game) || LC_HasFiles(game)) LC_SetLastGame(game);
  if (chdir(work) != 0) {
    std::fprintf(stderr, "qzport: can't enter %s: the root stays the working directory\n", work);
    return 0;
  }
  std::fprintf(stderr, "qzport: launcher: %s, in %s\n", game->title, work);
  PORT_SkipMenuArm();
  std::strcpy(qzport_sim_config_path, config);
  return 1;
}

int LauncherStart(void) {
  if (!getcwd(sRoot, sizeof sRoot)) {
    sRoot[0] = 0;
    return 0;
  }
  LC_Init(sRoot, sRoot);
  QzOptionSet("QZPORT_ROOT", sRoot);
  sLibraryReady = true;

  if (const char *script = QzOptionText("QZPORT_LCTEST")) {
    int failed = LC_TestScript(script);
    std::fprintf(stderr, "lctest: %d failed\n", failed);
    std::fflush(stdout);
    std::exit(failed ? 1 : 0);
  }

  if (LC_IsFlat()) {
    char message[600];
    if (LC_Migrate(message, sizeof message) < 0) return 0;
  }

  const LC_Game *found[16];
  int n = LC_Scan(found, 16);
  const LC_Game *game = nullptr;
  const LC_Game *last = LC_LastGame();
  for (int i = 0; i < n && !game; i++)
    if (found[i] == last) game = last;
  if (!game) game = n > 0 ? found[0] : LC_Games(nullptr);
  if (const LC_Game *pick = LC_GameByCode(QzOptionText("QZPORT_GAME"))) game = pick;

  if (!LC_HasRom(game) && !LC_HasFiles(game)) {
    char rom[PORT_ROM_PATH_MAX];
    if (RomToUse(rom, sizeof rom)) {
      char dir[1200], message[600];
      if ((size_t)LC_GameDir(game, dir, sizeof dir) < sizeof dir) {
        mkdir(dir, 0755);
        LC_ImportRom(rom, nullptr, message, sizeof message);
      }
    }
  }

  bool hasRom = LC_HasRom(game), hasFiles = LC_HasFiles(game);
  const char *reason = nullptr;
  PORT_LauncherWantedFrame();  // a request handed over since the last frame
  if (EnvSet("QZPORT_GAMES"))
    reason = "Game > Games...";
  else if (LC_StartMode() == 1 && !QzOptionFlag("QZPORT_RESET"))
    reason = "Start=launcher";
  else if (!hasRom && !hasFiles)
    reason = "no game";
  if (reason) {
    std::fprintf(stderr, "qzport: launcher: %s: the launcher first\n", reason);
    PORT_SetLauncherWanted(0);
    sWantLauncher = 1;
    return 1;
  }
  // A game this build can't play is never entered: the launcher says why on its card.
  char why[600];
  if (!PORT_Playable(game, why, sizeof why)) {
    std::fprintf(stderr, "qzport: launcher: %s the launcher first\n", why);
    sWantLauncher = 1;
    return 1;
  }
  if (hasFiles) return PORT_EnterGame(game);
  std::fprintf(stderr, "qzport: launcher: %s's files are missing: the launcher extracts them\n", game->title);
  sWantLauncher = 1;
  sAutoPlay = game;
  return 1;
}

// A start that can't go on: the cause, and nothing written anywhere.
// Why a start without a game has nothing to run, when its folder says so.
static char sNoGame[1400];

static const char *NoGameReason(void) {
  return sNoGame[0] ? sNoGame : "this build has no game engine in it: there is nothing to run";
}

[[noreturn]] __attribute__((format(printf, 1, 2))) static void StartFails(const char *format, ...) {
  char m[2400];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(m, sizeof m, format, ap);
  va_end(ap);
  Fail(m);
}

void PortStart(void) {
  const char *dirEnv = QzOptionText("QZPORT_DIR");
  const bool unset = dirEnv == nullptr;
  // The chosen folder is entered before anything is written, and a folder
  // that can't be entered ends the start: the settings and the log never
  // land in the folder the program was started from.
  if (!unset) {
    if (!*dirEnv) StartFails("QZPORT_DIR is set but empty: set it to a game folder, or unset it for the library");
    NoteLibraryForLater();
    sNoLibrary = !sRoot[0];
    // The interface greys Game > Games... with this reason.
    char why[300];
    if (!PORT_LibraryAvailable(why, sizeof why)) QzOptionSet("QZPORT_NO_LIBRARY", why);
    if (chdir(dirEnv) != 0) StartFails("can't enter QZPORT_DIR %s (%s)", dirEnv, std::strerror(errno));
  } else if (EnvSet("QZPORT_ROOT")) {
    const char *root = QzOptionText("QZPORT_ROOT");
    if (chdir(root) != 0) StartFails("can't enter QZPORT_ROOT %s (%s)", root, std::strerror(errno));
  } else {
    char run[1024];
    char *base = SDL_GetBasePath();
    if (!base) StartFails("the program's own folder can't be found (%s): set QZPORT_ROOT to a library folder",
                          SDL_GetError());
    const bool fits = std::strlen(base) + 4 < sizeof run;
    if (fits) std::snprintf(run, sizeof run, "%srun", base);
    SDL_free(base);
    if (!fits) StartFails("the program's folder path is too long for its library: set QZPORT_ROOT");
    if (mkdir(run, 0755) != 0 && errno != EEXIST)
      StartFails("can't make the library folder %s beside the program (%s): set QZPORT_ROOT to a folder you can "
                 "write",
                 run, std::strerror(errno));
    if (chdir(run) != 0) StartFails("can't enter the library folder %s (%s)", run, std::strerror(errno));
  }
  WriteDefaultConfig();
  if (unset) LauncherStart();
  PORT_LogSettings();
  if (!sWantLauncher) {
    const int files = PORT_ExtractRomIfMissing();
    char where[1100];
    if (!getcwd(where, sizeof where)) std::strcpy(where, ".");
    if (files < 0) StartFails("no game starts: the ROM in %s couldn't be extracted", where);
    GameFromHeader();
    // A folder with neither names no game at all: nothing can ask for a ROM.
    // The start goes on to the window, and ends where a game would begin.
    // (The Morvane row, current before any choice, is no choice.)
    if (files == 0 && (!HeaderNamesGame() || !PORT_Game || !PORT_Game->entry))
      std::snprintf(sNoGame, sizeof sNoGame,
                    "no game in %s: the folder holds no ROM (.vhx) and no extracted files (header.bin): put the "
                    "game's .vhx there, or name it with QZPORT_ROM",
                    where);
    // Without either the game asks for a ROM (the extraction dialog).
    else if (files == 0)
      std::fprintf(stderr,
                   "qzport: no extracted ROM in %s (header.bin with .qzport-extracted or a/0/0/0) and no ROM to "
                   "extract: set QZPORT_ROM or put the .vhx there (else the game asks for one)\n",
                   where);
    // The folder's game, judged as the launcher judges it.
    char why[600];
    const LC_Game *row = PORT_Game ? LC_GameByCode(PORT_Game->code) : nullptr;
    if (row && !PORT_Playable(row, why, sizeof why)) StartFails("%s", why);
  }
  CARD_Enable(1);
  PORT_RuntimeInit();
}

void ChooseGame(void) {
  if (!sWantLauncher) return;
  // First reached from a game started by its folder: the library is set up now.
  if (!sLibraryReady && sRoot[0]) {
    LC_Init(sRoot, sRoot);
    QzOptionSet("QZPORT_ROOT", sRoot);
    sLibraryReady = true;
  }
  PORT_LauncherUp = 1;
  PORT_OpenLauncherWindow();
  PORT_LauncherUp = 0;
  FILE *f = std::fopen("header.bin", "rb");
  if (!f) return;
  size_t n = std::fread(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER, 1, SIM_ROM_HEADER_COPY, f);
  std::fclose(f);
  if (n < SIM_ROM_HEADER_COPY) {
    std::printf("machine: header.bin is short\n");
    std::fflush(stdout);
  }
}

static void LoadCurrent(void) {
  // A folder that names no game has nothing to load, even with the Morvane
  // row current; a game the launcher chose later has its header.
  if (!PORT_Game || (sNoGame[0] && !HeaderNamesGame())) Fail(NoGameReason());
  PORT_AssetsLoad(PORT_Game->code);
}

void SIM_RunGame(void) {
  MachineCheckEnv();
  ChooseGame();
  LoadCurrent();
  PORT_ThreadsPrestart();
  Snapshot();
  MachineCheckOpen();
  if (setjmp(*PORT_ResetPoint())) {
    ResetMachine();
    ChooseGame();
    LoadCurrent();
  }
  if (!PORT_Game->entry) Fail(NoGameReason());
  PORT_Game->entry();
}
