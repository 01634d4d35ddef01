// What the launcher core's parts share: roots and clock, messages, file
// helpers, the SHA-1 wrappers, the ROM walk and the save and backup steps.
#pragma once
#include <cstdio>
#include <ctime>

#include "dgt/dgt.h"
#include "launcher/launcher_core.h"

namespace lc {

// Path buffers: roots hold at most 1100 characters.
enum { kRootMax = 1100, kPathMax = 3300, kMessageMax = 600 };

const char *Root();
const char *Work();
// The launcher clock, else the real one.
time_t Now();

// Formats the message (600 characters at most), logs it as
// "qzport: launcher: %s\n" and copies it into the buffer when one is given.
void Say(char *buffer, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
// Formats a path; false (and an empty text) when it doesn't fit, so a cut
// path never names another file.
bool PathOf(char *out, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));

bool IsFile(const char *path);
bool IsDir(const char *path);
bool Exists(const char *path);
bool IsLink(const char *path);
// Up to `limit` bytes; -1 when it can't be opened or read; limit + 1 when
// the file is longer than the limit.
long long ReadAll(const char *path, void *buffer, long long limit);
// Flushes, commits to the disk and closes; -1 when any step failed.
int SyncClose(FILE *file);
// Moves `from` onto `to`, replacing it, written through; 0 or -1.
int RenameOver(const char *from, const char *to);
// Moves `from` to `to` only when `to` does not exist; 0 or -1.
int RenameNew(const char *from, const char *to);
// Writes `path` through "<path>.tmp", read back and compared; 0 or -1.
int WriteVerified(const char *path, const void *data, size_t length, int replace);
// The system's text for the last error.
const char *ErrorText();

// SHA-1 over the digest core.
typedef DGTHash2Context Sha1;
void Sha1Init(Sha1 *s);
void Sha1Update(Sha1 *s, const void *data, size_t length);
// Finishes and writes 40 lower-case hex characters and a terminator.
void Sha1Hex(Sha1 *s, char out[41]);

// One walk over a ROM image's file system.
struct RomWalk;
// path: relative, parts joined by '/'; kind 0 a file (start, end), 1 a
// directory entered, 2 a directory left. Answer <0 fails the walk, 0 goes
// on (and descends), >0 skips a directory's contents.
typedef int (*WalkFn)(RomWalk *walk, const char *path, int kind, u32 start, u32 end, int depth);
struct RomWalk {
  FILE *rom;
  long long romSize;
  WalkFn callback;
  const char *folder;
  const char *nameFolder;  // the folder whose own names the tree may not take; null: `folder`
  int done;
  int failed;
  int skipped;  // entries the walk left out: unusable names, unreadable entries
  int refused;  // of those, names the folder can't take
  char firstBad[512];  // the first entry that failed or was left out
};
// Notes the first entry that failed or was left out, to name it at the end.
void NoteBad(RomWalk *walk, const char *path);
int Walk_(RomWalk *walk, const char *romPath);
int RomIs(const char *path, const LC_Game *row);
int RemoveFiles(const char *romPath, const char *folder);

int SavePath(const LC_Game *row, char *buffer, size_t size);
int PutSave(const LC_Game *row, const u8 *image, char *message, size_t size);
long long ReadSaveFile(const char *path, u8 *buffer, long long limit, char *message, size_t size);

// The migration's test counter: the n-th following move fails.
extern int sFailMove;
// Makes the next settings access read launcher.ini again.
void ForgetIni();

}  // namespace lc
