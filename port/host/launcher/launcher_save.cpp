// Saves: the check that an image is a save of the game, import (raw images
// and the Tolvake emulator's files with their text footer), export, delete
// and the play-time reader. Every replacement is preceded by a backup.
#include <cstring>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

#include "base/path_join.h"
#include "launcher/launcher_util.h"

using namespace lc;

// Sought at the very end of the file, while the longer text below it must start right after the
// save image. Both have to match before anything is cut.
static const char kTkzEnd[] = "|-TOLVAKE SAVE-|";
static const char kTkzSnip[] = "|<--Snip above here to create a raw sav by excluding this Tolvake savedata footer:";
enum : u32 {
  kTkzLimit = 528383,  // a save and the longest footer read
  kNewerMagic = 0x31053527,
  kOlderMagic = 0x20060623,
  kPlayRecord = 103460,
};

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: 23 06
// 06 20 reads as 0x20060623.
static u32 Get32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// The footer ends at saveEnd: its size word lies 12 bytes before that point and its magic 8 bytes
// before.
static bool NewerCopyOk(const LC_Game *g, const u8 *copy) {
  return Get32(copy + g->saveEnd - 12) == g->saveEnd && Get32(copy + g->saveEnd - 8) == kNewerMagic;
}

// Block 0 ends at block0Size and records that size; block 1 runs from block1Start to saveEnd and
// records the difference. A 20-byte footer holds size, magic and a one-byte block number at 8, 12
// and 16; the other layout has them at 4, 8 and 12, with a 16-bit number.
static bool OlderBlockOk(const LC_Game *g, const u8 *copy, u32 block) {
  const u32 end = block ? g->saveEnd : g->block0Size;
  const u32 recorded = block ? g->saveEnd - g->block1Start : g->block0Size;
  const u8 *f = copy + end - g->footerSize;
  if (g->footerSize == 20) return Get32(f + 8) == recorded && Get32(f + 12) == kOlderMagic && f[16] == block;
  return Get32(f + 4) == recorded && Get32(f + 8) == kOlderMagic && (u32)(f[12] | f[13] << 8) == block;
}

// A zero block0Size selects the newer layout, where one good copy is enough. In the older one each
// block may come from either copy, so block 0 good in the first and block 1 good in the second
// still pass.
static bool SaveOk(const LC_Game *g, const u8 *image) {
  const u8 *a = image, *b = image + g->copyOffset;
  if (!g->block0Size) return NewerCopyOk(g, a) || NewerCopyOk(g, b);
  return (OlderBlockOk(g, a, 0) || OlderBlockOk(g, b, 0)) && (OlderBlockOk(g, a, 1) || OlderBlockOk(g, b, 1));
}

// The check's code; `other` gets the row a save of another game belongs to.
static int CheckCode(const LC_Game *row, const u8 *image, size_t length, const LC_Game **other) {
  // The length comes first because the checks below read at fixed offsets deep in the image.
  if (length != LC_SAVE_SIZE) return -1;
  size_t i = 0;
  while (i < length && image[i] == 0xFF) i++;
  // An image of nothing but 0xFF is a new game. It has no footer, so without this early answer it
  // would end as -2.
  if (i == length) return 1;
  // The chosen row is tried before the table, so an image that fits several rows counts as this
  // game's save.
  if (SaveOk(row, image)) return 0;
  int count;
  const LC_Game *games = LC_Games(&count);
  for (int k = 0; k < count; k++) {
    if (&games[k] != row && SaveOk(&games[k], image)) {
      *other = &games[k];
      return -3;
    }
  }
  return -2;
}

// Answers 0 for a save of this game and 1 for an erased image, both without a message. Only -3
// sets `other`, so no other branch may use it.
int LC_CheckSave(const LC_Game *row, const u8 *image, size_t length, char *message, size_t size) {
  const LC_Game *other = nullptr;
  int r = CheckCode(row, image, length, &other);
  if (r == -1) Say(message, size, "A VQH save is %d bytes; this file is %zu.", LC_SAVE_SIZE, length);
  if (r == -3) Say(message, size, "This is a %s save, not a %s save.", other->title, row->title);
  if (r == -2) Say(message, size, "This file is the right size but holds no %s save.", row->title);
  return r;
}

namespace lc {

int SavePath(const LC_Game *row, char *buffer, size_t size) {
  return PathOf(buffer, size, "%s/%s/save.bin", Root(), row->folder) ? 0 : -1;
}

long long ReadSaveFile(const char *path, u8 *buffer, long long limit, char *message, size_t size) {
  long long n = ReadAll(path, buffer, limit);
  if (n < 0) {
    Say(message, size, "That file couldn't be read.");
    return -1;
  }
  const long long endLen = (long long)sizeof kTkzEnd - 1, snipLen = (long long)sizeof kTkzSnip - 1;
  // The order matters: a file over the limit returns limit + 1, more than the buffer holds, and
  // one shorter than the marker would put the comparison before the buffer's start. A file without
  // the marker goes back as it is, for the caller to judge its length.
  if (n > limit || n < endLen || std::memcmp(buffer + n - endLen, kTkzEnd, (size_t)endLen) != 0) return n;
  if (n < LC_SAVE_SIZE + snipLen || std::memcmp(buffer + LC_SAVE_SIZE, kTkzSnip, (size_t)snipLen) != 0) {
    Say(message, size, "This Tolvake save doesn't have %d bytes before its footer.", LC_SAVE_SIZE);
    return -2;
  }
  std::fprintf(stderr, "qzport: launcher: a Tolvake .tkz: cut at %d bytes\n", LC_SAVE_SIZE);
  // The footer stays in the buffer behind the image; the returned length is what cuts it off.
  return LC_SAVE_SIZE;
}

int PutSave(const LC_Game *row, const u8 *image, char *message, size_t size) {
  char dir[kPathMax], path[kPathMax];
  bool ok = QZ_PathJoin(dir, sizeof dir, Root(), row->folder) && SavePath(row, path, sizeof path) == 0;
  // The result of mkdir isn't looked at: if the folder is still missing, the write below fails and
  // reports it.
  if (ok && !IsDir(dir)) mkdir(dir, 0755);
  if (!ok || WriteVerified(path, image, LC_SAVE_SIZE, 1) != 0) {
    Say(message, size, "The save couldn't be written: the old one stays.");
    return -1;
  }
  return 0;
}

}  // namespace lc

// The length to judge a read file by: a file longer than what is read of
// it is named by its real size.
static size_t LengthOf(const char *path, long long n) {
  struct stat st;
  // ReadAll gives limit + 1 for anything longer, so without stat a file of 1,048,576 bytes would
  // be named as 528384.
  if (n > kTkzLimit && stat(path, &st) == 0) return (size_t)st.st_size;
  return (size_t)n;
}

int LC_CheckSaveFile(const LC_Game *row, const char *path, char *message, size_t size) {
  static u8 sBuf[kTkzLimit];
  long long n = ReadSaveFile(path, sBuf, kTkzLimit, message, size);
  if (n < 0) return -1;
  return LC_CheckSave(row, sBuf, LengthOf(path, n), message, size);
}

int LC_ImportSave(const LC_Game *row, const char *path, char *message, size_t size) {
  static u8 sBuf[kTkzLimit];
  long long n = ReadSaveFile(path, sBuf, kTkzLimit, message, size);
  if (n < 0) return -1;
  // The file is judged before anything on disk changes, so a refused one leaves neither a backup
  // nor a new save. An erased image gives 1 and is imported.
  int check = LC_CheckSave(row, sBuf, LengthOf(path, n), message, size);
  if (check < 0) return -2;
  // No save is replaced without a backup.
  if (LC_BackupBefore(row, message, size) != 0 || PutSave(row, sBuf, message, size) != 0) return -3;
  std::fprintf(stderr, "qzport: launcher: imported a save into %s (%s)\n", row->title,
               check == 1 ? "a new game" : "checked");
  return 0;
}

int LC_ExportSave(const LC_Game *row, const char *folder, char *path, size_t pathSize, char *message, size_t size) {
  static u8 sBuf[LC_SAVE_SIZE];
  char save[kPathMax], target[kPathMax];
  // A longer save.bin reads as LC_SAVE_SIZE + 1 and a missing one as -1, so both are refused here.
  if (SavePath(row, save, sizeof save) != 0 || ReadAll(save, sBuf, LC_SAVE_SIZE) != LC_SAVE_SIZE) {
    Say(message, size, "%s has no save to export.", row->title);
    return -1;
  }
  bool named = PathOf(target, sizeof target, "%s/%s.sav", folder, row->title);
  if (!named || WriteVerified(target, sBuf, LC_SAVE_SIZE, 1) != 0) {
    // When the path didn't fit, `target` is empty, so the message names the folder instead.
    Say(message, size, "The save couldn't be written to %s.", named ? target : folder);
    return -2;
  }
  if (path && pathSize) std::snprintf(path, pathSize, "%s", target);
  std::fprintf(stderr, "qzport: launcher: exported %s's save to %s\n", row->title, target);
  return 0;
}

int LC_DeleteSave(const LC_Game *row, char *message, size_t size) {
  char save[kPathMax];
  // Having nothing to delete counts as success.
  if (SavePath(row, save, sizeof save) != 0 || !IsFile(save)) return 0;
  if (LC_BackupBefore(row, message, size) != 0) return -1;
  if (unlink(save) != 0) {
    Say(message, size, "The save couldn't be deleted (%s).", ErrorText());
    return -2;
  }
  std::fprintf(stderr, "qzport: launcher: deleted %s's save (a backup was made)\n", row->title);
  return 0;
}

int LC_SaveWritten(const LC_Game *row) {
  char path[kPathMax];
  if (SavePath(row, path, sizeof path) != 0 || !IsFile(path)) return 0;
  FILE *f = std::fopen(path, "rb");
  if (!f) return 1;  // there, unreadable: not taken for an empty one
  static u8 buf[1 << 16];
  bool erased = true;
  // Stops at the first byte that isn't 0xFF. An empty file never clears `erased`, so it counts as
  // not written.
  for (size_t n; erased && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
    for (size_t i = 0; i < n && erased; i++) erased = buf[i] == 0xFF;
  std::fclose(f);
  return erased ? 0 : 1;
}

int LC_SaveFileInfo(const LC_Game *row, const char *path, long *played, time_t *saved) {
  static u8 sBuf[kTkzLimit];
  if (!path || !IsFile(path) || ReadSaveFile(path, sBuf, kTkzLimit, nullptr, 0) != LC_SAVE_SIZE) return -1;
  const LC_Game *other = nullptr;
  if (!row) {
    int count;
    const LC_Game *games = LC_Games(&count);
    // Without a row, the first game in table order whose check gives 0 is taken; an erased image
    // gives 1 and matches none.
    for (int k = 0; k < count && !row; k++)
      if (CheckCode(&games[k], sBuf, LC_SAVE_SIZE, &other) == 0) row = &games[k];
    if (!row) return -1;
  } else if (CheckCode(row, sBuf, LC_SAVE_SIZE, &other) != 0) {
    return -1;
  }
  if (row->block0Size) return -1;
  // The newer copy by its date: the packed word's minute field lies above its
  // year, so comparing the words themselves would not tell the newer copy.
  bool taken = false;
  time_t best = 0;
  for (const u8 *copy : {sBuf, sBuf + row->copyOffset}) {
    const u8 *rec = copy + kPlayRecord;
    const u32 date = Get32(rec + 4);
    // Each copy needs its own good footer here, since the check above passes with just one of the
    // two.
    if (!NewerCopyOk(row, copy) || date == 0xFFFFFFFFu || date == 0) continue;
    struct tm t = {};
    // The year counts from 2000 and tm_year from 1900, hence the 100. As an example, 0xC0898
    // unpacks to year 24, month 1, day 1, hour 12, minute 0: noon on 2024-01-01.
    t.tm_year = (int)(date & 0x7F) + 100;
    t.tm_mon = (int)((date >> 7) & 0xF) - 1;
    t.tm_mday = (int)((date >> 11) & 0x1F);
    t.tm_hour = (int)((date >> 16) & 0x1F);
    t.tm_min = (int)((date >> 21) & 0x3F);
    t.tm_isdst = -1;
    const time_t when = mktime(&t);
    // Just a strictly older copy is skipped, so on equal dates the second one wins.
    if (taken && when < best) continue;
    taken = true;
    best = when;
    // Hours take two bytes, low one first, then a byte each for minutes and seconds: 05 00 1E 0A
    // is 5:30:10, or 19810 seconds.
    if (played) *played = (long)(rec[0] | rec[1] << 8) * 3600 + rec[2] * 60 + rec[3];
    if (saved) *saved = when;
  }
  return taken ? 0 : -1;
}
