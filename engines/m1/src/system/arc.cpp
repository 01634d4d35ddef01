// Archives: members of the game's archive files by number, whole, by range,
// LZ-packed, raw or through an open handle. Every offset and length a file
// gives is checked against the file: a bad request is named on one line and
// reads nothing (heap reads give a block of 0 bytes).
#include "m1/arc.h"

#include <cstdio>
#include <cstring>

#include "fs/fs_file.h"
#include "mi/mi_compress.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m1/services.h"

namespace QZ_NS {

namespace {
// Where a member lies in its file.
struct MemberAt {
  // Counted from the start of the file, not from the image data, so it can be handed to a seek as
  // it is.
  u32 offset;  // the member's first byte in the file
  u32 length;
};
// An open archive's layout.
struct Layout {
  u16 headerSize, count;
  // Sum of the header, table and names sizes. A member's bytes start VARC_IMAGE_DATA_AT past this,
  // plus the start offset in its table entry.
  u32 imageTop;
};
} // namespace

QZ_MACHDATA static char sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "arc_sFileName", sFileName, "u8")
QZ_MACHBSS static const char *const *sArcPaths;
QZ_MACHBSS static u32 sArcCount;

// Keeps the pointer and copies nothing, so the table and its strings must outlive every read by
// number. Until this has run, PathOf finds no file for a number.
void QJL_ArcSysInit(const char *const *paths, u32 count) {
  sArcPaths = paths;
  sArcCount = count;
}

static void Complain(const char *what, const char *name, u32 member) {
  std::fprintf(stderr, "qzport: archive %s, member %u: %s\n", name, member, what);
}

// Numbers past the table, and slots the start found without their NUL,
// name no file.
static const char *PathOf(ARCID arc) { return sArcPaths && arc < sArcCount ? sArcPaths[arc] : nullptr; }

// The text is for messages only; a long path is cut to fit the buffer, and the open itself takes
// the full path from PathOf.
static void Label(ARCID arc, char *out, size_t size) {
  const char *p = PathOf(arc);
  std::snprintf(out, size, "%u (%s)", arc, p ? p : "no path");
}

// A short read counts as a failure. With n 0 the seek alone decides.
static bool ReadAt(FS_File *f, u32 offset, void *out, u32 n) {
  if (!FS_SeekFile(f, (s32)offset, 0)) return false;
  return n == 0 || FS_ReadFile(f, out, (s32)n) == (s32)n;
}

// The header's own size is read first because the table size and the count sit at offsets relative
// to it. The layout is written only on success, so a caller's zeroed layout stays zero after a
// failure.
static bool ReadLayout(FS_File *f, Layout *l) {
  u16 h = 0, n = 0;
  u32 table = 0, names = 0;
  if (!ReadAt(f, VARC_HEADER_SIZE_AT, &h, 2) || !ReadAt(f, (u32)h + VARC_TABLE_SIZE_AT, &table, 4) ||
      !ReadAt(f, (u32)h + VARC_COUNT_AT, &n, 2))
    return false;
  // Summed in 64 bits: the sizes come from the file, and a 32-bit sum could wrap to a small value
  // and pass the length check. The names size field follows the table, and the 4 below is its own
  // width.
  const u64 namesAt = (u64)h + table + VARC_NAMES_SIZE_AT;
  if (namesAt + 4 > FS_GetLength(f) || !ReadAt(f, (u32)namesAt, &names, 4)) return false;
  // With a header of 16 bytes, a table of 100 and names of 20, top is 136. The image data's start
  // must also lie within the file, though it may be exactly at the end.
  const u64 top = (u64)h + table + names;
  if (top + VARC_IMAGE_DATA_AT > FS_GetLength(f)) return false;
  *l = {h, n, (u32)top};
  return true;
}

// The member's place, checked against the count (the assertion reports the
// count) and the file.
static bool Locate(FS_File *f, const Layout &l, u32 member, const char *name, MemberAt *out) {
  // Members count from 0, so an archive of 5 accepts 0 to 4.
  if (member >= l.count) {
    QJL_DebugAssertFailEx(sFileName, __LINE__, "member index past the archive's count", l.count);
    Complain("the member index is not below the member count", name, member);
    return false;
  }
  u32 range[2];
  // Each entry is 8 bytes, a start and an end offset, so the entry of member 3 lies 24 bytes into
  // the entries.
  if (!ReadAt(f, (u32)l.headerSize + VARC_ENTRIES_AT + 8 * member, range, 8)) {
    Complain("its table entry lies past the file", name, member);
    return false;
  }
  // Both offsets count from the start of the image data. A pair of 0x100 and 0x180 gives a member
  // of 0x80 bytes beginning 0x100 into it.
  const u64 first = (u64)l.imageTop + VARC_IMAGE_DATA_AT + range[0];
  // The order test has to come first, since the unsigned subtraction after it would wrap for an
  // end below the start. Equal offsets are accepted and give an empty member.
  if (range[1] < range[0] || first + (range[1] - range[0]) > FS_GetLength(f)) {
    Complain("its bytes lie outside the file", name, member);
    return false;
  }
  *out = {(u32)first, range[1] - range[0]};
  return true;
}

// A range of a member: size bytes from offset (size 0: the member's length);
// false when it runs past the file. With no buffer only the length is found.
static bool ReadMember(FS_File *f, const Layout &l, u32 member, u32 offset, u32 size, const char *name, void *buffer,
                       u32 *length) {
  MemberAt m;
  if (!Locate(f, l, member, name, &m)) return false;
  // Size 0 is the request for the whole length, so a caller that works out a size must handle 0
  // itself before it gets here.
  const u32 n = size == 0 ? m.length : size;
  // The limit is the file's end, not the member's, so a range may continue into the bytes that
  // follow the member. The cast keeps the sum from wrapping.
  if ((u64)m.offset + offset + n > FS_GetLength(f)) {
    Complain("the range runs past the file's end", name, member);
    return false;
  }
  // Set before the buffer is looked at, which lets a caller pass no buffer and learn the length
  // without reading a byte of the member.
  if (length) *length = n;
  if (!buffer || n == 0) return true;
  if (!ReadAt(f, m.offset + offset, buffer, n)) {
    Complain("its bytes can't be read", name, member);
    return false;
  }
  return true;
}

// On true the caller owns an open file and must close it. On false nothing is left open, so the
// caller must not go on to read or close it.
static bool OpenPath(const char *path, FS_File *f, Layout *l, const char *name, u32 member) {
  FS_InitFile(f);
  if (!path || !FS_OpenFile(f, path)) {
    Complain(path ? "the archive can't be opened" : "the archive number names no file", name, member);
    return false;
  }
  if (!ReadLayout(f, l)) {
    FS_CloseFile(f);
    Complain("the archive's header lies past the file", name, member);
    return false;
  }
  return true;
}

// The label is filled in before the open is tried, so it is ready for the failure message here and
// for the caller's later ones.
static bool Open(ARCID arc, FS_File *f, Layout *l, u32 member, char *name, size_t nameSize) {
  Label(arc, name, nameSize);
  return OpenPath(PathOf(arc), f, l, name, member);
}

// Opens, reads and closes the archive on each call; a handle avoids that cost when many members
// are wanted.
static bool ReadByNumber(ARCID arc, u32 member, u32 offset, u32 size, void *buffer, u32 *length) {
  FS_File f;
  Layout l;
  char name[96];
  if (!Open(arc, &f, &l, member, name, sizeof name)) return false;
  const bool ok = ReadMember(&f, l, member, offset, size, name, buffer, length);
  FS_CloseFile(&f);
  return ok;
}

// The buffer must hold the whole member, as no size is passed to limit the copy. A failure shows
// only on stderr.
void QJL_ArcSysRead(void *buffer, ARCID arc, u32 member) { ReadByNumber(arc, member, 0, 0, buffer, nullptr); }

void QJL_ArcSysReadRange(void *buffer, ARCID arc, u32 member, u32 offset, u32 size) {
  ReadByNumber(arc, member, offset, size, buffer, nullptr);
}

// A new block of the range's bytes, uncleared; a failed read gives 0 bytes.
static void *ReadNewOpen(FS_File *f, const Layout &l, u32 member, u32 offset, u32 size, const char *name,
                         HeapID heap, u32 *length) {
  // Two passes: the first, without a buffer, finds the length so that the block can be allocated
  // at that size; the second fills it. If the first fails, a block of 0 bytes is still allocated,
  // so callers have a block to free in either case.
  u32 n = 0;
  if (!ReadMember(f, l, member, offset, size, name, nullptr, &n)) n = 0;
  void *block = QJL_HeapAllocate(heap, n, FALSE, sFileName, __LINE__);
  // When only this pass fails, the block keeps its n bytes but the reported length is 0, so the
  // length is what tells whether the contents count.
  if (n && !ReadMember(f, l, member, offset, size, name, block, nullptr)) n = 0;
  if (length) *length = n;
  return block;
}

static void *ReadNew(ARCID arc, u32 member, HeapID heap, u32 offset, u32 size, u32 *length) {
  FS_File f;
  Layout l;
  char name[96];
  if (!Open(arc, &f, &l, member, name, sizeof name)) {
    if (length) *length = 0;
    return QJL_HeapAllocate(heap, 0, FALSE, sFileName, __LINE__);
  }
  void *block = ReadNewOpen(&f, l, member, offset, size, name, heap, length);
  FS_CloseFile(&f);
  return block;
}

void *QJL_ArcSysReadHeapNew(ARCID arc, u32 member, HeapID heap) { return ReadNew(arc, member, heap, 0, 0, nullptr); }

void *QJL_ArcSysReadHeapNewRange(ARCID arc, u32 member, HeapID heap, u32 offset, u32 size) {
  return ReadNew(arc, member, heap, offset, size, nullptr);
}

// Goes by path and leaves the table of archive numbers alone. The copy of the path in name serves
// the messages; the open uses the original.
void *QJL_ArcSysReadHeapNewDirect(const char *path, u32 member, HeapID heap) {
  FS_File f;
  Layout l;
  char name[96];
  std::snprintf(name, sizeof name, "%s", path ? path : "(none)");
  if (!OpenPath(path, &f, &l, name, member)) return QJL_HeapAllocate(heap, 0, FALSE, sFileName, __LINE__);
  void *block = ReadNewOpen(&f, l, member, 0, 0, name, heap, nullptr);
  FS_CloseFile(&f);
  return block;
}

// Returns 0 for an archive that can't be opened, the same as for an empty one. The member number 0
// passed to Open appears only in the messages.
u16 QJL_ArcSysGetDataMax(ARCID arc) {
  FS_File f;
  Layout l;
  char name[96];
  if (!Open(arc, &f, &l, 0, name, sizeof name)) return 0;
  FS_CloseFile(&f);
  return l.count;
}

// Reads the header and one table entry but none of the member's bytes. An empty member and a
// failed request both give 0.
u32 QJL_ArcSysGetDataLength(ARCID arc, u32 member) {
  u32 n = 0;
  return ReadByNumber(arc, member, 0, 0, nullptr, &n) ? n : 0;
}

// Unpacks an LZ member read whole (`length` bytes at the heap's far end)
// into a new block; the stream never reads past the member. A member
// shorter than its header gives 0 bytes.
static void *Expand(void *packed, u32 length, HeapID heap, u32 *outLength) {
  // The unpacked size is taken from the first 4 bytes, so fewer than that leave nothing to read it
  // from. Size 0 also skips the unpacking below.
  u32 size = length >= 4 ? MI_GetUncompressedSize(packed) : 0;
  // Allocated while the packed block is still held, so the heap must have room for both at once.
  void *block = QJL_HeapAllocate(heap, size, FALSE, sFileName, __LINE__);
  if (size && !MI_UncompressLZ8Bounded(packed, length, block))
    std::fprintf(stderr, "qzport: an LZ member ends before its %u bytes; the rest reads as zeros\n", size);
  // Expand takes over the packed block and frees it whether or not the unpacking succeeded;
  // callers must not use it afterwards.
  QJL_HeapFree(packed);
  if (outLength) *outLength = size;
  return block;
}

void *QJL_ArcSysReadHeapNewLZGetLen(ARCID arc, u32 member, BOOL compressed, HeapID heap, u32 *length) {
  if (!compressed) return ReadNew(arc, member, heap, 0, 0, length);
  u32 n = 0;
  // The mask drops the top bit of the heap id before the tail flag is set. The packed bytes sit at
  // the far end, so freeing them leaves no hole next to a result allocated from the near end.
  void *packed = ReadNew(arc, member, (HeapID)((heap & 0x7FFF) | HEAPID_TAIL), 0, 0, &n);
  return Expand(packed, n, heap, length);
}

void *QJL_ArcSysReadHeapNewLZ(ARCID arc, u32 member, BOOL compressed, HeapID heap) {
  return QJL_ArcSysReadHeapNewLZGetLen(arc, member, compressed, heap, nullptr);
}

// ---------------------------------------------------------------- handles

static void ToolName(const QJL_ArcTool *tool, char *out, size_t size) {
  if (tool->arc == ARC_TOOL_IN_MEMORY) std::snprintf(out, size, "in memory");
  else Label(tool->arc, out, size);
}

// Rebuilds the layout from the handle's fields, which lets handles share Locate and ReadMember
// with the reads by number.
static Layout ToolLayout(const QJL_ArcTool *tool) { return {tool->headerSize, tool->count, tool->imageTop}; }

// The header is read once here and the file stays open in the handle, so the handle must be given
// back through QJL_ArcToolFree.
QJL_ArcTool *QJL_ArcSysCreateFileHandle(ARCID arc, HeapID heap) {
  QJL_ArcTool *t = (QJL_ArcTool *)QJL_HeapAllocate(heap, sizeof(QJL_ArcTool), TRUE, sFileName, __LINE__);
  char name[96];
  Layout l{};
  // ARC_TOOL_IN_MEMORY marks a memory archive, so a number at or above it is stored as one below,
  // or ToolName would take the handle for a memory one. The open below still uses the number as
  // given.
  t->arc = (u16)(arc < ARC_TOOL_IN_MEMORY ? arc : ARC_TOOL_IN_MEMORY - 1);
  // An archive that can't be read acts as an empty one.
  if (!Open(arc, &t->file, &l, 0, name, sizeof name)) FS_InitFile(&t->file);
  t->headerSize = l.headerSize;
  t->count = l.count;
  t->imageTop = l.imageTop;
  return t;
}

QJL_ArcTool *QJL_ArcSysCreateMemoryHandle(void *memory, u32 size, HeapID heap) {
  QJL_ArcTool *t = (QJL_ArcTool *)QJL_HeapAllocate(heap, sizeof(QJL_ArcTool), TRUE, sFileName, __LINE__);
  Layout l{};
  t->arc = ARC_TOOL_IN_MEMORY;
  FS_InitFile(&t->file);
  // The layout is read only if the memory could be made into a file. If either step fails the
  // count stays 0, so later member requests are refused by Locate.
  if (!FS_CreateFileFromMemory(&t->file, memory, size) || !ReadLayout(&t->file, &l)) {
    Complain("the archive's header lies past its bytes", "in memory", 0);
    l = {};
  }
  t->headerSize = l.headerSize;
  t->count = l.count;
  t->imageTop = l.imageTop;
  return t;
}

// The file object lives inside the handle's block, so it is closed before the block is freed.
void QJL_ArcToolFree(QJL_ArcTool *tool) {
  FS_CloseFile(&tool->file);
  QJL_HeapFree(tool);
}

u16 QJL_ArcToolGetDataMax(QJL_ArcTool *tool) { return tool->count; }

// Each read seeks for itself, so members can be taken in any order. It also moves the one file
// position that QJL_ArcToolSeek and QJL_ArcToolReadRaw depend on.
static bool ToolRead(QJL_ArcTool *tool, u32 member, u32 offset, u32 size, void *buffer, u32 *length) {
  char name[96];
  ToolName(tool, name, sizeof name);
  return ReadMember(&tool->file, ToolLayout(tool), member, offset, size, name, buffer, length);
}

u32 QJL_ArcToolGetDataLength(QJL_ArcTool *tool, u32 member) {
  u32 n = 0;
  return ToolRead(tool, member, 0, 0, nullptr, &n) ? n : 0;
}

u32 QJL_ArcToolGetMemberBytes(QJL_ArcTool *tool, u32 member) { return QJL_ArcToolGetDataLength(tool, member); }

// A handle, when given, takes precedence and arc is ignored. The buffer is cleared first, so a
// member of 10 bytes read into 16 leaves 6 zeros at the end.
BOOL QJL_ArcReadMemberHead(QJL_ArcTool *tool, ARCID arc, u32 member, void *buffer, u32 size) {
  std::memset(buffer, 0, size);
  const u32 members = tool ? QJL_ArcToolGetDataMax(tool) : QJL_ArcSysGetDataMax(arc);
  // Tested here so that a number past the end gives a quiet FALSE instead of the assertion and
  // message in Locate.
  if (member >= members) return FALSE;
  u32 n = tool ? QJL_ArcToolGetDataLength(tool, member) : QJL_ArcSysGetDataLength(arc, member);
  if (n > size) n = size;
  // Must return before the range read, where size 0 would mean the whole member and could overrun
  // the buffer. An empty member still counts as present.
  if (n == 0) return TRUE;
  if (tool) QJL_ArcToolReadRange(tool, member, 0, n, buffer);
  else QJL_ArcSysReadRange(buffer, arc, member, 0, n);
  return TRUE;
}

void QJL_ArcToolRead(QJL_ArcTool *tool, u32 member, void *buffer) { ToolRead(tool, member, 0, 0, buffer, nullptr); }

void QJL_ArcToolReadRange(QJL_ArcTool *tool, u32 member, u32 offset, u32 size, void *buffer) {
  ToolRead(tool, member, offset, size, buffer, nullptr);
}

static void *ToolReadNew(QJL_ArcTool *tool, u32 member, HeapID heap, u32 *length) {
  char name[96];
  ToolName(tool, name, sizeof name);
  return ReadNewOpen(&tool->file, ToolLayout(tool), member, 0, 0, name, heap, length);
}

void *QJL_ArcToolReadHeapNew(QJL_ArcTool *tool, u32 member, HeapID heap) { return ToolReadNew(tool, member, heap, nullptr); }

void *QJL_ArcToolReadHeapNewLZGetLen(QJL_ArcTool *tool, u32 member, BOOL compressed, HeapID heap, u32 *length) {
  if (!compressed) return ToolReadNew(tool, member, heap, length);
  u32 n = 0;
  void *packed = ToolReadNew(tool, member, (HeapID)((heap & 0x7FFF) | HEAPID_TAIL), &n);
  return Expand(packed, n, heap, length);
}

void *QJL_ArcToolReadHeapNewLZ(QJL_ArcTool *tool, u32 member, BOOL compressed, HeapID heap) {
  return QJL_ArcToolReadHeapNewLZGetLen(tool, member, compressed, heap, nullptr);
}

// A member that can't be located reports 0.
u32 QJL_ArcToolGetDataOfs(QJL_ArcTool *tool, u32 member) {
  char name[96];
  ToolName(tool, name, sizeof name);
  // Starts at zero because Locate writes it only on success.
  MemberAt m{0, 0};
  Locate(&tool->file, ToolLayout(tool), member, name, &m);
  // Measured from the file's start, so it can go straight to QJL_ArcToolSeek.
  return m.offset;
}

u32 *QJL_ArcToolCopyDataOfs(QJL_ArcTool *tool, u32 member, u32 *out) {
  *out = QJL_ArcToolGetDataOfs(tool, member);
  return out;
}

// Sets where the next QJL_ArcToolReadRaw begins. A member read or length query in between moves
// the position again.
void QJL_ArcToolSeek(QJL_ArcTool *tool, u32 offset) { FS_SeekFile(&tool->file, (s32)offset, 0); }

// What lies past the file's end reads as zeros.
void QJL_ArcToolReadRaw(QJL_ArcTool *tool, u32 size, void *buffer) {
  // Continues from the current position and knows nothing of members. If 64 bytes are asked for
  // and 40 are left, the last 24 are cleared; a negative result counts as 0 bytes, which clears
  // the whole buffer.
  s32 got = FS_ReadFile(&tool->file, buffer, (s32)size);
  if (got < 0) got = 0;
  if ((u32)got < size) std::memset((u8 *)buffer + got, 0, size - (u32)got);
}

} // namespace QZ_NS
