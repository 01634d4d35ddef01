// The launcher core's editions, library folders, clock, and the file and
// message helpers every other part uses.
#include "launcher/launcher_core.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/path_join.h"
#include "launcher/launcher_util.h"

// The supported dumps' digests come from the build (QZPORT_ROM_DIGESTS).
#ifndef QZPORT_DIGEST_KXAO
#define QZPORT_DIGEST_KXAO ""
#endif
#ifndef QZPORT_DIGEST_KXBO
#define QZPORT_DIGEST_KXBO ""
#endif
#ifndef QZPORT_DIGEST_KXCO
#define QZPORT_DIGEST_KXCO ""
#endif
#ifndef QZPORT_DIGEST_KXDO
#define QZPORT_DIGEST_KXDO ""
#endif
#ifndef QZPORT_DIGEST_KXEE
#define QZPORT_DIGEST_KXEE ""
#endif
#ifndef QZPORT_DIGEST_KXFE
#define QZPORT_DIGEST_KXFE ""
#endif
#ifndef QZPORT_DIGEST_KXGE
#define QZPORT_DIGEST_KXGE ""
#endif

// Constant for a run; only the test digest setter changes a digest.
static LC_Game sGames[7] = {
    {"KXAO", "Voskel Morvane", "Morvane", "Voskel Morvane", {QZPORT_DIGEST_KXAO, ""},
     "Voskel - Morvane Version (USA, Europe) (VHXy Enhanced)", 0x23F9C, 0x24000, 0, 0, 0,
     {0x3D8BFF, 0x0B0F1A, 0x1E5BD8}, 1},
    {"KXBO", "Voskel Lunvane", "Lunvane", "Voskel Lunvane", {QZPORT_DIGEST_KXBO, ""},
     "Voskel - Lunvane Version (USA, Europe) (VHXy Enhanced)", 0x23F9C, 0x24000, 0, 0, 0,
     {0xE8590C, 0xF4F1EC, 0xFFB37A}, 0},
    {"KXCO", "Voskel Morvane 2", "Morvane 2", "Voskel Morvane 2", {QZPORT_DIGEST_KXCO, ""},
     "Voskel - Morvane Version 2 (USA, Europe) (VHXy Enhanced)", 0x25FA4, 0x26000, 0, 0, 0,
     {0xF2B705, 0x10131C, 0x2E6F9E}, 1},
    {"KXDO", "Voskel Lunvane 2", "Lunvane 2", "Voskel Lunvane 2", {QZPORT_DIGEST_KXDO, ""},
     "Voskel - Lunvane Version 2 (USA, Europe) (VHXy Enhanced)", 0x25FA4, 0x26000, 0, 0, 0,
     {0xD6336C, 0xEEF3F7, 0x8FD3FF}, 0},
    {"KXEE", "Voskel Ferrion", "Ferrion", "Voskel Ferrion", {QZPORT_DIGEST_KXEE, ""},
     "Voskel - Ferrion Version (USA) (Rev 1)", 0x1F110, 0x40000, 0xCF2C, 0xCF2C, 20,
     {0x74869C, 0x12151A, 0x4D6178}, 1},
    {"KXFE", "Voskel Emberoak", "Emberoak", "Voskel Emberoak", {QZPORT_DIGEST_KXFE, ""},
     "Voskel - Emberoak Version (USA)", 0x21A10, 0x40000, 0xF628, 0xF700, 16,
     {0xE0891A, 0x1B0F0C, 0xB3382C}, 1},
    {"KXGE", "Voskel Frostvane", "Frostvane", "Voskel Frostvane", {QZPORT_DIGEST_KXGE, ""},
     "Voskel - Frostvane Version (USA)", 0x21A10, 0x40000, 0xF628, 0xF700, 16,
     {0x5A6FAE, 0xECEEF4, 0xAAB6D8}, 0},
};

// Root() and Work() hand out pointers to these buffers, so a pointer kept across LC_Init reads the
// new folder. Both start as ".", the current directory.
static char sRoot[lc::kRootMax] = ".";
static char sWork[lc::kRootMax] = ".";
static time_t sClock;

namespace lc {

const char *Root() { return sRoot; }
const char *Work() { return sWork; }
time_t Now() { return sClock ? sClock : std::time(nullptr); }

// The text is built in a local buffer first, so the log gets it even when the caller passes no
// buffer or a shorter one. The caller's own buffer may also be among the arguments, since it is
// written last. Text over kMessageMax bytes is cut.
void Say(char *buffer, size_t size, const char *format, ...) {
  char text[kMessageMax + 1];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  std::fprintf(stderr, "qzport: launcher: %s\n", text);
  if (buffer && size) std::snprintf(buffer, size, "%s", text);
}

// vsnprintf returns the length the whole text needs, without the terminator, so a result equal to
// size is already a cut. With size 8, "abcdefg" gives 7 and fits, while "abcdefgh" gives 8 and
// fails. On failure `out` is emptied, so a cut path can't name some other file.
bool PathOf(char *out, size_t size, const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = std::vsnprintf(out, size, format, ap);
  va_end(ap);
  if (n >= 0 && (size_t)n < size) return true;
  if (size) out[0] = 0;
  return false;
}

// stat follows links, so a link to a regular file counts as a file here and in IsDir's counterpart
// for folders.
bool IsFile(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDir(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat looks at the name itself: a link whose target is gone still occupies the name, and the
// moves that must not overwrite have to see it.
bool Exists(const char *path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

bool IsLink(const char *path) {
  struct stat st;
  return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

const char *ErrorText() { return std::strerror(errno); }

// Returns the bytes read, limit + 1 when the file is longer than limit, or -1 when it can't be
// opened or read. With limit 4, a file of 5 bytes fills the buffer with 4 and returns 5. Callers
// compare against limit to tell a cut read from a whole one.
long long ReadAll(const char *path, void *buffer, long long limit) {
  FILE *f = std::fopen(path, "rb");
  if (!f) return -1;
  long long n = (long long)std::fread(buffer, 1, (size_t)limit, f);
  // The extra byte goes into a local variable, so the buffer never needs more than limit bytes. A
  // file of exactly limit bytes meets its end here and keeps n.
  if (n == limit) {
    char one;
    if (std::fread(&one, 1, 1, f) == 1) n = limit + 1;
  }
  bool bad = std::ferror(f);
  std::fclose(f);
  return bad ? -1 : n;
}

// Each step runs even when an earlier one failed, because the call stands left of "&& ok"; the
// file is closed in every case. The flush must come before fsync, which only knows what has left
// the stdio buffer.
int SyncClose(FILE *file) {
  bool ok = std::fflush(file) == 0;
  ok = fsync(fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  return ok ? 0 : -1;
}

// Commits a move: the directory that holds `path` goes to the disk.
static void SyncDirOf(const char *path) {
  // dirname may write into its argument, so it works on a copy.
  char copy[kPathMax];
  if (!PathOf(copy, sizeof copy, "%s", path)) return;
  // Failures from here on go unreported: the rename has already happened, and callers would
  // wrongly take an error for a move that wasn't made.
  int fd = open(dirname(copy), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// rename swaps the target in one step, so a reader finds the old file or the new one. Both names
// must be on one file system.
int RenameOver(const char *from, const char *to) {
  if (std::rename(from, to) != 0) return -1;
  SyncDirOf(to);
  return 0;
}

// Moves without ever replacing a target knowingly: renameat2 refuses an existing one by itself.
// Only an unsupported flag or a missing system call leads to the fallback; other errors end the
// move with errno kept for ErrorText.
int RenameNew(const char *from, const char *to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A file system without the flag: a hard link refuses an existing target.
    struct stat st;
    if (lstat(from, &st) != 0) return -1;
    // Folders can't be hard linked, and a plain rename would replace an empty folder at the
    // target, so the name is looked up first.
    if (S_ISDIR(st.st_mode)) {
      if (Exists(to) || std::rename(from, to) != 0) return -1;
    } else {
      if (link(from, to) != 0) return -1;
      // If the old name can't be removed, the new one is taken away again, so the file doesn't end
      // up with two names. errno is saved because the second unlink may change it.
      if (unlink(from) != 0) {
        int e = errno;
        unlink(to);
        errno = e;
        return -1;
      }
    }
  }
  SyncDirOf(to);
  return 0;
}

// Writes "<path>.tmp" beside the target, syncs it, reads it back, compares it and only then
// renames. Until that rename the target keeps its old content. With replace 0 an existing target
// is a failure.
int WriteVerified(const char *path, const void *data, size_t length, int replace) {
  static u8 sBack[LC_SAVE_SIZE];
  u8 *back = sBack;
  u8 *heap = nullptr;
  // Data up to LC_SAVE_SIZE is read back into the static buffer; only longer data needs the heap.
  if (length > sizeof sBack) {
    heap = (u8 *)std::malloc(length + 1);
    if (!heap) return -1;
    back = heap;
  }
  char tmp[kPathMax];
  bool ok = PathOf(tmp, sizeof tmp, "%s.tmp", path);
  FILE *f = ok ? std::fopen(tmp, "wb") : nullptr;
  if (!f) {
    std::free(heap);
    return -1;
  }
  ok = length == 0 || std::fwrite(data, 1, length, f) == length;
  ok = SyncClose(f) == 0 && ok;
  // A temporary file longer than expected makes ReadAll return length + 1, so extra bytes fail the
  // check as well as missing or changed ones.
  ok = ok && ReadAll(tmp, back, (long long)length) == (long long)length && std::memcmp(back, data, length) == 0;
  std::free(heap);
  if (ok && !replace && Exists(path)) ok = false;
  if (ok) ok = (replace ? RenameOver(tmp, path) : RenameNew(tmp, path)) == 0;
  if (ok) return 0;
  // Removing the temporary file may change errno, which callers print through ErrorText.
  int e = errno;
  std::remove(tmp);
  errno = e;
  return -1;
}

}  // namespace lc

using namespace lc;

// Rows are handed out by address and stay in place for the whole run, so a pointer can be kept,
// and its distance from the first row is its index.
const LC_Game *LC_Games(int *count) {
  if (count) *count = 7;
  return sGames;
}

const LC_Game *LC_GameByCode(const char *code) {
  if (!code) return nullptr;
  for (const LC_Game &g : sGames)
    if (std::strcmp(g.code, code) == 0) return &g;
  return nullptr;
}

// The digest is copied into static storage because the row keeps only a pointer; the caller's
// string may go afterwards. Just the first of the row's two digests changes.
int LC_SetTestDigest(const char *code, const char *sha1) {
  static char sDigests[7][41];
  const LC_Game *row = LC_GameByCode(code);
  if (!row || !sha1) return -1;
  size_t n = std::strlen(sha1);
  if (n != 0 && n != 40) return -1;
  for (size_t i = 0; i < n; i++)
    if (!std::strchr("0123456789abcdef", sha1[i])) return -1;
  const int k = (int)(row - sGames);
  // n is 0 or 40 here, so with the terminator at most 41 bytes are copied, the size of one slot.
  std::memcpy(sDigests[k], sha1, n + 1);
  sGames[k].sha1[0] = sDigests[k];
  return 0;
}

// Appends while room is left; a piece that doesn't fit whole is not started,
// so a multi-byte character is never cut.
namespace {
// n + 1 never exceeds size, which leaves a place for the terminator; size must be at least 1.
struct Out {
  char *p;
  size_t size, n = 0;
  bool full = false;
  bool Full() const { return full || n + 1 >= size; }
  // With size 8 and n 5, a piece of 3 needs 9 and is refused. `full` then stays set, so a later,
  // shorter piece can't slip in behind the gap.
  void Put(const char *s, size_t k) {
    if (full || n + k + 1 > size) {
      full = true;
      return;
    }
    std::memcpy(p + n, s, k);
    n += k;
  }
  void Put(const char *s) { Put(s, std::strlen(s)); }
};
}  // namespace

// Takes each bracketed part of the dump name: "Voskel - Ferrion Version (USA) (Rev 1)" gives "USA"
// and "Rev 1" with a middle dot between them. A null row gives an empty text.
void LC_Edition(const LC_Game *row, char *buffer, size_t size) {
  if (!buffer || !size) return;
  Out o{buffer, size};
  const char *s = row ? row->dumpName : nullptr;
  bool first = true;
  while (s && (s = std::strchr(s, '(')) && !o.Full()) {
    const char *close = std::strchr(s, ')');
    if (!close) break;
    if (!first) o.Put("  \xC2\xB7  ");
    first = false;
    for (const char *c = s + 1; c < close && !o.Full(); c++) {
      // Reading c[1] stays within the string, since c is before the closing bracket. The extra
      // step skips the space that " / " already replaces.
      if (c[0] == ',' && c[1] == ' ') {
        o.Put(" / ");
        c++;
      } else {
        o.Put(c, 1);
      }
    }
    s = close + 1;
  }
  buffer[o.n] = 0;
}

int LC_HasDigests(void) {
  for (const LC_Game &g : sGames)
    if (g.sha1[0] && *g.sha1[0]) return 1;
  return 0;
}

void LC_PlayableNames(char *buffer, size_t size) {
  if (!buffer || !size) return;
  Out o{buffer, size};
  // `left` counts the playable rows still to be written, the current one included, and so picks
  // the separator. Three rows see 3, 2 and 1, which gives "A, B and C"; two give "A and B".
  int left = 0;
  for (const LC_Game &g : sGames) left += g.sha1[0] && *g.sha1[0];
  for (const LC_Game &g : sGames) {
    if (!(g.sha1[0] && *g.sha1[0]) || o.Full()) continue;
    o.Put(g.shortName);
    o.Put(left > 2 ? ", " : left == 2 ? " and " : "");
    left--;
  }
  buffer[o.n] = 0;
}

void LC_Init(const char *root, const char *work) {
  // A root that doesn't fit is refused whole: a cut path could name another folder.
  if (!root) root = ".";
  if (!work) work = root;
  // Both lengths are tested before either copy, so the two folders change together or not at all.
  if (std::strlen(root) >= sizeof sRoot || std::strlen(work) >= sizeof sWork) {
    Say(nullptr, 0, "the library's folder paths are over %d characters: %s stays the library", (int)sizeof sRoot - 1,
        sRoot);
    return;
  }
  // memmove, because a caller may pass a pointer that came from Root() or Work().
  std::memmove(sRoot, root, std::strlen(root) + 1);
  std::memmove(sWork, work, std::strlen(work) + 1);
}

void LC_SetClock(time_t time) { sClock = time; }

// The row must not be null. Unlike PathOf, this leaves a cut path in `out`; a result of size or
// more tells of it.
int LC_GameDir(const LC_Game *row, char *out, size_t size) {
  return std::snprintf(out, size, "%s/%s", sRoot, row->folder);
}

int LC_GameWorkDir(const LC_Game *row, char *out, size_t size) {
  return std::snprintf(out, size, "%s/%s", sWork, row->folder);
}

int LC_HasRom(const LC_Game *row) {
  char path[kPathMax];
  return PathOf(path, sizeof path, "%s/%s/%s.vhx", sRoot, row->folder, row->folder) && IsFile(path);
}

// header.bin alone isn't enough: one of the two further names must be there too. A path that
// doesn't fit counts as absent.
int LC_HasFilesIn(const char *folder) {
  char path[kPathMax];
  auto has = [&](const char *name) { return QZ_PathJoin(path, sizeof path, folder, name) && IsFile(path); };
  return has("header.bin") && (has(".qzport-extracted") || has("a/0/0/0"));
}

// The extracted files are looked for under the work root but the ROM copy under the library root;
// the two may differ.
int LC_HasFiles(const LC_Game *row) {
  char dir[kPathMax], rom[kPathMax];
  if (!QZ_PathJoin(dir, sizeof dir, sWork, row->folder)) return 0;
  // With its ROM copy there, a folder holds the game's files only when the
  // copy's extraction finished in it.
  if (PathOf(rom, sizeof rom, "%s/%s/%s.vhx", sRoot, row->folder, row->folder) && IsFile(rom))
    return LC_HasFilesOf(dir, rom);
  return LC_HasFilesIn(dir);
}

int LC_HasSave(const LC_Game *row) {
  char path[kPathMax];
  return PathOf(path, sizeof path, "%s/%s/save.bin", sRoot, row->folder) && IsFile(path);
}

// The rows point into the static table, and the scan stops at max, so LC_IsFlat can pass 1 just to
// learn whether any game folder exists.
int LC_Scan(const LC_Game **rows, int max) {
  int n = 0;
  char dir[kPathMax];
  for (const LC_Game &g : sGames) {
    if (n >= max) break;
    if (QZ_PathJoin(dir, sizeof dir, sRoot, g.folder) && IsDir(dir)) rows[n++] = &g;
  }
  return n;
}
