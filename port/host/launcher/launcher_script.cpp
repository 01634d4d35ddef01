// The launcher core driven by a script (QZPORT_LCTEST), without a window.
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

#include "base/path_join.h"
#include "launcher/launcher_util.h"

using namespace lc;

// A calendar time from "YYYY-MM-DD[-HHMM]" (local time, noon without an hour);
// 0 (the real clock again) with fewer than three fields.
static time_t ParseDay(const char *text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  // The widths split an hour and minute written without a separator: "2024-01-01-0930" fills five
  // fields, 9 and 30 last, while "2024-01-01" fills three and becomes noon.
  int n = std::sscanf(text, "%4d-%2d-%2d-%2d%2d", &y, &mo, &d, &h, &mi);
  if (n < 3) return 0;
  if (n < 4 || h == 0) h = 12;
  if (n < 5) mi = 0;
  struct tm t = {};
  t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi;
  t.tm_isdst = -1;
  return mktime(&t);
}

// Makes the save differ: n into its last 4 bytes, in place.
static int Played(const LC_Game *row, u32 n) {
  char path[kPathMax];
  // Mode "r+b" needs an existing save and keeps its other bytes and its length.
  FILE *f = SavePath(row, path, sizeof path) == 0 ? std::fopen(path, "r+b") : nullptr;
  if (!f) return -1;
  const u8 b[4] = {(u8)n, (u8)(n >> 8), (u8)(n >> 16), (u8)(n >> 24)};
  bool ok = std::fseek(f, LC_SAVE_SIZE - 4, SEEK_SET) == 0 && std::fwrite(b, 1, 4, f) == 4;
  // The close comes first in the expression so that it runs even after a failed write; its own
  // failure counts too.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : -1;
}

// Runs commands of the form name or name=value, parted by ';', and returns how many gave a
// negative result. A failed command doesn't stop the script, and the current game carries over
// from one command to the next.
int LC_TestScript(const char *script) {
  static char sText[4096];
  // The row below points at this buffer, so the cover command gives it a new code by rewriting the
  // text here.
  static char sUnknownCode[16];
  static LC_Game sUnknown = {sUnknownCode, "Unknown game", "Unknown", "Unknown game", {"", ""}, "", 0, 0, 0, 0, 0,
                             {0, 0, 0}, 0};
  static LC_Backup sList[512];
  static u8 sSave[528383];
  // A private copy, because strtok_r and the cut at '=' write into the text.
  std::snprintf(sText, sizeof sText, "%s", script ? script : "");
  const LC_Game *row = LC_Games(nullptr);
  char message[kMessageMax];
  int failed = 0;
  char *save = nullptr;
  for (char *cmd = strtok_r(sText, ";", &save); cmd; cmd = strtok_r(nullptr, ";", &save)) {
    // Cleared for each command, or the log line would repeat an earlier command's message.
    message[0] = 0;
    int result = 0;
    char *value = std::strchr(cmd, '=');
    if (value) *value++ = 0;
    const char *v = value ? value : "";
    const std::string_view name = cmd;
    if (name == "clock") {
      LC_SetClock(ParseDay(v));
    } else if (name == "days") {
      LC_SetClock(Now() + (time_t)std::atoll(v) * 86400);
    } else if (name == "game") {
      const LC_Game *g = LC_GameByCode(v);
      // An unknown code fails, and the commands after it work on the table's first game.
      row = g ? g : LC_Games(nullptr);
      result = g ? 0 : -1;
    } else if (name == "importrom") {
      const LC_Game *got = nullptr;
      result = LC_ImportRom(v, &got, message, sizeof message);
      if (result == 0 && got) row = got;
    } else if (name == "removerom") {
      result = LC_RemoveRom(row, message, sizeof message);
    } else if (name == "exportsave") {
      char path[2200];
      result = LC_ExportSave(row, v, path, sizeof path, message, sizeof message);
    } else if (name == "importsave") {
      result = LC_ImportSave(row, v, message, sizeof message);
    } else if (name == "deletesave") {
      result = LC_DeleteSave(row, message, sizeof message);
    } else if (name == "restore") {
      result = LC_RestoreBackup(row, v, message, sizeof message);
    } else if (name == "backup") {
      result = LC_BackupBefore(row, message, sizeof message);
    } else if (name == "tier") {
      result = LC_TierBackup(row);
    } else if (name == "daily") {
      // The save must change before each tier backup, as an unchanged one is not copied again.
      // With daily=3 the values 0, 1 and 2 are written and the clock ends three days ahead.
      for (int i = 0, n = std::atoi(v); i < n; i++) {
        result = Played(row, (u32)i);
        if (result < 0) break;
        LC_TierBackup(row);
        LC_SetClock(Now() + 86400);
      }
    } else if (name == "befores") {
      for (int i = 0, n = std::atoi(v); i < n; i++) {
        result = LC_BackupBefore(row, message, sizeof message);
        if (result < 0) break;
        LC_SetClock(Now() + 60);
      }
    } else if (name == "init") {
      char *comma = value ? std::strchr(value, ',') : nullptr;
      if (!comma) {
        result = -99;
      } else {
        *comma = 0;
        // The value is split in place for the two roots; the comma is put back afterwards because
        // the log line prints the value whole.
        LC_Init(value, comma + 1);
        ForgetIni();
        *comma = ',';
      }
    } else if (name == "covers") {
      LC_SetCoverDownloads(std::strcmp(v, "off") != 0);
    } else if (name == "cover") {
      if (value) {
        char dir[kPathMax];
        // A given code may be one the table doesn't know: the spare row carries it, and its folder
        // is made before the fetch.
        std::snprintf(sUnknownCode, sizeof sUnknownCode, "%s", value);
        if (QZ_PathJoin(dir, sizeof dir, Root(), sUnknown.folder)) mkdir(dir, 0755);
        result = LC_FetchCover(&sUnknown, message, sizeof message);
      } else {
        result = LC_FetchCover(row, message, sizeof message);
      }
    } else if (name == "failmove") {
      sFailMove = std::atoi(v);
    } else if (name == "migrate") {
      result = LC_Migrate(message, sizeof message);
    } else if (name == "check") {
      long long n = ReadSaveFile(v, sSave, sizeof sSave, message, sizeof message);
      result = n < 0 ? -1 : LC_CheckSave(row, sSave, (size_t)n, message, sizeof message);
    } else if (name == "saveinfo") {
      long played = 0;
      time_t saved = 0;
      char date[32] = "";
      result = LC_SaveFileInfo(row, v, &played, &saved);
      // The text from ctime_r ends in a newline, which is why the format below has none.
      ctime_r(&saved, date);
      std::fprintf(stderr, "lctest:   %ld:%02ld:%02ld played, saved %s", played / 3600, played / 60 % 60, played % 60,
                   date);
    } else if (name == "list") {
      result = LC_ListBackups(row, sList, 512);
      for (int i = 0; i < result; i++) std::fprintf(stderr, "lctest:   %s\n", sList[i].name);
    } else {
      // The same code as an init without a comma: a mistake in the script, not an answer from the
      // launcher core.
      result = -99;
    }
    std::fprintf(stderr, "lctest: %s%s%s -> %d%s%s\n", cmd, value ? "=" : "", v, result, message[0] ? ": " : "",
                 message);
    // Positive results are no failures: tier gives 1 for a copy made, and list gives the number of
    // backups.
    if (result < 0) failed++;
  }
  return failed;
}
