// The launcher core's editions and library folders. The import, the
// extraction, saves, backups, settings and the test script are least forms
// for now: start-up only needs their answers.
#include "launcher_core.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Row order is the order LC_Scan reports. LC_Games repeats the row count as a plain 7, so a new
// edition has to change both. The folder field names the edition's directory and also its ROM
// file.
static const LC_Game sGames[7] = {
    {"KXAO", "Voskel Morvane", "Morvane", "Voskel Morvane", {"", ""},
     "Voskel - Morvane Version (USA, Europe) (VHXy Enhanced)", 0x23F9C, 0x24000, 0, 0, 0,
     {0x3D8BFF, 0x0B0F1A, 0x1E5BD8}, 1},
    {"KXBO", "Voskel Lunvane", "Lunvane", "Voskel Lunvane", {"", ""},
     "Voskel - Lunvane Version (USA, Europe) (VHXy Enhanced)", 0x23F9C, 0x24000, 0, 0, 0,
     {0xE8590C, 0xF4F1EC, 0xFFB37A}, 0},
    {"KXCO", "Voskel Morvane 2", "Morvane 2", "Voskel Morvane 2", {"", ""},
     "Voskel - Morvane Version 2 (USA, Europe) (VHXy Enhanced)", 0x25FA4, 0x26000, 0, 0, 0,
     {0xF2B705, 0x10131C, 0x2E6F9E}, 1},
    {"KXDO", "Voskel Lunvane 2", "Lunvane 2", "Voskel Lunvane 2", {"", ""},
     "Voskel - Lunvane Version 2 (USA, Europe) (VHXy Enhanced)", 0x25FA4, 0x26000, 0, 0, 0,
     {0xD6336C, 0xEEF3F7, 0x8FD3FF}, 0},
    {"KXEE", "Voskel Ferrion", "Ferrion", "Voskel Ferrion", {"", ""},
     "Voskel - Ferrion Version (USA) (Rev 1)", 0x1F110, 0x40000, 0xCF2C, 0xCF2C, 20,
     {0x74869C, 0x12151A, 0x4D6178}, 1},
    {"KXFE", "Voskel Emberoak", "Emberoak", "Voskel Emberoak", {"", ""},
     "Voskel - Emberoak Version (USA)", 0x21A10, 0x40000, 0xF628, 0xF700, 16,
     {0xE0891A, 0x1B0F0C, 0xB3382C}, 1},
    {"KXGE", "Voskel Frostvane", "Frostvane", "Voskel Frostvane", {"", ""},
     "Voskel - Frostvane Version (USA)", 0x21A10, 0x40000, 0xF628, 0xF700, 16,
     {0x5A6FAE, 0xECEEF4, 0xAAB6D8}, 0},
};

static char sRoot[1100] = ".";
static char sWork[1100] = ".";

static void CopyRoot(char *dst, const char *src) {
  // 1100 is the size of both buffers, so 1099 characters still fit with the terminator. A longer
  // path leaves the earlier folder in place.
  if (std::strlen(src) >= 1100) return; // a cut path could name another folder
  std::strcpy(dst, src);
}

void LC_Init(const char *root, const char *work) {
  CopyRoot(sRoot, root ? root : ".");
  // The library folder has to be set first, because it is the fallback when no work folder is
  // given.
  CopyRoot(sWork, work ? work : sRoot);
}

const LC_Game *LC_Games(int *count) {
  if (count) *count = 7;
  // Rows are static, so callers may keep pointers to them and never free them.
  return sGames;
}

const LC_Game *LC_GameByCode(const char *code) {
  if (!code) return nullptr;
  for (const LC_Game &g : sGames)
    if (std::strcmp(g.code, code) == 0) return &g;
  return nullptr;
}

int LC_GameDir(const LC_Game *row, char *out, size_t size) {
  // Returns the length the full path needs, not what was written: a result of size or more means
  // the path was cut, and callers must check for it.
  return std::snprintf(out, size, "%s/%s", sRoot, row->folder);
}

int LC_GameWorkDir(const LC_Game *row, char *out, size_t size) {
  return std::snprintf(out, size, "%s/%s", sWork, row->folder);
}

static bool IsFile(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

static bool IsDir(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int LC_Scan(const LC_Game **rows, int max) {
  int n = 0;
  char dir[1200];
  for (const LC_Game &g : sGames) {
    // Tested before the write, so a max of 0 leaves the array untouched and returns 0.
    if (n >= max) break;
    // The cast turns a negative snprintf error into a huge number, so one comparison rejects both
    // an error and a cut path. The longest root, 1099 characters, with a slash and a 16-character
    // folder comes to 1116 and fits.
    if ((size_t)LC_GameDir(&g, dir, sizeof dir) < sizeof dir && IsDir(dir)) rows[n++] = &g;
  }
  return n;
}

int LC_HasRom(const LC_Game *row) {
  char dir[1200], path[2400];
  if ((size_t)LC_GameDir(row, dir, sizeof dir) >= sizeof dir) return 0;
  // With the default root this looks for "./Voskel Ferrion/Voskel Ferrion.vhx". Only the file's
  // presence is tested, not its contents.
  if ((size_t)std::snprintf(path, sizeof path, "%s/%s.vhx", dir, row->folder) >= sizeof path) return 0;
  return IsFile(path);
}

int LC_HasFilesIn(const char *folder) {
  char path[1300];
  auto has = [&](const char *name) {
    // The captured buffer is reused by each call, and a name that doesn't fit counts as absent.
    return (size_t)std::snprintf(path, sizeof path, "%s/%s", folder, name) < sizeof path && IsFile(path);
  };
  // The header is required; beside it either the marker or the first data file will do, so a
  // folder without the marker can still count.
  return has("header.bin") && (has(".qzport-extracted") || has("a/0/0/0"));
}

int LC_HasFiles(const LC_Game *row) {
  char dir[1200];
  // Extracted files are looked for under the work folder, while LC_HasRom looks under the library
  // folder.
  if ((size_t)LC_GameWorkDir(row, dir, sizeof dir) >= sizeof dir) return 0;
  return LC_HasFilesIn(dir);
}

// Least forms until the launcher core's own issue lands.
int LC_TestScript(const char *) { return 0; }
int LC_IsFlat(void) { return 0; }
int LC_Migrate(char *message, size_t size) {
  // Emptied so that a caller who prints the message doesn't show old text.
  if (message && size) message[0] = 0;
  return 1;
}
const LC_Game *LC_LastGame(void) { return nullptr; }
void LC_SetLastGame(const LC_Game *) {}
int LC_ImportRom(const char *, const LC_Game **, char *message, size_t size) {
  // The row pointer is not written, so callers must not read it after the -3.
  if (message && size) std::snprintf(message, size, "this build can't import ROM images");
  return -3;
}
int LC_ExtractRom(const char *, const char *) { return 0; }
int LC_StartMode(void) { return 0; }
int LC_SkipMenu(void) { return 0; }
void LC_TierBackup(const LC_Game *) {}
