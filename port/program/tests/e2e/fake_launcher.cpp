/*
 * Stands in for the launcher core, so that start-up code can be tested without ROMs, saved
 * settings or a window. Most answers come straight from gFakeLc, which a case fills in before the
 * code under test asks. The game rows are a fixed table, and LC_Init gives them their digest and
 * sets the root that folder paths are built from. Calls that would change something do nothing,
 * apart from counting where a case needs to know.
 */
#include "fake_launcher.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/launcher_core.h"
#include "launcherui/services.h"

FakeLc gFakeLc;

// gFakeLc.lastGame is an index into this table, from 0 to 6, so the order of the rows matters to
// the cases. LC_Games reports the same count of 7.
static LC_Game sRows[7] = {
    {"KXAO", "Voskel Morvane", "Morvane", "Voskel Morvane", {"", ""}, "", 0, 0, 0, 0, 0, {0, 0, 0}, 0},
    {"KXBO", "Voskel Lunvane", "Lunvane", "Voskel Lunvane", {"", ""}, "", 0, 0, 0, 0, 0, {0, 0, 0}, 0},
    {"KXCO", "Voskel Morvane 2", "Morvane 2", "Voskel Morvane 2", {"", ""}, "", 0, 0, 0, 0, 0, {0, 0, 0}, 0},
    {"KXDO", "Voskel Lunvane 2", "Lunvane 2", "Voskel Lunvane 2", {"", ""}, "", 0, 0, 0, 0, 0, {0, 0, 0}, 0},
    {"KXEE", "Voskel Ferrion", "Ferrion", "Voskel Ferrion", {"", ""}, "", 0, 0, 0, 0, 0, {0, 0, 0}, 0},
    {"KXFE", "Voskel Emberoak", "Emberoak", "Voskel Emberoak", {"", ""}, "", 0, 0, 0, 0, 0, {0, 0, 0}, 0},
    {"KXGE", "Voskel Frostvane", "Frostvane", "Voskel Frostvane", {"", ""}, "", 0, 0, 0, 0, 0, {0, 0, 0}, 0},
};
static char sRoot[1100] = ".";

// Forty hex digits, the length of a SHA-1 in text, shared by all rows.
static const char kDigest[] = "0123456789abcdef0123456789abcdef01234567";

void LC_Init(const char *root, const char *) {
  gFakeLc.inits++;
  // Digests are set only here, so noDigests must be chosen before LC_Init runs; LC_HasDigests
  // reads the switch at the time of the call.
  for (LC_Game &g : sRows) g.sha1[0] = gFakeLc.noDigests ? "" : kDigest;
  std::snprintf(sRoot, sizeof sRoot, "%s", root);
}
int LC_TestScript(const char *) { return gFakeLc.testFailures; }
int LC_IsFlat(void) { return gFakeLc.flat; }
int LC_Migrate(char *, size_t) { return gFakeLc.migrate; }
int LC_Scan(const LC_Game **rows, int max) {
  int n = 0;
  // Reports one row at most, the last game, and none when max is 0.
  if (gFakeLc.lastGame >= 0 && n < max) rows[n++] = &sRows[gFakeLc.lastGame];
  return n;
}
const LC_Game *LC_LastGame(void) { return gFakeLc.lastGame >= 0 ? &sRows[gFakeLc.lastGame] : nullptr; }
int LC_SetLastGame(const LC_Game *) { return 0; }
const LC_Game *LC_Games(int *count) {
  if (count) *count = 7;
  return sRows;
}
const LC_Game *LC_GameByCode(const char *code) {
  for (const LC_Game &g : sRows)
    if (code && std::strcmp(g.code, code) == 0) return &g;
  return nullptr;
}
int LC_HasRom(const LC_Game *) { return gFakeLc.hasRom; }
int LC_HasFiles(const LC_Game *) { return gFakeLc.hasFiles; }
int LC_HasFilesIn(const char *) { return gFakeLc.hasFiles; }
int LC_HasFilesOf(const char *, const char *) { return gFakeLc.hasFiles; }
const char *LC_ExtractFailure(void) { return ""; }
int LC_HasDigests(void) { return !gFakeLc.noDigests; }
int LC_ImportRom(const char *, const LC_Game **, char *, size_t) {
  gFakeLc.imports++;
  // Importing always fails and leaves the output arguments untouched; a case can only tell that it
  // was tried.
  return -1;
}
int LC_ExtractRom(const char *, const char *) { return 0; }
int LC_StartMode(void) { return gFakeLc.startMode; }
int LC_SkipMenu(void) { return 0; }
// Returns the full length of the path even if it was cut to fit, so a result of size or more means
// truncation.
int LC_GameDir(const LC_Game *row, char *out, size_t size) { return std::snprintf(out, size, "%s/%s", sRoot, row->folder); }
int LC_GameWorkDir(const LC_Game *row, char *out, size_t size) {
  return std::snprintf(out, size, "%s/%s", sRoot, row->folder);
}
int LC_TierBackup(const LC_Game *) { return 0; }
// The launcher's window: these cases never open it.
void PORT_RunLauncher(void) {
  std::fprintf(stderr, "fake launcher: run\n");
  // Ends the process with 1, so a case that reaches the window by mistake fails at once.
  std::exit(1);
}
static void DropNothing(const char *) {}
void PORT_FillLauncherServices(HostServices &s) {
  s.RunLauncher = PORT_RunLauncher;
  s.LauncherDrop = DropNothing;
}
