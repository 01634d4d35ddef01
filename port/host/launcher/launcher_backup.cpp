// Save backups: copies before every change, kept copies thinned into day,
// week and month tiers for a year, the migration's copy kept for ever, and
// the restore.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/path_join.h"
#include "launcher/launcher_util.h"

using namespace lc;

enum { kListMax = 512, kBeforesKept = 20 };
static const char kMigrationCopy[] = "save-before-launcher.bin";

static bool BackupsDir(const LC_Game *row, char *out, size_t size) {
  return PathOf(out, size, "%s/%s/backups", Root(), row->folder);
}

// Returns 1 and fills `out` only for a name that is wholly a backup's. For
// save-2024-06-01-120000-before.bin the scan leaves -before.bin in `rest`, giving kind 0; a plain
// .bin gives kind 1. The migration's copy carries no time, so it gets 0 and sorts after the dated
// ones.
static int ParseBackup(const char *name, LC_Backup *out) {
  if (std::strcmp(name, kMigrationCopy) == 0) {
    std::snprintf(out->name, sizeof out->name, "%s", name);
    out->time = 0;
    out->kind = 2;
    return 1;
  }
  // A name cut short would later open or unlink the wrong path, so one that doesn't fit is
  // refused.
  if (std::strlen(name) >= sizeof out->name) return 0;
  int y, mo, d, h, mi, s;
  char rest[32];
  if (std::sscanf(name, "save-%4d-%2d-%2d-%2d%2d%2d%31s", &y, &mo, &d, &h, &mi, &s, rest) != 7) return 0;
  if (std::strcmp(rest, ".bin") == 0) out->kind = 1;
  else if (std::strcmp(rest, "-before.bin") == 0) out->kind = 0;
  else return 0;
  struct tm t = {};
  t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
  // The stamps are local time without a zone; -1 lets mktime work out whether summer time applied.
  t.tm_isdst = -1;
  out->time = mktime(&t);
  std::snprintf(out->name, sizeof out->name, "%s", name);
  return 1;
}

// The name settles equal times, so the order never depends on readdir. Within one second the plain
// copy precedes the -before one, as '.' sorts above '-'.
static bool NewerFirst(const LC_Backup &a, const LC_Backup &b) {
  if (a.time != b.time) return a.time > b.time;
  return std::strcmp(a.name, b.name) > 0;
}

// The day of the year stays below 1000, so years can't collide: 1 June 2024 gives 124 * 1000 + 152
// = 124152.
static long DayOf(time_t time) {
  struct tm t;
  localtime_r(&time, &t);
  return (long)t.tm_year * 1000 + t.tm_yday;
}

static long MonthOf(time_t time) {
  struct tm t;
  localtime_r(&time, &t);
  return (long)t.tm_year * 12 + t.tm_mon;
}

// A missing folder counts as an empty list. A refused name leaves `n` alone, so its slot is filled
// by the next entry. Prune and LC_TierBackup both rely on the newest coming first.
int LC_ListBackups(const LC_Game *row, LC_Backup *out, int max) {
  char dir[kPathMax];
  DIR *d = BackupsDir(row, dir, sizeof dir) ? opendir(dir) : nullptr;
  if (!d) return 0;
  int n = 0;
  while (n < max) {
    struct dirent *e = readdir(d);
    if (!e) break;
    if (ParseBackup(e->d_name, &out[n])) n++;
  }
  closedir(d);
  std::sort(out, out + n, NewerFirst);
  return n;
}

// `made` is the copy just written, if any: it stays whatever the time in its
// name (a clock set back would otherwise make it the oldest) and counts as
// the newest copy before a change.
static void Prune(const LC_Game *row, const char *made = nullptr) {
  static LC_Backup sList[kListMax];
  static bool sKeep[kListMax];
  const int n = LC_ListBackups(row, sList, kListMax);
  const time_t now = Now();
  int befores = 0;
  // Starting the count at 1 reserves a place for `made`, so 19 others stay beside it.
  for (int i = 0; i < n; i++)
    if (made && sList[i].kind == 0 && std::strcmp(sList[i].name, made) == 0) befores = 1;
  for (int i = 0; i < n; i++) {
    const LC_Backup &b = sList[i];
    if (b.kind == 2 || (made && std::strcmp(b.name, made) == 0)) {
      sKeep[i] = true;
    } else if (b.kind == 0) {
      sKeep[i] = ++befores <= kBeforesKept;
    } else {
      // Distinct: no newer kept copy shares this copy's bucket (by its age).
      const double age = (double)(now - b.time) / 86400.0;
      // Both times are bucketed by the age of the copy being judged, so like is compared with
      // like. At 10 days old, day 19875 since 1970 falls in week 19875 / 7 = 2839. A copy dated in
      // the future has a negative age and goes by day.
      auto bucket = [age](time_t t) -> long {
        if (age < 7) return DayOf(t);
        if (age < 31) return (long)(t / 86400 / 7);
        return MonthOf(t);
      };
      bool distinct = true;
      for (int j = 0; j < i && distinct; j++)
        if (sList[j].kind == 1 && bucket(sList[j].time) == bucket(b.time)) distinct = false;
      sKeep[i] = age < 366 && distinct;
    }
  }
  char dir[kPathMax], path[kPathMax];
  if (!BackupsDir(row, dir, sizeof dir)) return;
  for (int i = 0; i < n; i++)
    if (!sKeep[i] && QZ_PathJoin(path, sizeof path, dir, sList[i].name) && unlink(path) == 0)
      std::fprintf(stderr, "qzport: launcher: pruned backup %s\n", sList[i].name);
}

// One copy of the save: 0 written, 1 no save, -1 the write failed.
static int Backup(const LC_Game *row, const char *suffix, char *message, size_t size) {
  static u8 sBuf[LC_SAVE_SIZE];
  time_t t = Now();
  char save[kPathMax], dir[kPathMax], path[kPathMax] = "";
  const long long n = SavePath(row, save, sizeof save) == 0 ? ReadAll(save, sBuf, LC_SAVE_SIZE) : -1;
  // 1 is no failure: LC_BackupBefore lets the change go on, since there was no save to keep.
  if (n < 0) return 1;
  bool ok = BackupsDir(row, dir, sizeof dir);
  if (ok) mkdir(dir, 0755);
  // The next free second, up to about 100 seconds on.
  const time_t last = Now() + 100;
  do {
    struct tm tm;
    char stamp[32];
    localtime_r(&t, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &tm);
    ok = ok && PathOf(path, sizeof path, "%s/save-%s%s.bin", dir, stamp, suffix);
    t++;
  } while (ok && Exists(path) && t < last);
  // The clamp keeps the write inside sBuf whatever length was read.
  if (!ok || WriteVerified(path, sBuf, (size_t)std::min<long long>(n, LC_SAVE_SIZE), 0) != 0) {
    Say(message, size, "A backup of the save couldn't be written (%s): nothing was changed.", path);
    return -1;
  }
  std::fprintf(stderr, "qzport: launcher: backup %s\n", path);
  const char *slash = std::strrchr(path, '/');
  // Prune compares bare names from the listing, so the folder part is cut off.
  Prune(row, slash ? slash + 1 : path);
  return 0;
}

int LC_BackupBefore(const LC_Game *row, char *message, size_t size) {
  return Backup(row, "-before", message, size) < 0 ? -1 : 0;
}

// Returns 1 only when a new copy was written. Just the newest kept copy is compared, so a save
// that went back to an older state is copied again.
int LC_TierBackup(const LC_Game *row) {
  static u8 sSave[LC_SAVE_SIZE], sKept[LC_SAVE_SIZE];
  static LC_Backup sList[kListMax];
  char save[kPathMax], path[kPathMax];
  if (SavePath(row, save, sizeof save) != 0 || ReadAll(save, sSave, LC_SAVE_SIZE) != LC_SAVE_SIZE) return 0;
  const int n = LC_ListBackups(row, sList, kListMax);
  for (int i = 0; i < n; i++) {
    if (sList[i].kind != 1) continue;
    if (PathOf(path, sizeof path, "%s/%s/backups/%s", Root(), row->folder, sList[i].name) &&
        ReadAll(path, sKept, LC_SAVE_SIZE) == LC_SAVE_SIZE && std::memcmp(sKept, sSave, LC_SAVE_SIZE) == 0) {
      // Pruning is still due, because copies age into coarser tiers even while the save stays the
      // same.
      Prune(row);  // unchanged since the newest kept copy
      return 0;
    }
    break;
  }
  return Backup(row, "", nullptr, 0) == 0 ? 1 : 0;
}

int LC_RestoreBackup(const LC_Game *row, const char *name, char *message, size_t size) {
  static u8 sBuf[LC_SAVE_SIZE];
  LC_Backup b;
  if (!name || std::strchr(name, '/') || std::strchr(name, '\\') || !ParseBackup(name, &b)) {
    Say(message, size, "%s is not one of the backups.", name ? name : "(none)");
    return -1;
  }
  char path[kPathMax];
  if (!PathOf(path, sizeof path, "%s/%s/backups/%s", Root(), row->folder, name) ||
      ReadAll(path, sBuf, LC_SAVE_SIZE) != LC_SAVE_SIZE || LC_CheckSave(row, sBuf, LC_SAVE_SIZE, nullptr, 0) < 0) {
    Say(message, size, "The backup %s couldn't be read or is damaged.", name);
    return -2;
  }
  // The backup is already in sBuf, which matters because copying the current save prunes and may
  // delete the very file being restored. If that copy fails, PutSave is never reached.
  if (LC_BackupBefore(row, message, size) != 0 || PutSave(row, sBuf, message, size) != 0) return -3;
  std::fprintf(stderr, "qzport: launcher: restored %s from %s\n", row->title, name);
  return 0;
}
