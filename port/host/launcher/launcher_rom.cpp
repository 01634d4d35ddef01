// ROM import (one pass: copy and digest), verification against the
// supported dump, the launcher's streaming extraction and removal.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/path_join.h"
#include "launcher/launcher_util.h"
#include "math/math_crc.h"
#include "hw/sim_romtree.h"
#include "hw/sim_vhx.h"
#include "base/options.h"

using namespace lc;

// Progress, written by the working thread and read by the interface's.
static std::atomic<int> sCopyPercent;
// The two halves of PORT_ExtractPercent: LC_ExtractRom sets the image's size and clears the byte
// count before its walk, then CopyOut adds each chunk it has handled.
static std::atomic<long long> sRomSize, sExtractBytes;
// Pause after each file written, in microseconds; LC_ExtractRom sets it from a millisecond option,
// and 0 means no pause.
static long sSlowUs;
// What made the last extraction fail, for the import's message ("" when no entry did).
static char sExtractFailure[640];

int LC_CopyPercent(void) { return sCopyPercent.load(std::memory_order_relaxed); }

// The share is taken of the whole image, not of the bytes its files add up to, so a finished
// extraction need not show 100. With 32 MiB copied from a 128 MiB image it gives 25. A size of 0,
// as before the first extraction, gives 0 instead of a division by zero.
int PORT_ExtractPercent(void) {
  long long size = sRomSize.load(std::memory_order_relaxed);
  return size ? (int)(sExtractBytes.load(std::memory_order_relaxed) * 100 / size) : 0;
}

namespace lc {

void Sha1Init(Sha1 *s) { DGT_Hash2Reset(s); }

// The hash takes its length as a u32, so longer input is fed in pieces of at most 1 GiB: 2.5 GiB
// goes in as 1, 1 and 0.5. The loop's step uses the k set in its body.
void Sha1Update(Sha1 *s, const void *data, size_t length) {
  const u8 *p = (const u8 *)data;
  for (size_t k; length; p += k, length -= k) {
    k = std::min<size_t>(length, 1u << 30);
    DGT_Hash2SetSource(s, p, (u32)k);
  }
}

// Writes two lower-case digits per byte, high half first, so 0xA7 becomes "a7". The terminator at
// 40 relies on a digest of 20 bytes.
void Sha1Hex(Sha1 *s, char out[41]) {
  u8 d[DGT_HASH2_DIGEST_SIZE];
  DGT_Hash2GetDigest(s, d);
  static const char kHex[] = "0123456789abcdef";
  for (int i = 0; i < DGT_HASH2_DIGEST_SIZE; i++) out[2 * i] = kHex[d[i] >> 4], out[2 * i + 1] = kHex[d[i] & 15];
  out[40] = 0;
}

}  // namespace lc

static const char *RegionName(char letter) {
  switch (letter) {
    case 'D': return "Germany";
    case 'E': return "USA";
    case 'F': return "France";
    case 'I': return "Italy";
    case 'J': return "Japan";
    case 'K': return "Korea";
    case 'O': return "USA/Europe";
    case 'P': return "Europe";
    case 'S': return "Spain";
    default: return "another region";
  }
}

// Looks at the first digest alone: a null or an empty string there means the row has none. The
// list must be filled from the front, as Matches also stops at its first empty place.
static bool Playable(const LC_Game *row) { return row->sha1[0] && row->sha1[0][0]; }

// Reads exactly n bytes or fails; reaching the end of the file early is a failure. pread leaves
// the file position alone, which lets RomIs and LC_ImportRom check the header first and still
// fread from byte 0.
static bool ReadAt(FILE *f, u64 offset, void *out, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t k = pread(fileno(f), (u8 *)out + got, n - got, (off_t)(offset + got));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    got += (size_t)k;
  }
  return true;
}

// Each byte is widened to u32 before its shift, so a top byte of 0x80 or more doesn't shift into
// an int's sign bit. The bytes 00 02 00 00 give 512.
static u32 Le32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// A failed read gives 0, which the caller can't tell from a stored 0.
static u32 Read32(FILE *f, u64 offset) {
  u8 b[4];
  return ReadAt(f, offset, b, 4) ? Le32(b) : 0;
}

// The size of an open regular file; -1 for anything else.
static long long RegularSize(FILE *f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) ? (long long)st.st_size : -1;
}

// Returns the game's row, or null after a message for the user. The capacity is 128 KiB shifted
// left by the low four bits of header byte 20: a value of 10 gives 128 MiB, and 15 gives 4 GiB,
// which is why it is a long long. It is set once the checksum fits, even if the ROM is then
// refused.
static const LC_Game *CheckHeader(FILE *file, long long fileSize, long long *capacity, char *message, size_t size) {
  u8 h[512];
  // The size test comes first, so a short file is refused without a read. The checksum covers the
  // first 350 bytes and is stored right after them, low byte first.
  if (fileSize < 512 || !ReadAt(file, 0, h, sizeof h) ||
      MATHi_CRC16CalcFrom(0xFFFF, h, 350) != (h[350] | h[351] << 8)) {
    Say(message, size, "This file is not a VQH ROM (%lld bytes, no valid VQH header).", fileSize);
    return nullptr;
  }
  // Each array is one byte longer than its field and starts zeroed, so the copied text is
  // terminated.
  char code[5] = {}, title[13] = {};
  std::memcpy(code, h + 12, 4);
  std::memcpy(title, h, 12);
  *capacity = 131072LL << (h[20] & 15);
  if (const LC_Game *row = LC_GameByCode(code)) {
    if (!Playable(row)) {
      // A build that knows no digest at all says so, not that the ROM is wrong.
      if (!LC_HasDigests())
        Say(message, size,
            "%s (%s) can't be added: this build was made without the digests of the supported ROM dumps: see the "
            "README.",
            row->title, code);
      else Say(message, size, "%s (%s) is not playable in this build yet.", row->title, code);
      return nullptr;
    }
    // A file smaller than its chip passes here as a trimmed dump, and PadFF makes up the
    // difference for the digest. Only a larger one is refused.
    if (*capacity < fileSize) {
      Say(message, size, "This %s file is bigger than its chip (%lld bytes): not a clean dump.", row->title, fileSize);
      return nullptr;
    }
    return row;
  }
  int count;
  const LC_Game *games = LC_Games(&count);
  for (int i = 0; i < count; i++) {
    // The first three characters name the game and the fourth its region, so a match on three is
    // the same game from elsewhere: "ABCP" against a row "ABCE" is reported as Europe against USA.
    // The length test makes sure there is a fourth character to read.
    if (std::strlen(code) == 4 && std::strncmp(games[i].code, code, 3) == 0) {
      Say(message, size, "This is %s (%s, %s). This build plays the %s dump (%s) only.", games[i].title,
          RegionName(code[3]), code, RegionName(games[i].code[3]), games[i].code);
      return nullptr;
    }
  }
  Say(message, size, "This ROM is \"%s\" (%s), a game this build doesn't play.", title, code);
  return nullptr;
}

// The padding of a trimmed dump up to its chip's capacity.
static void PadFF(Sha1 *sha, long long from, long long capacity) {
  static u8 sFF[1 << 16];
  // Runs the fill once, on the first call, through the initializer of a static.
  static const bool sFilled = (std::memset(sFF, 0xFF, sizeof sFF), true);
  (void)sFilled;
  // A 60 MiB file for a 64 MiB chip feeds 4 MiB of 0xFF in 64 rounds; a last partial round is cut
  // to what remains. With from equal to capacity nothing is fed.
  for (long long at = from; at < capacity;) {
    size_t k = (size_t)std::min<long long>((long long)sizeof sFF, capacity - at);
    Sha1Update(sha, sFF, k);
    at += (long long)k;
  }
}

// A row can list several accepted digests; the first null or empty place ends the list. The
// comparison is exact, so the table's digests must be in lower case like Sha1Hex's.
static bool Matches(const LC_Game *row, const char *hex) {
  for (const char *d : row->sha1) {
    if (!d || !*d) break;
    if (std::strcmp(d, hex) == 0) return true;
  }
  return false;
}

namespace lc {

// Checks a file without any message: 0 when its header leads to this very row and its padded
// digest is one of the row's, -1 for everything else, including a file that can't be read.
int RomIs(const char *path, const LC_Game *row) {
  FILE *f = std::fopen(path, "rb");
  if (!f) return -1;
  long long size = RegularSize(f), capacity = 0;
  u8 *buf = nullptr;
  // The order matters: a size of -1 stops before the header is read, and the buffer is allocated
  // last, so on an earlier failure buf is still null and free does nothing.
  bool ok = size >= 0 && CheckHeader(f, size, &capacity, nullptr, 0) == row &&
            (buf = (u8 *)std::malloc(1 << 20)) != nullptr;
  Sha1 sha;
  Sha1Init(&sha);
  long long total = 0;
  for (size_t n; ok && (n = std::fread(buf, 1, 1 << 20, f)) > 0; total += (long long)n) Sha1Update(&sha, buf, n);
  // A total that differs from the size taken at the start means the file changed or was cut short
  // while it was read.
  ok = ok && !std::ferror(f) && total == size;
  std::free(buf);
  std::fclose(f);
  if (!ok) return -1;
  PadFF(&sha, total, capacity);
  char hex[41];
  Sha1Hex(&sha, hex);
  return Matches(row, hex) ? 0 : -1;
}

}  // namespace lc

// Returns 0 on success, -1 when the file can't be read, -2 when its header is refused, and -3 when
// anything fails after that. The row is handed out only on success, and rowOut may be null.
int LC_ImportRom(const char *path, const LC_Game **rowOut, char *message, size_t size) {
  FILE *in = path ? std::fopen(path, "rb") : nullptr;
  const long long fileSize = in ? RegularSize(in) : -1;
  if (fileSize < 0) {
    if (in) std::fclose(in);
    Say(message, size, "That file couldn't be read.");
    return -1;
  }
  sCopyPercent.store(0, std::memory_order_relaxed);
  long long capacity = 0;
  const LC_Game *row = CheckHeader(in, fileSize, &capacity, message, size);
  if (!row) {
    std::fclose(in);
    return -2;
  }

  char gameDir[kPathMax], workDir[kPathMax], romCopy[kPathMax], tmp[kPathMax];
  // If any path doesn't fit, paths is false and no folder or file is created; the cleanup at the
  // end tests it too before it uses tmp.
  bool paths = QZ_PathJoin(gameDir, sizeof gameDir, Root(), row->folder) &&
               QZ_PathJoin(workDir, sizeof workDir, Work(), row->folder) &&
               PathOf(romCopy, sizeof romCopy, "%s/%s.vhx", gameDir, row->folder) &&
               PathOf(tmp, sizeof tmp, "%s/import.tmp", gameDir);
  // Remember which folders this call created, so that a failed import takes back those and leaves
  // older ones alone.
  bool madeGame = false, madeWork = false;
  if (paths && !IsDir(gameDir)) madeGame = mkdir(gameDir, 0755) == 0;
  if (paths && std::strcmp(gameDir, workDir) != 0 && !IsDir(workDir)) madeWork = mkdir(workDir, 0755) == 0;

  FILE *out = paths ? std::fopen(tmp, "wb") : nullptr;
  u8 *buf = (u8 *)std::malloc(1 << 20);
  bool ok = out && buf;
  if (!ok) Say(message, size, "The ROM couldn't be written into %s.", gameDir);

  // One pass: each chunk feeds the digest and the copy.
  Sha1 sha;
  Sha1Init(&sha);
  long long copied = 0;
  // The copy goes to import.tmp, so a ROM copy from an earlier import stays untouched until the
  // new one has passed its digest.
  for (size_t n; ok && (n = std::fread(buf, 1, 1 << 20, in)) > 0;) {
    Sha1Update(&sha, buf, n);
    if (std::fwrite(buf, 1, n, out) != n) {
      ok = false;
      Say(message, size, "The ROM couldn't be copied (is the disk full?).");
      break;
    }
    copied += (long long)n;
    // CheckHeader has refused files under 512 bytes, so fileSize can't be 0 here.
    sCopyPercent.store((int)(copied * 100 / fileSize), std::memory_order_relaxed);
    // Start the disk writes early, so the closing commit doesn't wait for all.
    if (copied % (8 << 20) == 0 && std::fflush(out) == 0)
      sync_file_range(fileno(out), copied - (8 << 20), 8 << 20, SYNC_FILE_RANGE_WRITE);
  }
  if (ok) {
    const bool whole = !std::ferror(in) && copied == fileSize;
    // The stream counts as closed whatever SyncClose returns; clearing out keeps the cleanup below
    // from closing it a second time.
    const bool closed = SyncClose(out) == 0;
    out = nullptr;
    if (!whole || !closed) {
      ok = false;
      Say(message, size, "The ROM couldn't be copied (is the disk full?).");
    }
  }
  std::fclose(in);
  std::free(buf);

  if (ok) {
    // Only the digest gets the padding; the stored copy keeps the file's own length. This way a
    // trimmed and a full dump of the same chip give the same digest.
    PadFF(&sha, copied, capacity);
    char hex[41];
    Sha1Hex(&sha, hex);
    std::fprintf(stderr, "qzport: launcher: import %s: %lld bytes, sha1 (padded to %lld) %s\n", path, fileSize,
                 capacity, hex);
    if (!Matches(row, hex)) {
      ok = false;
      Say(message, size, "This %s ROM is not the supported dump (sha1 %s): it may be a bad dump or another version.",
          row->title, hex);
    }
  }
  // The rename waits for the digest to match, so a bad dump can't replace a good copy already in
  // place.
  if (ok && RenameOver(tmp, romCopy) != 0) {
    ok = false;
    Say(message, size, "The ROM couldn't be put in place (%s).", ErrorText());
  }
  // Files extracted whole from this same image stay; any others are extracted again.
  if (ok && !LC_HasFilesOf(workDir, romCopy) && LC_ExtractRom(romCopy, workDir) == 0) {
    // RemoveFiles walks romCopy to learn which files to delete, so it has to run before the image
    // itself is removed.
    RemoveFiles(romCopy, workDir);
    std::remove(romCopy);
    ok = false;
    if (sExtractFailure[0]) Say(message, size, "The ROM's files couldn't be extracted: %s.", sExtractFailure);
    else Say(message, size, "The ROM's files couldn't be extracted (is the disk full?).");
  }
  if (ok) {
    if (rowOut) *rowOut = row;
    std::fprintf(stderr, "qzport: launcher: imported %s into %s\n", row->title, gameDir);
    return 0;
  }
  // Still open only when the copy loop stopped early or the buffer couldn't be allocated.
  if (out) std::fclose(out);
  if (paths) std::remove(tmp);
  // rmdir takes only empty folders, so the temporary file has to go first, and a folder that holds
  // anything else stays.
  if (madeWork) rmdir(workDir);
  if (madeGame) rmdir(gameDir);
  return -3;
}

// ---- the walk ----

namespace {

enum { kWindow = 1 << 16 };

// Read-ahead over the name table and the allocation table: their entries
// are read in order, a few bytes apart.
struct Window {
  // Holds the image's bytes from at up to at + len; a len of 0 marks the window as empty.
  u8 bytes[kWindow];
  u64 at = 0;
  size_t len = 0;
};

struct WalkState {
  RomWalk *walk;
  u8 said[32];  // left-out entries logged in this walk, by kind
  Window windows[2];  // the name table's, the allocation table's
};

// Serves a small read from the table's own window. With one window shared by both tables, going
// back and forth between them would refill it each time.
bool TableRead(void *ctx, int table, u64 offset, void *out, size_t n) {
  WalkState &s = *(WalkState *)ctx;
  FILE *rom = s.walk->rom;
  Window &w = s.windows[table ? 1 : 0];
  // The read must lie wholly inside the window, or the window is refilled starting at offset. With
  // at 0x1000 and len 0x10000, 8 bytes at 0x10FFC would end at 0x11004, past 0x11000, so the
  // window moves to 0x10FFC.
  if (offset < w.at || offset + n > w.at + w.len) {
    if (n > kWindow) return ReadAt(rom, offset, out, n);
    ssize_t k;
    do k = pread(fileno(rom), w.bytes, kWindow, (off_t)offset);
    while (k < 0 && errno == EINTR);
    // Near the image's end a short window is normal, and the read fails only if its own n bytes
    // aren't there. After an error len is 0, so old bytes aren't taken for the new offset.
    w.at = offset;
    w.len = k > 0 ? (size_t)k : 0;
    if (n > w.len) return false;
  }
  std::memcpy(out, w.bytes + (offset - w.at), n);
  return true;
}

const char *What(const SIM_RomTreeEntry &e) { return e.isDir ? "the directory" : "the file"; }

// The walk's entries to the launcher's callback; what is left out is logged.
// Each kind of left-out entry is logged for its first 16 entries of a walk
// only: a damaged image can list the same fault for thousands of entries
// (the walk's count of entries that failed still counts them all).
int Visit(void *ctx, const SIM_RomTreeEntry &e) {
  enum { kSaidMax = 16 };
  WalkState *st = (WalkState *)ctx;
  RomWalk *w = st->walk;
  // A name the folder can't take is left out by design (the image still
  // extracts); any other entry left out leaves the extraction unfinished.
  if (e.event == SIM_ROMTREE_BAD_NAME) w->refused++;
  else if (e.event != SIM_ROMTREE_FILE && e.event != SIM_ROMTREE_DIR && e.event != SIM_ROMTREE_DIR_END)
    NoteBad(w, e.path && *e.path ? e.path : "the name table");
  if (e.event != SIM_ROMTREE_FILE && e.event != SIM_ROMTREE_DIR && e.event != SIM_ROMTREE_DIR_END) {
    u8 &said = st->said[(u32)e.event & 31];
    // This comes after the counting above, so entries that are no longer logged still count as
    // refused or are noted as the first bad one.
    if (said >= kSaidMax) return 0;
    said++;
  }
  switch (e.event) {
    // The callback's kind is 0 for a file, 1 for a directory and 2 for a directory's end. For
    // kinds 0 and 2 only a negative answer is passed on; for a directory the answer goes to the
    // walk unchanged, so ExtractFn's 1 reaches it.
    case SIM_ROMTREE_FILE: return w->callback(w, e.path, 0, e.start, e.end, e.depth) < 0 ? -1 : 0;
    case SIM_ROMTREE_DIR: return w->callback(w, e.path, 1, 0, 0, e.depth);
    case SIM_ROMTREE_DIR_END: return w->callback(w, e.path, 2, 0, 0, e.depth) < 0 ? -1 : 0;
    case SIM_ROMTREE_BAD_NAME:
      std::fprintf(stderr, "qzport: extracting: %s %s in \"%s\" skipped: not a name this folder can take\n", What(e),
                   SIM_VHXShownName(e.name).c_str(), e.path);
      return 0;
    case SIM_ROMTREE_TOO_LONG:
      std::fprintf(stderr, "qzport: extracting: %s/... skipped: its path is over %d characters\n", e.path,
                   SIM_ROMTREE_PATH_MAX - 1);
      return 0;
    case SIM_ROMTREE_NO_ALLOCATION:
      std::fprintf(stderr, "qzport: extracting: %s skipped: its allocation entry lies outside the image\n", e.path);
      return 0;
    case SIM_ROMTREE_DIR_OUTSIDE:
      std::fprintf(stderr, "qzport: extracting: directory 0x%04X: its entry or list lies outside the name table\n",
                   e.id);
      return 0;
    case SIM_ROMTREE_LIST_CUT:
      std::fprintf(stderr, "qzport: extracting: an entry of directory 0x%04X runs past the name table's end\n", e.id);
      return 0;
    case SIM_ROMTREE_RESERVED:
      std::fprintf(stderr, "qzport: extracting: a directory without a name (type byte 0x80) in \"%s\" skipped\n",
                   e.path);
      return 0;
    case SIM_ROMTREE_DIR_AGAIN:
      std::fprintf(stderr, "qzport: extracting: directory 0x%04X (%s) is listed again: skipped\n", e.id, e.path);
      return 0;
    case SIM_ROMTREE_FILE_AGAIN:
      std::fprintf(stderr, "qzport: extracting: %s has the file id 0x%04X of a file already written: skipped\n",
                   e.path, e.id);
      return 0;
  }
  return 0;
}

}  // namespace

namespace lc {

// Keeps the first path and ignores later ones, so the message names where the trouble began.
void NoteBad(RomWalk *walk, const char *path) {
  if (!walk->firstBad[0]) std::snprintf(walk->firstBad, sizeof walk->firstBad, "%s", path);
}

// Opens the image for the length of the walk, so callbacks can read through walk->rom, and sets it
// back to null at the end. Entries left out are added to skipped and still give 0; -1 means the
// image couldn't be opened or walked.
int Walk_(RomWalk *walk, const char *romPath) {
  walk->rom = std::fopen(romPath, "rb");
  if (!walk->rom) return -1;
  walk->romSize = RegularSize(walk->rom);
  static WalkState s;  // one walk at a time (the copy buffer is shared too)
  s.walk = walk;
  std::memset(s.said, 0, sizeof s.said);
  // The state is static, so the windows still hold the last walk's bytes; without this they could
  // be served for another image.
  s.windows[0].len = s.windows[1].len = 0;
  const SIM_RomTreeSource source{TableRead, &s, Read32(walk->rom, 64), Read32(walk->rom, 68), Read32(walk->rom, 72)};
  int r = -1;
  if (walk->romSize >= 0) {
    // LC_ExtractRom writes into a temporary folder but passes the final one as nameFolder, so that
    // one is used for the names. Otherwise it is the folder itself, or the current directory.
    const char *named = walk->nameFolder ? walk->nameFolder : walk->folder ? walk->folder : ".";
    const int leftOut = SIM_RomTreeWalk(source, SIM_FolderName(named), Visit, &s);
    if (leftOut >= 0) walk->skipped += leftOut, r = 0;
  }
  std::fclose(walk->rom);
  walk->rom = nullptr;
  return r;
}

}  // namespace lc

// Copies bytes start..end of the image into a new file; 1, or 0 after a
// line on what failed (a partial file is deleted).
static int CopyOut(RomWalk *walk, const char *path, u32 start, u32 end) {
  static u8 sBuf[1 << 16];
  // end is exclusive, so a file may finish exactly at the image's last byte, and start equal to
  // end makes an empty file.
  if (end < start || (long long)end > walk->romSize) {
    std::fprintf(stderr, "qzport: extracting: %s: bytes 0x%X-0x%X lie outside the image (%lld bytes)\n", path, start,
                 end, walk->romSize);
    return 0;
  }
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::fprintf(stderr, "qzport: extracting: can't write %s (%s)\n", path, ErrorText());
    return 0;
  }
  bool ok = true;
  // Bytes 0x1000 to 0x21800 go out as two chunks of 64 KiB and one of 2 KiB.
  for (u64 at = start; ok && at < end;) {
    const size_t k = (size_t)std::min<u64>(sizeof sBuf, end - at);
    ok = ReadAt(walk->rom, at, sBuf, k);
    // write may take only part of a chunk, so put tracks how far it got. A result of 0 counts as a
    // failure, which keeps the loop from spinning.
    for (size_t put = 0; ok && put < k;) {
      ssize_t n = write(fd, sBuf + put, k - put);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) put += (size_t)n;
    }
    at += k;
    sExtractBytes.fetch_add((long long)k, std::memory_order_relaxed);
  }
  // close comes first in the expression so that it runs even after a failed write; its own error
  // also counts, as a write error may show up only there.
  ok = close(fd) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "qzport: extracting: %s couldn't be written whole (%s): deleted\n", path, ErrorText());
    unlink(path);
    return 0;
  }
  if (sSlowUs) usleep((useconds_t)sSlowUs);
  return 1;
}

// Writes one entry under w->folder. A failure is counted and the walk goes on, so the final
// message can tell how many entries failed; LC_ExtractRom then discards the whole tree.
static int ExtractFn(RomWalk *w, const char *path, int kind, u32 start, u32 end, int) {
  char full[kPathMax];
  if (kind == 2) return 0;
  if (!QZ_PathJoin(full, sizeof full, w->folder, path)) {
    std::fprintf(stderr, "qzport: extracting: %s/%s: the path is too long\n", w->folder, path);
    w->failed++;
    return kind == 1 ? 1 : 0;
  }
  if (kind == 1) {
    // A directory that already exists is fine, but a file in its place is not.
    if (mkdir(full, 0755) == 0 || (errno == EEXIST && IsDir(full))) return 0;
    std::fprintf(stderr, "qzport: extracting: can't make %s (%s)\n", full, ErrorText());
    w->failed++;
    NoteBad(w, path);
    return 1;
  }
  if (CopyOut(w, full, start, end)) {
    w->done++;
  } else {
    w->failed++;
    NoteBad(w, path);
  }
  return 0;
}

// The marker's identity of an image: its plain SHA-1, and the size and time
// under which that digest was taken (so a folder is checked without reading
// the image again while the image stays the same file).
struct ImageId {
  char sha1[41];
  long long size, mtime;
};

// Fills in size and time and leaves sha1 alone, so DigestOf can complete the same ImageId. The
// time is in nanoseconds.
static bool StatId(const char *rom, ImageId *id) {
  struct stat st;
  if (stat(rom, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id->size = (long long)st.st_size;
  id->mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

// Hashes the file's bytes as they are, without PadFF, so for a trimmed image this differs from the
// digest the import checks. out is written only on success.
static bool DigestOf(const char *rom, char out[41]) {
  FILE *f = std::fopen(rom, "rb");
  if (!f) return false;
  static u8 buf[1 << 20];
  Sha1 sha;
  Sha1Init(&sha);
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) Sha1Update(&sha, buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (ok) Sha1Hex(&sha, out);
  return ok;
}

// LC_HasFilesOf parses this exact text with sscanf, so the two formats must change together.
static int MarkerText(const ImageId &id, int files, char *out, size_t size) {
  return std::snprintf(out, size, "%d files\nsha1 %s\nimage %lld bytes, time %lld\n", files, id.sha1, id.size,
                       id.mtime);
}

const char *LC_ExtractFailure(void) { return sExtractFailure; }

// Returns 1 only if the folder has header.bin and a marker that fits this image; a missing or
// unreadable marker gives 0, which makes the import extract again.
int LC_HasFilesOf(const char *folder, const char *rom) {
  char path[kPathMax], text[256] = {0};
  if (!QZ_PathJoin(path, sizeof path, folder, "header.bin") || !IsFile(path)) return 0;
  if (!QZ_PathJoin(path, sizeof path, folder, ".qzport-extracted")) return 0;
  const long long n = ReadAll(path, text, sizeof text - 1);
  // Text that fills the buffer may have been cut, so it is refused; this also leaves room for the
  // terminator.
  if (n < 0 || n >= (long long)sizeof text - 1) return 0;
  text[n] = 0;
  ImageId id{};
  int files = 0;
  if (std::sscanf(text, "%d files\nsha1 %40s\nimage %lld bytes, time %lld", &files, id.sha1, &id.size, &id.mtime) !=
      4)
    return 0;
  ImageId now{};
  if (!StatId(rom, &now)) return 0;
  if (now.size == id.size && now.mtime == id.mtime) return 1;
  // Another size rules the image out without hashing. With the same size but another time, as
  // after a fresh copy, the digest decides.
  return now.size == id.size && DigestOf(rom, now.sha1) && std::strcmp(now.sha1, id.sha1) == 0;
}

// Empties and removes a folder tree; what can't go is left.
static void RemoveTree(const char *path) {
  struct stat st;
  // lstat doesn't follow links, so a link to a folder is itself unlinked and the folder it points
  // to keeps its contents.
  if (lstat(path, &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    if (DIR *d = opendir(path)) {
      char sub[kPathMax];
      while (struct dirent *e = readdir(d)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        // An entry whose path is too long is passed over; its folder is then not empty, so the
        // rmdir below leaves it.
        if (QZ_PathJoin(sub, sizeof sub, path, e->d_name)) RemoveTree(sub);
      }
      closedir(d);
    }
    rmdir(path);
  } else {
    unlink(path);
  }
}

// Moves each entry of the finished temporary folder over its place in the
// folder; false (after a line) when one can't be moved.
static bool MoveIntoPlace(const char *tmp, const char *folder, const char *last) {
  DIR *d = opendir(tmp);
  if (!d) return false;
  bool ok = true;
  char from[kPathMax], to[kPathMax];
  while (struct dirent *e = readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..") || !std::strcmp(e->d_name, last)) continue;
    if (!QZ_PathJoin(from, sizeof from, tmp, e->d_name) || !QZ_PathJoin(to, sizeof to, folder, e->d_name)) {
      ok = false;
      break;
    }
    // rename can't replace a directory that isn't empty, so the old entry has to go first.
    RemoveTree(to);  // an earlier extraction's part
    if (rename(from, to) != 0) {
      std::fprintf(stderr, "qzport: extracting: can't move %s into %s (%s)\n", e->d_name, folder, ErrorText());
      ok = false;
      break;
    }
  }
  closedir(d);
  return ok;
}

// Returns the number of files extracted, not counting header.bin, or 0 on any failure. The
// temporary folder lies inside the target folder, so moving entries into place is a plain rename.
int LC_ExtractRom(const char *path, const char *folder) {
  FILE *f = std::fopen(path, "rb");
  if (!f) return 0;
  const long long size = RegularSize(f);
  std::fclose(f);
  std::fprintf(stderr, "qzport: extracting %s\n", path);
  sRomSize.store(size > 0 ? size : 0, std::memory_order_relaxed);
  sExtractBytes.store(0, std::memory_order_relaxed);
  sSlowUs = QzOptionInt("QZPORT_EXTRACT_SLOW_MS", 0, 1, 59999) * 1000;

  // The tree goes into a temporary folder and into place only whole, and
  // the marker comes last: a folder is never taken for a whole extraction
  // when it is not one.
  char tmp[kPathMax], marker[kPathMax], target[kPathMax];
  sExtractFailure[0] = 0;
  if (!QZ_PathJoin(tmp, sizeof tmp, folder, ".qzport-extracting") ||
      !QZ_PathJoin(marker, sizeof marker, folder, ".qzport-extracted")) {
    std::fprintf(stderr, "qzport: extracting: %s: the path is too long\n", folder);
    return 0;
  }
  // An interrupted run may have left its temporary folder behind, and mkdir would fail on it.
  RemoveTree(tmp);
  if (mkdir(tmp, 0755) != 0) {
    // The system's reason reaches the user: a read-only folder is not a full disk.
    std::snprintf(sExtractFailure, sizeof sExtractFailure, "can't make %.500s (%s)", tmp, ErrorText());
    std::fprintf(stderr, "qzport: extracting: %s\n", sExtractFailure);
    return 0;
  }
  RomWalk w{};
  w.callback = ExtractFn;
  w.folder = tmp;
  w.nameFolder = folder;
  const bool walked = Walk_(&w, path) == 0;
  if (walked && w.done > 0) {
    // Walk_ has closed the image and cleared w.rom, so it is opened again for CopyOut, which also
    // needs romSize.
    if (!PathOf(target, sizeof target, "%s/header.bin", tmp) || !(w.rom = std::fopen(path, "rb"))) {
      w.failed++;
      NoteBad(&w, "header.bin");
    } else {
      w.romSize = RegularSize(w.rom);
      if (!CopyOut(&w, target, 0, 512)) {
        w.failed++;
        NoteBad(&w, "header.bin");
      }
      std::fclose(w.rom);
      w.rom = nullptr;
    }
  }
  ImageId id{};
  // skipped includes the names that were refused by design, so it may be as large as refused but
  // no larger. With 3 refused, 3 skipped passes, while 4 skipped means one entry was lost to
  // damage.
  bool ok = walked && w.done > 0 && w.failed == 0 && w.skipped <= w.refused;
  if (ok && !(StatId(path, &id) && DigestOf(path, id.sha1))) {
    std::fprintf(stderr, "qzport: extracting: %s can't be read again for its digest\n", path);
    ok = false;
  }
  sExtractFailure[0] = 0;
  if (!ok) {
    RemoveTree(tmp);
    const int bad = w.failed + w.skipped - w.refused;
    if (bad > 0)
      std::snprintf(sExtractFailure, sizeof sExtractFailure, "%s failed (%d entries in all)",
                    w.firstBad[0] ? w.firstBad : "an entry", bad);
    if (!walked) std::fprintf(stderr, "qzport: extracting %s failed: its file system can't be read\n", path);
    else if (bad == 0) std::fprintf(stderr, "qzport: extracting %s failed: it holds no file\n", path);
    else
      std::fprintf(stderr, "qzport: extracting %s failed at %s (%d entries in all): nothing was put in place\n", path,
                   w.firstBad[0] ? w.firstBad : "an entry", bad);
    return 0;
  }
  // The marker waits in the temporary folder (a name the tree can't take)
  // and goes into place last.
  char text[160], waiting[kPathMax];
  const int n = MarkerText(id, w.done, text, sizeof text);
  // The old marker goes before any entry is moved: if the move is interrupted, the folder has no
  // marker and LC_HasFilesOf doesn't take the mix of old and new files for a whole extraction.
  std::remove(marker);
  if (n < 0 || !QZ_PathJoin(waiting, sizeof waiting, tmp, ".qzport-extracted") ||
      WriteVerified(waiting, text, (size_t)n, 1) != 0) {
    std::snprintf(sExtractFailure, sizeof sExtractFailure, "the marker %.500s couldn't be written (%s)", marker,
                  ErrorText());
    std::fprintf(stderr, "qzport: extracting: %s\n", sExtractFailure);
    RemoveTree(tmp);
    return 0;
  }
  if (!MoveIntoPlace(tmp, folder, ".qzport-extracted") || rename(waiting, marker) != 0) {
    std::snprintf(sExtractFailure, sizeof sExtractFailure, "%.500s couldn't be put in place whole (%s)", folder,
                  ErrorText());
    std::fprintf(stderr, "qzport: extracting: %s\n", sExtractFailure);
    RemoveTree(tmp);
    return 0;
  }
  // All entries and the marker have been moved out by now, so the folder is empty.
  rmdir(tmp);
  std::fprintf(stderr, "qzport: %d files extracted\n", w.done);
  return w.done;
}

// A directory can be removed only once it is empty, so nothing is done at its start (kind 1) and
// rmdir waits for its end (kind 2). A directory that still holds other files stays, and that isn't
// counted as a failure.
static int RemoveFn(RomWalk *w, const char *path, int kind, u32, u32, int) {
  char full[kPathMax];
  if (kind == 1) return 0;
  if (!QZ_PathJoin(full, sizeof full, w->folder, path)) {
    w->failed++;
    return 0;
  }
  if (kind == 2) {
    rmdir(full);
  } else if (unlink(full) == 0) {
    w->done++;
  } else if (errno != ENOENT) {
    w->failed++;
  }
  return 0;
}

namespace lc {

// The image's own file list decides what is deleted, so other files in the folder stay. Returns
// the number of files deleted, or -1 if the walk or any deletion in it failed. The marker and the
// two other fixed names are tried even then.
int RemoveFiles(const char *romPath, const char *folder) {
  RomWalk w{};
  w.callback = RemoveFn;
  w.folder = folder;
  int r = Walk_(&w, romPath);
  char path[kPathMax];
  for (const char *name : {".qzport-extracted", "header.bin", "DbgLog.txt"})
    if (QZ_PathJoin(path, sizeof path, folder, name)) std::remove(path);
  return r < 0 || w.failed ? -1 : w.done;
}

}  // namespace lc

// Returns 0 when done, -1 when the ROM copy is missing or a path doesn't fit, -2 when some files
// couldn't be removed, and -3 when the copy itself couldn't.
int LC_RemoveRom(const LC_Game *row, char *message, size_t size) {
  char gameDir[kPathMax], workDir[kPathMax], romCopy[kPathMax];
  if (!QZ_PathJoin(gameDir, sizeof gameDir, Root(), row->folder) ||
      !QZ_PathJoin(workDir, sizeof workDir, Work(), row->folder) ||
      !PathOf(romCopy, sizeof romCopy, "%s/%s.vhx", gameDir, row->folder) || !IsFile(romCopy)) {
    Say(message, size, "%s's ROM copy is not there, so its file list can't be read: nothing was removed.", row->title);
    return -1;
  }
  // The files go first and the copy after them: if this step fails, the copy is still there to
  // supply the file list for another try.
  int files = RemoveFiles(romCopy, workDir);
  if (files < 0) {
    Say(message, size, "Some of %s's files couldn't be removed.", row->title);
    return -2;
  }
  if (std::remove(romCopy) != 0) {
    Say(message, size, "%s's ROM copy couldn't be removed (%s).", row->title, ErrorText());
    return -3;
  }
  if (std::strcmp(gameDir, workDir) != 0) {
    char path[kPathMax];
    // Only links are removed here. A real save or settings file stays, and the rmdir below then
    // leaves the folder in place.
    for (const char *name : {"save.bin", "sim_config.ini"})
      if (QZ_PathJoin(path, sizeof path, workDir, name) && IsLink(path)) unlink(path);
    rmdir(workDir);
  }
  std::fprintf(stderr, "qzport: launcher: removed %s: %d files and the ROM copy; save.bin and backups/ stay\n",
               row->title, files);
  return 0;
}
