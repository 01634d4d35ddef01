// Archive reads. The archive's layout: the header's size at byte 12 is the
// allocation table's offset; the table holds its size, the member count and
// a {start, end} pair per member; the name table follows, then the image,
// whose data starts 8 bytes in. Every offset is checked against the file.
#include "f/varc.h"

#include <cstdio>
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "f/heap.h"
#include "f/services.h"

namespace QZ_NS {

namespace {
// TABLE_SIZE_AT, COUNT_AT and ENTRIES_AT count from the allocation table's start, NAMES_SIZE_AT
// from the name table's and IMAGE_DATA_AT from the image's. The two FROM_ values are seek origins
// for FS_SeekFile.
enum : u32 {
  HEADER_SIZE_AT = 12,
  TABLE_SIZE_AT = 4,
  COUNT_AT = 8,
  ENTRIES_AT = 12,
  NAMES_SIZE_AT = 4,
  IMAGE_DATA_AT = 8,
  FROM_START = 0,
  FROM_HERE = 1,
};

// An archive's layout as read from its file.
struct Layout {
  u32 tableOffset;
  u32 imageOffset;
  u16 memberCount;
};

// A member's bytes in the file.
struct Range {
  u32 at;
  u32 length;
};
} // namespace

QZ_MACHDATA static char sVarcPathText[VARC_PATH_TEXT_SIZE];
QZ_ASSET(QZ_GAME_CODE, "varc_sVarcPathText", sVarcPathText, "u8")

// The paths by archive id, built over the text at the first read; the last
// entry stays null.
QZ_MACHBSS static const char *sVarcPaths[VARC_ARCHIVE_COUNT + 1];
// Nonzero once BuildPaths has run, so PathOf walks the text a single time.
QZ_MACHBSS static u32 sVarcPathsBuilt;

// Paths follow one another, each ended by a NUL; a text cut short leaves
// the ids past the cut without a path.
static void BuildPaths(void) {
  u32 at = 0;
  for (u32 id = 0; id < VARC_ARCHIVE_COUNT; id++) {
    // After a NUL in the text's last byte, at equals VARC_PATH_TEXT_SIZE; the test keeps memchr
    // from starting past the array.
    const void *nul = at < VARC_PATH_TEXT_SIZE ? std::memchr(sVarcPathText + at, 0, VARC_PATH_TEXT_SIZE - at) : nullptr;
    if (!nul) {
      sVarcPaths[id] = nullptr;
      // at stays where it is, so the ids that follow fail the same search and get null too.
      continue;
    }
    u32 end = (u32)((const char *)nul - sVarcPathText);
    // An empty path marks an id without an archive. The text "a", NUL, NUL, "b", NUL gives id 0
    // "a", id 1 null (end and at are both 2) and id 2 "b".
    sVarcPaths[id] = end > at ? sVarcPathText + at : nullptr;
    at = end + 1;
  }
  sVarcPaths[VARC_ARCHIVE_COUNT] = nullptr;
  sVarcPathsBuilt = 1;
}

// An id past the table gives null like an id with no path, so callers need one test for both.
static const char *PathOf(u32 archiveId) {
  if (!sVarcPathsBuilt) BuildPaths();
  return archiveId < VARC_ARCHIVE_COUNT ? sVarcPaths[archiveId] : nullptr;
}

// The callers clean up and return a failure after this call, so they still behave if
// ErrorHandling_AssertFail returns.
static void Complain(u32 archiveId, u32 memberIndex, const char *what) {
  const char *path = PathOf(archiveId);
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": archive %u (%s), member %u: %s\n", archiveId, path ? path : "no path",
               memberIndex, what);
  ErrorHandling_AssertFail();
}

// The offset is 64 bits wide so that sums of 32-bit fields from the archive can't wrap before they
// are compared with the length. A short read counts as a failure.
static bool ReadAt(FS_File *f, u64 offset, void *out, u32 n) {
  if (offset + n > FS_GetLength(f) || !FS_SeekFile(f, (s32)offset, FROM_START)) return false;
  return FS_ReadFile(f, out, (s32)n) == (s32)n;
}

// The table offset, member count and image offset, each inside the file;
// the file's position is left after the name table's size field.
static bool ReadLayout(FS_File *f, Layout *out) {
  u16 header = 0, count = 0;
  u32 tableSize = 0, namesSize = 0;
  // The header's size must be read first, because the other two offsets are built on it; the ||
  // chain stops at the first failure.
  if (!ReadAt(f, HEADER_SIZE_AT, &header, 2) || !ReadAt(f, (u64)header + TABLE_SIZE_AT, &tableSize, 4) ||
      !ReadAt(f, (u64)header + COUNT_AT, &count, 2))
    return false;
  // An entry takes 8 bytes. A table at 16 with 3 members needs 16 + 12 + 24 = 52 bytes of file.
  if ((u64)header + ENTRIES_AT + 8ull * count > FS_GetLength(f)) return false;
  u64 names = (u64)header + tableSize;
  // This has to stay the last read: it leaves the position where a new handle's first
  // VARC_ReadFile goes on.
  if (!ReadAt(f, names + NAMES_SIZE_AT, &namesSize, 4)) return false;
  // With the table at 16 and 36 bytes long, the names start at 52; a name table of 16 bytes puts
  // the image at 68 and its data at 76.
  u64 image = names + namesSize;
  if (image + IMAGE_DATA_AT > FS_GetLength(f)) return false;
  out->tableOffset = header;
  out->imageOffset = (u32)image;
  out->memberCount = count;
  return true;
}

// Where member `index` lies, checked against the layout and the file.
static bool Locate(FS_File *f, const Layout &l, u32 archiveId, u32 index, Range *out) {
  // The index is tested before the entry is read, since ReadAt checks against the file's end and
  // would accept bytes beyond the table.
  if (index >= l.memberCount) {
    Complain(archiveId, index, "the index is not below the member count; nothing read");
    return false;
  }
  u32 se[2];
  if (!ReadAt(f, (u64)l.tableOffset + ENTRIES_AT + 8ull * index, se, 8)) {
    Complain(archiveId, index, "its table entry can't be read; nothing read");
    return false;
  }
  // The pair counts from the image's data. With the image at 68, the pair {16, 40} gives at = 68 +
  // 8 + 16 = 92 and a length of 24.
  u64 at = (u64)l.imageOffset + IMAGE_DATA_AT + se[0];
  // The order test comes first so that the unsigned subtraction can't wrap. Equal start and end
  // pass as an empty member.
  if (se[1] < se[0] || at + (se[1] - se[0]) > FS_GetLength(f)) {
    Complain(archiveId, index, "its range lies outside the file; nothing read");
    return false;
  }
  out->at = (u32)at;
  out->length = se[1] - se[0];
  return true;
}

// The bytes [offset, offset + size) of the member, size 0 meaning the
// member's length; false (reported) when they run past the file.
static bool Span(FS_File *f, const Range &r, u32 archiveId, u32 index, u32 offset, u32 size, Range *out) {
  // The limit below is the file's end and not the member's, so a span may reach past the member.
  // For a member at 92, offset 8 and size 4 give the bytes 100 to 103.
  u32 n = size ? size : r.length;
  if ((u64)r.at + offset + n > FS_GetLength(f)) {
    Complain(archiveId, index, "the range asked for runs past the file's end; nothing read");
    return false;
  }
  out->at = r.at + offset;
  out->length = n;
  return true;
}

// On true the file is open and the caller must close it; on false there is nothing to close. The
// index serves the reports alone.
static bool Open(FS_File *f, u32 archiveId, u32 index, Layout *l) {
  FS_InitFile(f);
  const char *path = PathOf(archiveId);
  if (!path) {
    Complain(archiveId, index, "no archive has this id; nothing read");
    return false;
  }
  if (!FS_OpenFile(f, path)) {
    Complain(archiveId, index, "the archive can't be opened; nothing read");
    return false;
  }
  if (!ReadLayout(f, l)) {
    // Callers don't close after a false result, so the file is closed here.
    FS_CloseFile(f);
    Complain(archiveId, index, "the archive's header does not fit its file; nothing read");
    return false;
  }
  return true;
}

// An empty span succeeds without a read, so dest is not touched. The caller has made sure that the
// span lies inside the file.
static bool ReadSpan(FS_File *f, const Range &s, void *dest) {
  if (!FS_SeekFile(f, (s32)s.at, FROM_START)) return false;
  return s.length == 0 || FS_ReadFile(f, dest, (s32)s.length) == (s32)s.length;
}

// The one-shot reads' shared path: the member's bytes into dest, or into a
// new block of the heap (either end) whose address goes to *block.
static bool ReadOneShot(u32 archiveId, u32 index, u32 offset, u32 size, void *dest, u32 heapId, int alloc,
                        void **block) {
  FS_File f;
  Layout l;
  if (!Open(&f, archiveId, index, &l)) return false;
  Range r, s;
  // Span runs only when Locate has filled r, and s is set only when both succeed.
  bool ok = Locate(&f, l, archiveId, index, &r) && Span(&f, r, archiveId, index, offset, size, &s);
  if (ok) {
    // An empty span is reported but carried on with; ReadSpan then reads nothing.
    if (s.length == 0) ErrorHandling_AssertFail();
    if (alloc) {
      // A positive alloc takes the block with Heap_Alloc, a negative one with Heap_AllocAtEnd; 0
      // keeps the caller's dest.
      dest = alloc > 0 ? Heap_Alloc(heapId, s.length) : Heap_AllocAtEnd(heapId, s.length);
      ok = dest != nullptr;
    }
    if (ok && !ReadSpan(&f, s, dest)) {
      Complain(archiveId, index, "the file system read less than the member; nothing read");
      // Only a block made here is released; a dest passed in stays the caller's.
      if (alloc) Heap_FreeExplicit(heapId, dest);
      ok = false;
    }
    // *block is written on success alone, so the caller's null survives a failure.
    if (ok && block) *block = dest;
  }
  FS_CloseFile(&f);
  return ok;
}

// dest must have room for size bytes, or for the whole member when size is 0. The outcome isn't
// passed on to the caller.
static void ReadFromVarcMemberByPathAndIndex(void *dest, u32 archiveId, u32 index, u32 offset, u32 size) {
  ReadOneShot(archiveId, index, offset, size, dest, 0, 0, nullptr);
}

static void *AllocAndReadFromVarcMemberByPathAndIndex(u32 archiveId, u32 index, u32 heapId, u32 offset, u32 size,
                                                      BOOL atEnd) {
  // Starts as null and stays so on failure, which is how callers learn of it. A block returned is
  // the caller's to free.
  void *block = nullptr;
  ReadOneShot(archiveId, index, offset, size, nullptr, heapId, atEnd ? -1 : 1, &block);
  return block;
}

void VARC_ReadWholeMemberByIndexPair(void *dest, u32 archiveId, u32 memberIndex) {
  // Offset 0 with size 0 selects the whole member.
  ReadFromVarcMemberByPathAndIndex(dest, archiveId, memberIndex, 0, 0);
}

void *VARC_AllocAndReadWholeMemberByIndexPair(u32 archiveId, u32 memberIndex, u32 heapId) {
  return AllocAndReadFromVarcMemberByPathAndIndex(archiveId, memberIndex, heapId, 0, 0, FALSE);
}

void *VARC_AllocAtEndAndReadWholeMemberByIndexPair(u32 archiveId, u32 memberIndex, u32 heapId) {
  return AllocAndReadFromVarcMemberByPathAndIndex(archiveId, memberIndex, heapId, 0, 0, TRUE);
}

void VARC_ReadFromMemberByIndexPair(void *dest, u32 archiveId, u32 memberIndex, u32 offset, u32 size) {
  ReadFromVarcMemberByPathAndIndex(dest, archiveId, memberIndex, offset, size);
}

void *VARC_AllocAndReadFromMemberByIndexPair(u32 archiveId, u32 memberIndex, u32 heapId, u32 offset, u32 size) {
  return AllocAndReadFromVarcMemberByPathAndIndex(archiveId, memberIndex, heapId, offset, size, FALSE);
}

void *VARC_AllocAtEndAndReadFromMemberByIndexPair(u32 archiveId, u32 memberIndex, u32 heapId, u32 offset,
                                                  u32 size) {
  return AllocAndReadFromVarcMemberByPathAndIndex(archiveId, memberIndex, heapId, offset, size, TRUE);
}

// A result of 0 stands for an empty member as well as for a failed open or lookup.
u32 VARC_GetMemberSizeByIndexPair(u32 archiveId, u32 memberIndex) {
  FS_File f;
  Layout l;
  if (!Open(&f, archiveId, memberIndex, &l)) return 0;
  Range r;
  u32 n = 0;
  if (Locate(&f, l, archiveId, memberIndex, &r)) {
    n = r.length;
    if (n == 0) ErrorHandling_AssertFail();
    FS_SeekFile(&f, (s32)r.at, FROM_START);
  }
  FS_CloseFile(&f);
  return n;
}

// ---------------------------------------------------------------- the handle

VARC *VARC_ctor(u32 archiveId, u32 heapId) {
  VARC *varc = (VARC *)Heap_Alloc(heapId, sizeof(VARC));
  if (!varc) return nullptr;
  // The zeros matter when Open fails: the handle is still returned, with opened and memberCount at
  // 0, and the reads below refuse it.
  std::memset(varc, 0, sizeof *varc);
  varc->archiveId = archiveId;
  Layout l{};
  // No member is wanted yet; the 0 merely fills the member number in a report.
  if (Open(&varc->file, archiveId, 0, &l)) {
    varc->opened = 1;
    varc->tableOffset = l.tableOffset;
    varc->imageOffset = l.imageOffset;
    varc->memberCount = l.memberCount;
  }
  return varc;
}

void VARC_dtor(VARC *varc) {
  // The file lives inside the handle, so it must be closed before the handle's memory is freed.
  if (varc->opened) FS_CloseFile(&varc->file);
  Heap_Free(varc);
}

// Uses the layout saved by VARC_ctor, so the header isn't parsed again. The member's entry is
// still read from the file, which moves the position.
static bool HandleLocate(VARC *varc, u32 index, Range *r) {
  Layout l{varc->tableOffset, varc->imageOffset, varc->memberCount};
  if (!varc->opened) {
    Complain(varc->archiveId, index, "the handle's archive is not open; nothing read");
    return false;
  }
  return Locate(&varc->file, l, varc->archiveId, index, r);
}

// The block belongs to the caller; null means that the lookup, the allocation or the read failed.
void *VARC_AllocAndReadWholeMember(VARC *varc, u32 memberIndex, u32 heapId) {
  Range r;
  if (!HandleLocate(varc, memberIndex, &r)) return nullptr;
  void *block = Heap_Alloc(heapId, r.length);
  if (block && !ReadSpan(&varc->file, r, block)) {
    Complain(varc->archiveId, memberIndex, "the file system read less than the member; nothing read");
    Heap_FreeExplicit(heapId, block);
    block = nullptr;
  }
  return block;
}

// dest must hold the member's full length, which VARC_GetMemberSize gives.
void VARC_ReadWholeMember(VARC *varc, u32 memberIndex, void *dest) {
  Range r;
  if (HandleLocate(varc, memberIndex, &r)) ReadSpan(&varc->file, r, dest);
}

// Reading the entry moves the file's position, so a call between two VARC_ReadFile calls changes
// where the second one reads.
u32 VARC_GetMemberSize(VARC *varc, u32 memberIndex) {
  Range r;
  return HandleLocate(varc, memberIndex, &r) ? r.length : 0;
}

void VARC_ReadFromMember(VARC *varc, u32 memberIndex, u32 offset, u32 size, void *dest) {
  Range r, s;
  if (!HandleLocate(varc, memberIndex, &r)) return;
  // A size of 0 is taken literally here and reads nothing, unlike in Span, where it means the
  // member's length.
  if ((u64)r.at + offset + size > FS_GetLength(&varc->file)) {
    Complain(varc->archiveId, memberIndex, "the range asked for runs past the file's end; nothing read");
    return;
  }
  s.at = r.at + offset;
  s.length = size;
  ReadSpan(&varc->file, s, dest);
}

// Reads from wherever the last read or seek left the file, for instance straight after the bytes
// VARC_ReadFromMember took. It knows nothing of members, so the bound is the file's end.
void VARC_ReadFile(VARC *varc, u32 size, void *dest) {
  if (!varc->opened) return;
  if ((u64)FS_GetPosition(&varc->file) + size > FS_GetLength(&varc->file)) {
    Complain(varc->archiveId, 0, "a read on from the position runs past the file's end; nothing read");
    return;
  }
  FS_ReadFile(&varc->file, dest, (s32)size);
}

// The offset is relative to the current position and is passed on as signed: 0xFFFFFFFC moves back
// 4 bytes.
void VARC_Seek(VARC *varc, u32 offset) {
  if (varc->opened) FS_SeekFile(&varc->file, (s32)offset, FROM_HERE);
}

// Gives 0 for a handle whose archive didn't open.
u16 VARC_GetFileCount(VARC *varc) { return varc->memberCount; }

} // namespace QZ_NS
