// Archive reads: the member table's offset at byte 12, its size and the
// member count after it, a {start, end} pair per member, the name table,
// then the member data 8 bytes into its block. Every offset, count and range
// is checked against the file and the member before a byte is read.
#include "e/varc.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/rom_table.h"
#include "e/sprite_system.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Reads archive members, either by opening the file for a single request or through a VARC that
// keeps it open. Open finds the path and has ReadLayout check the tables, Locate turns a member
// index into a place in the file, Part narrows that to a range, and ReadAt does the bounded read.
// Most failures are logged and asserted through Complain. The last functions replace a sprite
// resource's data from an open archive and then pass it on for transfer.
enum : u32 { TABLE_AT = 12, TABLE_SIZE_AT = 4, COUNT_AT = 8, ENTRIES_AT = 12, NAMES_SIZE_AT = 4, DATA_AT = 8 };
enum : u32 { FROM_START = 0 };

// Both offsets count from the start of the file and point at block headers; DATA_AT is still to be
// added to data to reach the first member byte.
struct Layout {
  u32 table, data;
  u16 count;
};

// A position from the start of the file and a length in bytes.
struct Span {
  u32 at, length;
};

} // namespace

QZ_MACHDATA static char sVarcFileListText[VARC_PATH_TEXT_SIZE];
VAZ_ROM_TABLE("varc_sVarcFileListText", sVarcFileListText, "u8")
// The paths by id, built over the text at the first read.
QZ_MACHBSS static const char *sVarcFileList[VARC_ARCHIVES];
QZ_MACHBSS static u32 sVarcFileListBuilt;

namespace {

// Paths follow one another, each ended by a NUL; a text cut short leaves the
// ids past the cut without a path.
void BuildFileList(void) {
  u32 at = 0;
  for (u32 id = 0; id < VARC_ARCHIVES; id++) {
    const void *nul = at < VARC_PATH_TEXT_SIZE ? std::memchr(sVarcFileListText + at, 0, VARC_PATH_TEXT_SIZE - at) : nullptr;
    if (!nul) {
      sVarcFileList[id] = nullptr;
      continue;
    }
    const u32 end = (u32)(static_cast<const char *>(nul) - sVarcFileListText);
    // An empty path still uses up an id. Text holding "ab", an empty string and "cd" gives id 0
    // the first, id 1 no path and id 2 the last.
    sVarcFileList[id] = end > at ? sVarcFileListText + at : nullptr;
    at = end + 1;
  }
  sVarcFileListBuilt = 1;
}

void Complain(u32 archiveId, u32 member, const char *what) {
  const char *path = Varc_PathOf(archiveId);
  std::fprintf(stderr, "qzport: vaz: archive %u (%s), member %u: %s; nothing read\n", archiveId, path ? path : "no path",
               member, what);
  QJX_AssertFail();
}

bool ReadAt(FS_File *f, u64 offset, void *out, u32 n) {
  // The sum is made in 64 bits, so an offset near the 32-bit limit can't wrap and pass the length
  // test.
  if (offset + n > FS_GetLength(f) || !FS_SeekFile(f, (s32)offset, FROM_START)) return false;
  return n == 0 || FS_ReadFile(f, out, (s32)n) == (s32)n;
}

bool ReadLayout(FS_File *f, Layout *out) {
  u16 table = 0, count = 0;
  u32 tableSize = 0, namesSize = 0;
  // The order matters: the table's offset has to be read before the two fields located from it.
  if (!ReadAt(f, TABLE_AT, &table, 2) || !ReadAt(f, (u64)table + TABLE_SIZE_AT, &tableSize, 4) ||
      !ReadAt(f, (u64)table + COUNT_AT, &count, 2))
    return false;
  if ((u64)table + ENTRIES_AT + 8ull * count > FS_GetLength(f)) return false;
  // The blocks lie end to end, so each start is the one before plus its size. A table at 16 of
  // size 36 puts the names at 52; a names size of 16 then puts the data at 68 and the first member
  // byte at 76.
  const u64 names = (u64)table + tableSize;
  if (!ReadAt(f, names + NAMES_SIZE_AT, &namesSize, 4)) return false;
  const u64 data = names + namesSize;
  if (data + DATA_AT > FS_GetLength(f)) return false;
  out->table = table;
  out->data = (u32)data;
  out->count = count;
  return true;
}

// Where the member lies in the file.
bool Locate(FS_File *f, const Layout &l, u32 archiveId, u32 member, Span *out) {
  if (member >= l.count) {
    Complain(archiveId, member, "the index is not below the member count");
    return false;
  }
  u32 se[2];
  if (!ReadAt(f, (u64)l.table + ENTRIES_AT + 8ull * member, se, 8)) {
    Complain(archiveId, member, "its table entry lies past the file");
    return false;
  }
  // A member's start counts from the first member byte. With the data block at 68, the pair {8,
  // 20} gives position 84 and length 12.
  const u64 at = (u64)l.data + DATA_AT + se[0];
  // Tested before the subtraction below, which would otherwise wrap to a huge length.
  if (se[1] < se[0]) {
    Complain(archiveId, member, "it ends before it starts");
    return false;
  }
  if (at + (se[1] - se[0]) > FS_GetLength(f)) {
    Complain(archiveId, member, "it runs past the file");
    return false;
  }
  out->at = (u32)at;
  out->length = se[1] - se[0];
  return true;
}

// Bytes [offset, offset + size) of the member (size 0: to its end), inside it.
bool Part(const Span &m, u32 archiveId, u32 member, u32 offset, u32 size, Span *out) {
  // With size 0, offset 40 in a member of 100 bytes gives 60. An offset past the end gives 0 in
  // place of a wrapped difference, and the check below then refuses it.
  const u64 n = size ? size : (offset <= m.length ? m.length - offset : 0);
  if ((u64)offset + n > m.length) {
    Complain(archiveId, member, "the range asked for runs past the member");
    return false;
  }
  out->at = m.at + offset;
  out->length = (u32)n;
  return true;
}

// On success the file is left open and the caller has to close it; on failure there is nothing
// left to close.
bool Open(FS_File *f, u32 archiveId, u32 member, Layout *l) {
  FS_InitFile(f);
  const char *path = Varc_PathOf(archiveId);
  if (!path) {
    Complain(archiveId, member, "no archive has this id");
    return false;
  }
  if (!FS_OpenFile(f, path)) {
    Complain(archiveId, member, "the archive can't be opened");
    return false;
  }
  if (!ReadLayout(f, l)) {
    FS_CloseFile(f);
    Complain(archiveId, member, "the archive's tables don't fit its file");
    return false;
  }
  return true;
}

bool ReadSpan(FS_File *f, const Span &s, void *dest) { return ReadAt(f, s.at, dest, s.length); }

// The id-pair reads' one body: the member's part into dest, or into a new
// block of the heap (alloc 1 from the start, -1 from the end).
void *ReadFromVarcMemberByPathAndId(u32 archiveId, u32 member, u32 offset, u32 size, void *dest, u32 heapId,
                                    int alloc) {
  FS_File f;
  Layout l;
  if (!Open(&f, archiveId, member, &l)) return nullptr;
  Span m, s;
  void *result = nullptr;
  if (Locate(&f, l, archiveId, member, &m) && Part(m, archiveId, member, offset, size, &s)) {
    if (s.length == 0) QJX_AssertFail();
    // With alloc 0 the caller's dest is used as it is. A block allocated here passes to the caller
    // on success.
    if (alloc) dest = alloc > 0 ? Heap_Alloc(heapId, s.length) : Heap_AllocAtEnd(heapId, s.length);
    if (dest && ReadSpan(&f, s, dest)) {
      result = dest;
    } else if (dest) {
      Complain(archiveId, member, "the file system read less than the member");
      // Only a block allocated here is freed; a buffer the caller passed in stays the caller's.
      if (alloc) Heap_FreeExplicit(heapId, dest);
    }
  }
  FS_CloseFile(&f);
  return result;
}

bool Located(VARC *varc, u32 member, Span *m) {
  if (!varc->opened) {
    Complain(varc->archiveId, member, "the archive is not open");
    return false;
  }
  // The layout was checked when the archive was opened, so it is rebuilt from the stored fields
  // without another read of the headers.
  const Layout l = {varc->memberTableOffset, varc->memberDataOffset, varc->memberCount};
  return Locate(&varc->file, l, varc->archiveId, member, m);
}

} // namespace

const char *Varc_PathOf(u32 archiveId) {
  if (!sVarcFileListBuilt) BuildFileList();
  return archiveId < VARC_ARCHIVES ? sVarcFileList[archiveId] : nullptr;
}

// No result is returned, so a caller can't tell from this call that dest was not filled. dest has
// to hold the whole member, whose size GetVarcMemberSizeByIdPair gives.
void ReadWholeVarcMemberByIdPair(void *dest, u32 archiveId, u32 member) {
  ReadFromVarcMemberByPathAndId(archiveId, member, 0, 0, dest, 0, 0);
}
// A size of 0 reads from the offset to the member's end, unlike VARC_ReadFromMember, where 0 reads
// no bytes.
void ReadFromVarcMemberByIdPair(void *dest, u32 archiveId, u32 member, u32 offset, u32 size) {
  ReadFromVarcMemberByPathAndId(archiveId, member, offset, size, dest, 0, 0);
}
void *AllocAndReadWholeVarcMemberByIdPair(u32 archiveId, u32 member, u32 heapId) {
  return ReadFromVarcMemberByPathAndId(archiveId, member, 0, 0, nullptr, heapId, 1);
}
void *AllocAtEndAndReadWholeVarcMemberByIdPair(u32 archiveId, u32 member, u32 heapId) {
  return ReadFromVarcMemberByPathAndId(archiveId, member, 0, 0, nullptr, heapId, -1);
}
void *AllocAndReadFromVarcMemberByIdPair(u32 archiveId, u32 member, u32 heapId, u32 offset, u32 size) {
  return ReadFromVarcMemberByPathAndId(archiveId, member, offset, size, nullptr, heapId, 1);
}
void *AllocAtEndAndReadFromVarcMemberByIdPair(u32 archiveId, u32 member, u32 heapId, u32 offset, u32 size) {
  return ReadFromVarcMemberByPathAndId(archiveId, member, offset, size, nullptr, heapId, -1);
}

u32 GetVarcMemberSizeByIdPair(u32 archiveId, u32 member) {
  FS_File f;
  Layout l;
  if (!Open(&f, archiveId, member, &l)) return 0;
  // Starts empty because Locate leaves it untouched on failure; the function then returns 0, the
  // same answer as for an empty member.
  Span m = {0, 0};
  if (Locate(&f, l, archiveId, member, &m) && m.length == 0) QJX_AssertFail();
  FS_CloseFile(&f);
  return m.length;
}

VARC *VARC_New(u32 archiveId, u32 heapId) {
  auto *varc = static_cast<VARC *>(Heap_Alloc(heapId, sizeof(VARC)));
  if (!varc) return nullptr;
  std::memset(varc, 0, sizeof *varc);
  varc->archiveId = (u16)archiveId;
  Layout l;
  // Member 0 only fills the place in the messages. If opening fails, the object is still returned
  // with opened at 0, and later member reads on it complain and give nothing.
  if (Open(&varc->file, archiveId, 0, &l)) {
    varc->opened = 1;
    varc->memberTableOffset = l.table;
    varc->memberDataOffset = l.data;
    varc->memberCount = l.count;
  }
  return varc;
}

void VARC_Delete(VARC *varc) {
  // A failed open has already closed its file or never had one open.
  if (varc->opened) FS_CloseFile(&varc->file);
  Heap_Free(varc);
}

void *VARC_AllocAndReadWholeMember(VARC *varc, u32 member, u32 heapId) {
  Span m;
  if (!Located(varc, member, &m)) return nullptr;
  // The block belongs to the caller once returned. A failed allocation gives null without a
  // message.
  void *block = Heap_Alloc(heapId, m.length);
  if (block && !ReadSpan(&varc->file, m, block)) {
    Complain(varc->archiveId, member, "the file system read less than the member");
    Heap_FreeExplicit(heapId, block);
    block = nullptr;
  }
  return block;
}

void VARC_ReadWholeMember(VARC *varc, u32 member, void *dest) {
  Span m;
  if (Located(varc, member, &m)) ReadSpan(&varc->file, m, dest);
}

u32 VARC_GetMemberSize(VARC *varc, u32 member) {
  Span m;
  return Located(varc, member, &m) ? m.length : 0;
}

void VARC_ReadFromMember(VARC *varc, u32 member, u32 offset, u32 size, void *dest) {
  Span m;
  if (!Located(varc, member, &m)) return;
  if ((u64)offset + size > m.length) {
    Complain(varc->archiveId, member, "the range asked for runs past the member");
    return;
  }
  ReadAt(&varc->file, (u64)m.at + offset, dest, size);
}

void VARC_ReadFromAbsolutePos(VARC *varc, u32 position, u32 size, void *dest) {
  // The position counts from the start of the file, as given by VARC_GetMemberImageStartOffset,
  // and no member bounds are checked.
  if (!varc->opened || !ReadAt(&varc->file, position, dest, size))
    Complain(varc->archiveId, 0, "the range asked for runs past the file");
}

void VARC_GetMemberImageStartOffset(VARC *varc, u32 member, u32 *out) {
  Span m;
  // On failure out keeps whatever it held, so the caller should set it beforehand.
  if (Located(varc, member, &m)) *out = m.at;
}

void VARC_ReadFile(VARC *varc, u32 size, void *dest) {
  // Reading goes on from where the last access to this archive left the file, so another read
  // through the same VARC moves the starting point.
  if (!varc->opened || (u64)FS_GetPosition(&varc->file) + size > FS_GetLength(&varc->file)) {
    Complain(varc->archiveId, 0, "a read from the position runs past the file");
    return;
  }
  FS_ReadFile(&varc->file, dest, (s32)size);
}

// Gives 0 for an archive that failed to open, since VARC_New cleared the field.
u16 VARC_GetFileCount(VARC *varc) { return varc->memberCount; }

namespace {

// The resource of that id in the manager's collection of `type`, or none
// with a line.
QJX2DGfxResObj *ManagedResource(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 type, s32 resId) {
  // The pointers are tested before the collection is looked up, so a null system, manager or
  // archive ends in the same message as an unknown id.
  QJX2DGfxResObj *obj = system && manager && varc && manager->resMan[type]
                            ? SpriteResourceCollection_Find(manager->resMan[type], resId)
                            : nullptr;
  if (!obj) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no sprite resource %d of type %u to replace\n", (int)resId,
                 (unsigned)type);
    QJX_AssertFail();
  }
  return obj;
}

} // namespace

void sub_0200E2B8(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member, BOOL compressed, s32 resId) {
  QJX2DGfxResObj *obj = ManagedResource(system, manager, varc, 0, resId);
  if (!obj) return;
  ReplaceCharResObjFromOpenVarc(manager->resMan[0], obj, varc, member, compressed, system->heapId);
  // The transfer comes after the replacement, so that it works from the new character data.
  SpriteTransfer_ReplaceCharData(obj);
}

void sub_0200E2EC(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member, BOOL compressed, s32 resId) {
  // The same steps as for character data, but with collection 1, which holds the palettes.
  QJX2DGfxResObj *obj = ManagedResource(system, manager, varc, 1, resId);
  if (!obj) return;
  ReplacePlttResObjFromOpenVarc(manager->resMan[1], obj, varc, member, compressed, system->heapId);
  SpriteTransfer_ReplacePlttData(obj);
}

} // namespace QZ_NS
