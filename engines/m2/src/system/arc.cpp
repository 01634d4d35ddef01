// Archives: members of the ROM's archive files by number, whole, by range,
// LZ-packed, or through an open handle. Every offset and length read from a
// file is checked against the file; a bad request reads nothing.
#include "m2/arc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fs/fs_file.h"
#include "mi/mi_compress.h"
#include "base/machine_mem.h"
#include "m2/assert.h"

namespace QZ_NS {

namespace {
// Where a member lies in its file.
struct MemberAt {
  u32 offset;  // the member's first byte in the file
  u32 length;
};
} // namespace

// The pointer is stored as given, so the caller's table of paths has to outlive the archive calls.
QZ_MACHBSS static const char *const *sArcPaths;
QZ_MACHBSS static u32 sArcCount;

// Until this has run, PathOf finds no path for any number and requests by archive number fail with
// a logged line.
void QJL_ArcSysInit(const char *const *paths, u32 count) {
  sArcPaths = paths;
  sArcCount = count;
}

// A failed read is logged and returned to its caller, which reads nothing.
// The error screen of a failed assertion is the one reader that can't go on
// without its picture: it stops the game with the crash report.
static void Complain(const char *what, const char *name, u32 member) {
  // While the error screen is up a failed read ends the program here, so code after a Complain
  // call runs only outside that state.
  if (QJL_DebugIsShowingAssertion()) {
    std::fprintf(stderr, "qzport: the error screen's own read failed: archive %s, member %u: %s\n", name, member, what);
    std::abort();
  }
  std::fprintf(stderr, "qzport: archive %s, member %u: %s\n", name, member, what);
}

static const char *PathOf(ARCID arc) { return sArcPaths && arc < sArcCount ? sArcPaths[arc] : nullptr; }

// A label for messages: the archive's number and path.
static void Label(ARCID arc, char *out, size_t size) {
  const char *p = PathOf(arc);
  std::snprintf(out, size, "%u (%s)", arc, p ? p : "no path");
}

// Reads exactly n bytes at offset; false on a seek or short read.
static bool ReadAt(FS_File *f, u32 offset, void *out, u32 n) {
  // The seek comes first even for n == 0, so an empty read still reports an offset the file
  // refuses.
  if (!FS_SeekFile(f, (s32)offset, 0)) return false;
  return n == 0 || FS_ReadFile(f, out, (s32)n) == (s32)n;
}

// The file's layout: H, N and the image block's offset H + F + T.
static bool ReadLayout(FS_File *f, u16 *headerSize, u16 *count, u32 *imageOfs) {
  u16 h = 0, n = 0;
  u32 ftab = 0, names = 0;
  // The order matters: h is read first because the table size and the member count are both found
  // relative to it. The || chain stops at the first failure.
  if (!ReadAt(f, VARC_HEADER_SIZE_AT, &h, 2) || !ReadAt(f, (u32)h + VARC_TABLE_SIZE_AT, &ftab, 4) ||
      !ReadAt(f, (u32)h + VARC_COUNT_AT, &n, 2))
    return false;
  // The sum is formed in 64 bits because ftab comes from the file and may be near the 32-bit
  // limit; in 32 bits it could wrap to a small offset and pass the length check below.
  u64 namesAt = (u64)h + ftab + VARC_NAMES_SIZE_AT;
  if (namesAt + 4 > FS_GetLength(f) || !ReadAt(f, (u32)namesAt, &names, 4)) return false;
  // With H = 16, F = 100 and T = 20 the image block starts at 136. The outputs are written after
  // this last check, so a failed call leaves the caller's values as they were.
  u64 image = (u64)h + ftab + names;
  if (image + VARC_IMAGE_DATA_AT > FS_GetLength(f)) return false;
  *headerSize = h;
  *count = n;
  *imageOfs = (u32)image;
  return true;
}

// Finds a member and checks it lies inside the file; reports and fails otherwise.
static bool Locate(FS_File *f, u16 headerSize, u16 count, u32 imageOfs, u32 member, const char *name,
                   MemberAt *out) {
  // A handle whose archive couldn't be read has count 0, so this test turns down whatever member
  // it is asked for.
  if (member >= count) {
    Complain("the member index is not below the member count", name, member);
    return false;
  }
  // The entry holds two offsets, the member's start and its end, both counted from the image
  // block's data and not from the file's start.
  u32 range[2];
  if (!ReadAt(f, (u32)headerSize + VARC_ENTRIES_AT + 8 * member, range, 8)) {
    Complain("its table entry can't be read", name, member);
    return false;
  }
  // An entry of {32, 80} gives a member 48 bytes long, starting 32 bytes into the image data. The
  // end is compared with the start first, because the unsigned subtraction would wrap to a huge
  // length if the end came earlier.
  u64 first = (u64)imageOfs + VARC_IMAGE_DATA_AT + range[0];
  if (range[1] < range[0] || first + (range[1] - range[0]) > FS_GetLength(f)) {
    Complain("its bytes lie outside the file", name, member);
    return false;
  }
  // The narrowing loses nothing: the check above has already held first to the file's length.
  out->offset = (u32)first;
  out->length = range[1] - range[0];
  return true;
}

// Reads a range of a member; size 0 with `wholeRule` means the member's
// length. A read cut short by the file system zero-fills the rest.
static bool ReadMember(FS_File *f, u16 headerSize, u16 count, u32 imageOfs, u32 member, u32 offset, u32 size,
                       bool wholeRule, const char *name, void *buffer, u32 *length) {
  MemberAt m;
  if (!Locate(f, headerSize, count, imageOfs, member, name, &m)) return false;
  // Without wholeRule a size of 0 stays 0, and the call succeeds without touching the buffer.
  u32 n = size == 0 && wholeRule ? m.length : size;
  // The limit is the file's end and not the member's: an offset and size that go beyond the member
  // but stay in the file are read as asked.
  if ((u64)m.offset + offset + n > FS_GetLength(f)) {
    Complain("the range runs past the file's end", name, member);
    return false;
  }
  // The length is handed out before the buffer is looked at, so a null buffer turns the call into
  // a checked length query that reads no member bytes.
  if (length) *length = n;
  if (!buffer || n == 0) return true;
  if (!FS_SeekFile(f, (s32)(m.offset + offset), 0)) {
    std::memset(buffer, 0, n);
    return true;
  }
  // From here the request counts as good even if bytes are lacking. If 100 of 256 bytes arrive,
  // the 156 after them are zeroed and the result is still true.
  s32 got = FS_ReadFile(f, buffer, (s32)n);
  if (got < 0) got = 0;
  if ((u32)got < n) std::memset((u8 *)buffer + got, 0, n - (u32)got);
  return true;
}

// An archive opened by number; false (reported) when it can't be.
static bool Open(ARCID arc, FS_File *f, u16 *headerSize, u16 *count, u32 *imageOfs, u32 member, char *name,
                 size_t nameSize) {
  // The label is made before anything can fail, because the caller's later messages use the same
  // name buffer.
  Label(arc, name, nameSize);
  const char *path = PathOf(arc);
  FS_InitFile(f);
  if (!path || !FS_OpenFile(f, path)) {
    Complain("the archive can't be opened", name, member);
    return false;
  }
  // The file is closed on this path, so after a false result the caller has nothing to close;
  // after a true one the caller owns the open file.
  if (!ReadLayout(f, headerSize, count, imageOfs)) {
    FS_CloseFile(f);
    Complain("the archive's header can't be read", name, member);
    return false;
  }
  return true;
}

// Opens the archive, reads its layout and closes it again for a single request. Code that reads
// many members of one archive saves that work with a handle from QJL_ArcSysCreateFileHandle.
static bool ReadByNumber(ARCID arc, u32 member, u32 offset, u32 size, bool wholeRule, void *buffer, u32 *length) {
  FS_File f;
  u16 h, n;
  u32 image;
  char name[96];
  if (!Open(arc, &f, &h, &n, &image, member, name, sizeof name)) return false;
  bool ok = ReadMember(&f, h, n, image, member, offset, size, wholeRule, name, buffer, length);
  FS_CloseFile(&f);
  return ok;
}

// A failed request leaves the buffer untouched and gives the caller no sign beyond the log.
void QJL_ArcSysRead(void *buffer, ARCID arc, u32 member) { ReadByNumber(arc, member, 0, 0, true, buffer, nullptr); }

// Size 0 stands for the member's whole length here, unlike in QJL_ArcToolReadRange, where it reads
// nothing.
void QJL_ArcSysReadRange(void *buffer, ARCID arc, u32 member, u32 offset, u32 size) {
  ReadByNumber(arc, member, offset, size, true, buffer, nullptr);
}

// A block of the member's bytes from an open archive; a failed request gives
// a 0-length block.
static void *ReadNewOpen(FS_File *f, u16 h, u16 n, u32 image, u32 member, u32 offset, u32 size, const char *name,
                         HeapID heap, u32 *length) {
  u32 len = 0;
  void *block;
  // Two passes over the same request: the first has no buffer and yields the checked length, which
  // sizes the block; the second fills it.
  if (ReadMember(f, h, n, image, member, offset, size, true, name, nullptr, &len)) {
    block = QJL_HeapAlloc(heap, len, FALSE);
    ReadMember(f, h, n, image, member, offset, size, true, name, block, nullptr);
  } else {
    len = 0;
    // Failure still goes through the heap with a size of 0, so callers treat the result as a block
    // in both cases and tell the difference by the length.
    block = QJL_HeapAlloc(heap, 0, FALSE);
  }
  if (length) *length = len;
  return block;
}

// Opens the archive for one allocation and closes it again. The block belongs to the caller, and
// *length, when asked for, is set on the failing path too.
static void *ReadNew(ARCID arc, u32 member, HeapID heap, u32 offset, u32 size, u32 *length) {
  FS_File f;
  u16 h, n;
  u32 image;
  char name[96];
  if (!Open(arc, &f, &h, &n, &image, member, name, sizeof name)) {
    if (length) *length = 0;
    return QJL_HeapAlloc(heap, 0, FALSE);
  }
  void *block = ReadNewOpen(&f, h, n, image, member, offset, size, name, heap, length);
  FS_CloseFile(&f);
  return block;
}

void *QJL_ArcSysReadHeapNew(ARCID arc, u32 member, HeapID heap) { return ReadNew(arc, member, heap, 0, 0, nullptr); }

void *QJL_ArcSysReadHeapNewRange(ARCID arc, u32 member, HeapID heap, u32 offset, u32 size) {
  return ReadNew(arc, member, heap, offset, size, nullptr);
}

// Takes a path in place of an archive number, so it works without the table given to
// QJL_ArcSysInit. The path itself serves as the label in messages.
void *QJL_ArcSysReadHeapNewDirect(const char *path, u32 member, HeapID heap) {
  FS_File f;
  u16 h, n;
  u32 image;
  char name[96];
  std::snprintf(name, sizeof name, "%s", path ? path : "(none)");
  FS_InitFile(&f);
  if (!path || !FS_OpenFile(&f, path)) {
    Complain("the archive can't be opened", name, member);
    return QJL_HeapAlloc(heap, 0, FALSE);
  }
  void *block;
  if (ReadLayout(&f, &h, &n, &image)) {
    block = ReadNewOpen(&f, h, n, image, member, 0, 0, name, heap, nullptr);
  } else {
    Complain("the archive's header can't be read", name, member);
    block = QJL_HeapAlloc(heap, 0, FALSE);
  }
  FS_CloseFile(&f);
  return block;
}

// The count comes from the archive's own header. The member number 0 passed to Open is there for
// the log line; 0 is returned when the archive can't be read.
u16 QJL_ArcSysGetDataMax(ARCID arc) {
  FS_File f;
  u16 h, n = 0;
  u32 image;
  char name[96];
  if (!Open(arc, &f, &h, &n, &image, 0, name, sizeof name)) return 0;
  FS_CloseFile(&f);
  return n;
}

// An empty member and a failed request both give 0; the log tells them apart.
u32 QJL_ArcSysGetDataLength(ARCID arc, u32 member) {
  u32 n = 0;
  return ReadByNumber(arc, member, 0, 0, true, nullptr, &n) ? n : 0;
}

// Expands an LZ member read whole into `packed` (of `length` bytes) onto the
// head of the heap; a member shorter than its header gives an empty block.
static void *Expand(void *packed, u32 length, HeapID heap, u32 *outLength) {
  // The expanded size is taken from the member's first four bytes, so a shorter member must not be
  // asked for it. With length 3 the size is 0 and nothing is expanded.
  u32 size = length >= 4 ? MI_GetUncompressedSize(packed) : 0;
  void *block = QJL_HeapAlloc(heap, size, FALSE);
  if (size) MI_UncompressLZ8Bounded(packed, length, block);
  // The packed block is released here on both paths, so callers must not use or free it
  // afterwards.
  QJL_HeapFree(packed);
  if (outLength) *outLength = size;
  return block;
}

void *QJL_ArcSysReadHeapNewLZGetLen(ARCID arc, u32 member, BOOL compressed, HeapID heap, u32 *length) {
  if (!compressed) return ReadNew(arc, member, heap, 0, 0, length);
  u32 n = 0;
  // The packed copy lives only until Expand frees it. It is requested with the tail flag and the
  // result without, which keeps the short-lived block apart from the lasting one.
  void *packed = ReadNew(arc, member, (HeapID)(heap | HEAPID_TAIL), 0, 0, &n);
  // The length handed back is that of the expanded data, not the packed size in n.
  return Expand(packed, n, heap, length);
}

void *QJL_ArcSysReadHeapNewLZ(ARCID arc, u32 member, BOOL compressed, HeapID heap) {
  return QJL_ArcSysReadHeapNewLZGetLen(arc, member, compressed, heap, nullptr);
}

// ---------------------------------------------------------------- handles

static void ToolName(const QJL_ArcTool *tool, char *out, size_t size) {
  // A handle on memory has no archive number to look up, so its address identifies it in the log.
  if (tool->arc == ARC_TOOL_IN_MEMORY) std::snprintf(out, size, "in memory %p", (const void *)tool);
  else Label(tool->arc, out, size);
}

// Opens the archive once and keeps the file and its layout in the tool, so later reads skip the
// header. The tool comes back even when the archive can't be opened; QJL_ArcToolFree closes and
// frees it.
QJL_ArcTool *QJL_ArcSysCreateFileHandle(ARCID arc, HeapID heap) {
  QJL_ArcTool *t = (QJL_ArcTool *)QJL_HeapAlloc(heap, sizeof(QJL_ArcTool), TRUE);
  char name[96];
  t->arc = (u16)arc;
  if (!Open(arc, &t->file, &t->headerSize, &t->count, &t->imageOfs, 0, name, sizeof name)) {
    // An archive that can't be read acts as an empty one.
    FS_InitFile(&t->file);
    t->count = 0;
  }
  return t;
}

QJL_ArcTool *QJL_ArcSysCreateMemoryHandle(void *memory, u32 size, HeapID heap) {
  QJL_ArcTool *t = (QJL_ArcTool *)QJL_HeapAlloc(heap, sizeof(QJL_ArcTool), TRUE);
  t->arc = ARC_TOOL_IN_MEMORY;
  FS_InitFile(&t->file);
  // The layout is read only once the file exists. If either step fails, count becomes 0 and later
  // member requests are refused by Locate.
  if (!FS_CreateFileFromMemory(&t->file, memory, size) || !ReadLayout(&t->file, &t->headerSize, &t->count, &t->imageOfs)) {
    char name[96];
    ToolName(t, name, sizeof name);
    Complain("the archive in memory can't be read", name, 0);
    t->count = 0;
  }
  return t;
}

// Opens the file without reading an archive layout, for files that aren't archives. On success the
// caller has to close it.
BOOL QJL_ArcSysInitRawHandle(FS_File *file, ARCID arc) {
  FS_InitFile(file);
  const char *path = PathOf(arc);
  return path && FS_OpenFile(file, path);
}

// The offset counts from the start of the file itself, with no member lookup.
void *QJL_ArcSysReadRawResource(ARCID arc, HeapID heap, u32 offset, u32 size) {
  FS_File f;
  char name[96];
  Label(arc, name, sizeof name);
  if (!QJL_ArcSysInitRawHandle(&f, arc)) {
    Complain("the file can't be opened", name, 0);
    return QJL_HeapAlloc(heap, 0, FALSE);
  }
  u32 length = FS_GetLength(&f);
  // Size 0 means the whole file, so together with a non-zero offset it fails the check below: in a
  // 1000-byte file, offset 10 gives 10 + 1000 > 1000.
  u32 n = size ? size : length;
  if ((u64)offset + n > length) {
    FS_CloseFile(&f);
    Complain("the range runs past the file's end", name, 0);
    return QJL_HeapAlloc(heap, 0, FALSE);
  }
  u8 *block = (u8 *)QJL_HeapAlloc(heap, n, FALSE);
  // A failed seek counts as 0 bytes read, and the whole block is then zeroed below.
  s32 got = FS_SeekFile(&f, (s32)offset, 0) ? FS_ReadFile(&f, block, (s32)n) : 0;
  if (got < 0) got = 0;
  if ((u32)got < n) std::memset(block + got, 0, n - (u32)got);
  FS_CloseFile(&f);
  return block;
}

// Uses the layout kept in the tool and leaves the file open. Reading moves the file's position,
// which QJL_ArcToolReadRaw also depends on.
static bool ToolRead(QJL_ArcTool *tool, u32 member, u32 offset, u32 size, bool wholeRule, void *buffer, u32 *length) {
  char name[96];
  ToolName(tool, name, sizeof name);
  return ReadMember(&tool->file, tool->headerSize, tool->count, tool->imageOfs, member, offset, size, wholeRule, name,
                    buffer, length);
}

void QJL_ArcToolRead(QJL_ArcTool *tool, u32 member, void *buffer) { ToolRead(tool, member, 0, 0, true, buffer, nullptr); }

static void *ToolReadNew(QJL_ArcTool *tool, u32 member, HeapID heap, u32 *length) {
  char name[96];
  ToolName(tool, name, sizeof name);
  return ReadNewOpen(&tool->file, tool->headerSize, tool->count, tool->imageOfs, member, 0, 0, name, heap, length);
}

void *QJL_ArcToolReadHeapNew(QJL_ArcTool *tool, u32 member, HeapID heap) { return ToolReadNew(tool, member, heap, nullptr); }

void QJL_ArcToolReadRange(QJL_ArcTool *tool, u32 member, u32 offset, u32 size, void *buffer) {
  // With the whole-length rule off, a size of 0 leaves the buffer alone.
  ToolRead(tool, member, offset, size, false, buffer, nullptr);
}

u32 QJL_ArcToolGetDataLength(QJL_ArcTool *tool, u32 member) {
  u32 n = 0;
  return ToolRead(tool, member, 0, 0, true, nullptr, &n) ? n : 0;
}

u16 QJL_ArcToolGetDataMax(QJL_ArcTool *tool) { return tool->count; }

u32 QJL_ArcToolGetDataOfs(QJL_ArcTool *tool, u32 member) {
  char name[96];
  ToolName(tool, name, sizeof name);
  // Starts at zero because Locate fills it on success alone; a refused member therefore gives
  // offset 0.
  MemberAt m{0, 0};
  Locate(&tool->file, tool->headerSize, tool->count, tool->imageOfs, member, name, &m);
  return m.offset;
}

void QJL_ArcToolCopyDataOfs(QJL_ArcTool *tool, u32 member, u32 *out) { *out = QJL_ArcToolGetDataOfs(tool, member); }

// Sets the place where the next QJL_ArcToolReadRaw starts. The offset counts from the file's
// start, as QJL_ArcToolGetDataOfs returns it. A member read on the same tool in between moves the
// position.
void QJL_ArcToolSeek(QJL_ArcTool *tool, u32 offset) { FS_SeekFile(&tool->file, (s32)offset, 0); }

// Reads on from the current position with no regard to members, so successive calls walk through
// the file. What the file can't supply is zeroed.
void QJL_ArcToolReadRaw(QJL_ArcTool *tool, u32 size, void *buffer) {
  s32 got = FS_ReadFile(&tool->file, buffer, (s32)size);
  if (got < 0) got = 0;
  if ((u32)got < size) std::memset((u8 *)buffer + got, 0, size - (u32)got);
}

void *QJL_ArcToolReadHeapNewLZGetLen(QJL_ArcTool *tool, u32 member, BOOL compressed, HeapID heap, u32 *length) {
  if (!compressed) return ToolReadNew(tool, member, heap, length);
  u32 n = 0;
  void *packed = ToolReadNew(tool, member, (HeapID)(heap | HEAPID_TAIL), &n);
  return Expand(packed, n, heap, length);
}

void *QJL_ArcToolReadHeapNewLZ(QJL_ArcTool *tool, u32 member, BOOL compressed, HeapID heap) {
  return QJL_ArcToolReadHeapNewLZGetLen(tool, member, compressed, heap, nullptr);
}

void QJL_ArcToolFree(QJL_ArcTool *tool) {
  // The file record is part of the tool's own block, so it has to be closed before the block is
  // freed.
  FS_CloseFile(&tool->file);
  QJL_HeapFree(tool);
}

} // namespace QZ_NS
