// The download program: its header's sizes, the program buffer with the
// header, the authentication record, the cache directory and the images
// (whole, or three pages), the segment windows and the registration.
#include <algorithm>
#include <cstdio>

#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "mb/mb_private.h"
#include "hw/sim_hw.h"

// Measures a program from its header, loads it into one buffer and registers it for download.
// MB_GetSegmentLength gives the buffer size, MB_ReadSegment fills the buffer with header,
// authentication record, cache list, cache information and image data, and MB_RegisterFile turns
// the filled buffer into a slot of mbc. The two reading steps share the Length check, so a program
// given the length 0 is not loaded either. Registration and the window checks both read the
// segment order from MBi_defaultLoadSegList. The caller lends the buffer until MB_UnregisterFile
// hands it back.
QZ_MACHDATA u32 MBi_defaultLoadSegList[MB_SEGMENTS];
// Pairs of file offset and byte count; RebuildSecureArea stops at the first pair whose count is 0.
QZ_MACHDATA u32 mbi_seg_header_default[2 * MB_SEG_HEADER_PAIRS];
QZ_MACHDATA u32 *mbi_seg_header = mbi_seg_header_default;
QZ_MACHDATA char MBi_romArchiveName[4];
// Runs on over all registrations and wraps from 255 to 0, being a u8.
QZ_MACHBSS static u8 update;  // the next fixed sequence number
QZ_MACHBSS static bool sOrderSaid;

namespace {
// The fields are 32 bits wide in the header but held in 64, so sums cannot wrap: 0xFFFFFFF0 + 0x20
// gives 0x100000010 and fails a bounds check instead of passing as 0x10.
struct Header {
  u64 arm9Offset, arm9Entry, arm9Load, arm9Size, arm7Offset, arm7Entry, arm7Load, arm7Size;
};

Header Fields(const u8 *h) {
  Header r;
  r.arm9Offset = wm_get<u32>(h, 0x20);
  r.arm9Entry = wm_get<u32>(h, 0x24);
  r.arm9Load = wm_get<u32>(h, 0x28);
  r.arm9Size = wm_get<u32>(h, 0x2C);
  r.arm7Offset = wm_get<u32>(h, 0x30);
  r.arm7Entry = wm_get<u32>(h, 0x34);
  r.arm7Load = wm_get<u32>(h, 0x38);
  r.arm7Size = wm_get<u32>(h, 0x3C);
  return r;
}

// A header whose images lie inside the file, measured from where it was read.
bool Sound(const Header &h, u64 fileRest) {
  return h.arm9Offset + h.arm9Size <= fileRest && h.arm7Offset + h.arm7Size <= fileRest;
}

// Seek positions are signed 32-bit, hence the upper limit. A short read counts as failure, though
// the bytes that did arrive stay in dst.
bool ReadAt(FS_File *f, u64 pos, void *dst, u32 length) {
  if (pos > 0x7FFFFFFF || !FS_SeekFile(f, (s32)pos, FS_SEEK_SET)) return false;
  return FS_ReadFile(f, dst, (s32)length) == (s32)length;
}

// The running program's header copy in the system area.
const u8 *HeaderCopy() { return s_HW_MAIN_MEM_SYSTEM + SIM_SYS_ROM_HEADER; }

// Where the authentication record starts: the used size, 0 meaning 16 MiB.
u64 UsedSize(const u8 *header) {
  const u32 used = wm_get<u32>(header, 0x80);
  return used ? used : 0x1000000;
}

// Returns 0 for a refused header, and otherwise never less than 0x10000. With an ARM9 image of
// 0x30000 bytes and an ARM7 image of 0x10000, the result is 0x40000 plus MB_PROGRAM_DATA.
u32 Length(const Header &f, u64 extent) {
  if (!Sound(f, extent)) return 0;
  const u64 need = f.arm9Size + f.arm7Size + MB_PROGRAM_DATA;
  if (need > 0xFFFFFFFFull) return 0;
  return need < 0x10000 ? 0x10000 : (u32)need;
}

// Bytes of the running program's memory at a console address, or null
// outside the simulated main memory.
const u8 *MainMemory(u64 address, u64 size) {
  // The size is compared with what remains behind the address, not added to it, so a huge size
  // cannot wrap past the test.
  if (address < MB_ADDR_M || address - MB_ADDR_M > SIM_MAIN_MEM_SIZE || size > SIM_MAIN_MEM_SIZE - (address - MB_ADDR_M))
    return nullptr;
  return s_HW_MAIN_MEM + (address - MB_ADDR_M);
}

// The secure area of the running program's ARM9 image (file offsets 0x4000
// to 0x8000): cleared in the buffer, then its pieces copied from memory,
// each clipped to the window and to the ARM9 data that the buffer holds.
struct SecureArea {
  u64 offset;  // the ARM9 image's file offset
  u64 load;    // its load address
  u8 *data;    // its bytes in the buffer
  u64 limit;

  // Start and end are file offsets, and the same distance from the image's start is used in the
  // buffer and in memory. With offset 0x4000 and a large limit, a piece from 0x5000 to 0x9000 is
  // cut to 0x5000..0x8000 and goes from load + 0x1000 to data + 0x1000.
  void Piece(u64 start, u64 end, bool clear) const {
    start = std::max<u64>(std::max<u64>(start, 0x4000), offset);
    end = std::min<u64>(std::min<u64>(end, 0x8000), offset + limit);
    if (start >= end) return;
    u8 *dst = data + (start - offset);
    if (clear) {
      std::memset(dst, 0, end - start);
      return;
    }
    // A source outside main memory is skipped, which leaves the zeros of the earlier clearing in
    // place.
    if (const u8 *src = MainMemory(load + (start - offset), end - start)) std::memcpy(dst, src, end - start);
  }
};

void RebuildSecureArea(u8 *buffer, u32 length) {
  const Header h = Fields(buffer);
  const SecureArea s{h.arm9Offset, h.arm9Load, buffer + MB_PROGRAM_DATA, length - MB_PROGRAM_DATA};
  // Clearing comes first, so whatever no pair covers ends as zeros; done after the copies it would
  // wipe them.
  s.Piece(0x4000, 0x8000, true);
  for (u32 i = 0; i < MB_SEG_HEADER_PAIRS && mbi_seg_header[2 * i + 1]; i++) {
    const u64 start = mbi_seg_header[2 * i];
    s.Piece(start, start + mbi_seg_header[2 * i + 1], false);
  }
}

// The cache information lists the segments as header, ARM9, ARM7: the
// order the ROM gives must be that one.
bool OrderHeld() {
  if (MBi_defaultLoadSegList[0] == MB_SEG_HEADER && MBi_defaultLoadSegList[1] == MB_SEG_ARM9 &&
      MBi_defaultLoadSegList[2] == MB_SEG_ARM7)
    return true;
  // The message is printed once, but the refusal is repeated on every call.
  if (!sOrderSaid) {
    sOrderSaid = true;
    std::fprintf(stderr, "mb: the segment order from the ROM is not header, ARM9, ARM7; no program is registered\n");
  }
  return false;
}

BOOL ReadProgram(FS_File *file, u8 *buffer, u32 length, bool running);
}  // namespace

u32 MB_GetSegmentLength(FS_File *file) {
  if (!file) {
    // The running program: its images must lie before its authentication record.
    const u8 *h = HeaderCopy();
    // The extent takes in the 136-byte record, the same end that MB_ReadSegment uses when it opens
    // the running program.
    return Length(Fields(h), UsedSize(h) + 136);
  }
  // The program is taken to start at the current file position, which is put back before any
  // result is returned.
  const u32 p = FS_GetPosition(file);
  u8 h[96];
  const s32 got = FS_ReadFile(file, h, sizeof h);
  FS_SeekFile(file, (s32)p, FS_SEEK_SET);
  if (got < (s32)sizeof h) return 0;
  const u64 len = FS_GetLength(file);
  // A position at or past the end gives an extent of 0 instead of a wrapped difference.
  return Length(Fields(h), len > p ? len - p : 0);
}

BOOL MB_ReadSegment(FS_File *file, u8 *buffer, u32 length) {
  // Anything under 356 is refused before ReadProgram subtracts the 352 header bytes, so that
  // subtraction cannot wrap.
  if (!buffer || length < 356) return FALSE;
  if (file) return ReadProgram(file, buffer, length, false);
  // The running program, read from the ROM archive up to its authentication record.
  FS_Archive *arc = FS_FindArchive(MBi_romArchiveName, (int)strnlen(MBi_romArchiveName, 3));
  const u64 end = UsedSize(HeaderCopy()) + 136;
  if (!arc || end > 0xFFFFFFFF) return FALSE;
  FS_File f;
  FS_InitFile(&f);
  if (!FS_OpenFileDirect(&f, arc, 0, (u32)end, 0xFFFFFFFF)) return FALSE;
  const BOOL ok = ReadProgram(&f, buffer, length, true);
  FS_CloseFile(&f);
  // Must follow the load, since it takes the ARM9 offset and load address from the header in the
  // buffer and overwrites part of the image data.
  if (ok) RebuildSecureArea(buffer, length);
  return ok;
}

namespace {
BOOL ReadProgram(FS_File *file, u8 *buffer, u32 length, bool running) {
  // Counts the buffer bytes still free. Each stage takes its share (136, 152, then 16) or sets the
  // count to 0, which makes all later stages fail too.
  u64 r = length - 352;
  const u32 p = FS_GetPosition(file);
  const u64 fileLen = FS_GetLength(file);
  std::memset(buffer, 0, 352);
  if (running) {
    // The header comes from the system area instead of the file, and the word at 0x60 gets extra
    // bits set.
    std::memcpy(buffer, HeaderCopy(), 352);
    wm_set<u32>(buffer, 0x60, wm_get<u32>(buffer, 0x60) | 0x406000);
  } else if (FS_ReadFile(file, buffer, 352) != 352) {
    r = 0;
  }
  const Header h = Fields(buffer);
  BOOL ok = FALSE;
  // A header the length refuses is refused here too: one answer for both.
  if (Length(h, fileLen > p ? fileLen - p : 0) != 0) {
    const u64 a = UsedSize(buffer);
    if (r >= 136) {
      ReadAt(file, p + a, buffer + 352, 136);  // an early end leaves the record unfilled
      r -= 136;
    } else {
      r = 0;
    }
    // Only an address at this point; the images are attached to the list only if r is still above
    // 0, which implies that MBi_InitCache has run.
    MbCacheList *list = (MbCacheList *)(buffer + MB_CACHE_LIST_AT);
    if (r >= 152) {
      MBi_InitCache(list);
      r -= 152;
      MBi_AttachCacheBuffer(list, 0, 352, buffer, 3);
      list->archive = file->archive;
      if (file->archive) {
        const char *n = file->archive->name.inPlace;
        while (list->nameLength < 3 && n[list->nameLength]) {
          list->archiveName[list->nameLength] = n[list->nameLength];
          list->nameLength++;
        }
      }
    } else {
      r = 0;
    }
    // Cache addresses count from the start of the file image, not from the program: an image top
    // of 0x8000, a position of 0x200 and an ARM9 offset of 0x4000 give 0xC200.
    const u64 top = (u64)FS_GetFileImageTop(file) + p;
    const u32 arm9Image = (u32)(top + h.arm9Offset), arm7Image = (u32)(top + h.arm7Offset);
    if (r >= 16) {
      u32 *info = (u32 *)(buffer + MB_CACHE_INFO_AT);
      info[0] = 0;
      info[1] = arm9Image;
      info[2] = arm7Image;
      info[3] = 0;
      r -= 16;
    } else {
      r = 0;
    }
    u8 *data = buffer + MB_PROGRAM_DATA;
    // Both images fit, so ARM7 follows ARM9 without a gap. The test for r > 0 matters when both
    // sizes are 0, because an exhausted count would otherwise pass.
    if (r >= h.arm9Size + h.arm7Size && r > 0) {
      ReadAt(file, p + h.arm9Offset, data, (u32)h.arm9Size);
      MBi_AttachCacheBuffer(list, arm9Image, (u32)h.arm9Size, data, 3);
      ReadAt(file, p + h.arm7Offset, data + h.arm9Size, (u32)h.arm7Size);
      MBi_AttachCacheBuffer(list, arm7Image, (u32)h.arm7Size, data + h.arm9Size, 3);
      ok = TRUE;
    } else if (r >= 3 * MB_PAGE_SIZE) {
      for (u32 i = 0; i < 3; i++) {
        ReadAt(file, p + h.arm9Offset + (u64)i * MB_PAGE_SIZE, data + i * MB_PAGE_SIZE, MB_PAGE_SIZE);
        MBi_AttachCacheBuffer(list, arm9Image + i * MB_PAGE_SIZE, MB_PAGE_SIZE, data + i * MB_PAGE_SIZE, i == 0 ? 3 : 2);
      }
      ok = TRUE;
    }
  }
  FS_SeekFile(file, (s32)p, FS_SEEK_SET);
  return ok;
}
}  // namespace

// The windows for receiving. The end is computed in 64 bits so that an address near 4 GiB cannot
// wrap, and an index beyond the list becomes 0xFF and is refused.
BOOL MBi_IsAbleToRecv(u8 segment, u32 address, u32 size) {
  const u64 a = address, end = a + size;
  switch (segment < MB_SEGMENTS ? MBi_defaultLoadSegList[segment] : 0xFF) {
  case MB_SEG_ARM9: return a >= MB_ADDR_M && end <= MB_ADDR_M + 0x2C0000;
  case MB_SEG_ARM7: return a >= MB_ADDR_M && end <= MB_ADDR_M + 0x300000;
  case MB_SEG_HEADER: return a >= MB_ADDR_H && end <= MB_ADDR_H + 352;
  default: return FALSE;
  }
}

// Differs from the receive check for ARM7 alone, which may finally lie in places where it cannot
// be received directly.
static BOOL IsAbleToLoad(u8 segment, u32 address, u32 size) {
  if (segment >= MB_SEGMENTS || MBi_defaultLoadSegList[segment] != MB_SEG_ARM7) return MBi_IsAbleToRecv(segment, address, size);
  const u64 a = address, end = a + size;
  if (a >= MB_ADDR_M && a < MB_ADDR_M + 0x3FE800) {
    // An image may lie wholly below or wholly above the 0x300000 mark, but may not straddle it.
    if (a < MB_ADDR_M + 0x300000 && end > MB_ADDR_M + 0x300000) return FALSE;
    if (end <= MB_ADDR_M + 0x300000) return TRUE;
    return end < MB_ADDR_M + 0x3FE800 && size <= 0x40000;
  }
  // The second ARM7 window holds at most 0x17000 bytes, from 0x37F8000 up to 0x380F000.
  return a >= 0x37F8000 && a < 0x380F000 && end <= 0x380F000;
}

BOOL MBi_IsAbleToLoadSegment(u8 segment, u32 address, u32 size) { return IsAbleToLoad(segment, address, size); }

// Writes one segment record. An ARM7 image that loads outside the receive window is received at
// the cursor instead, and the cursor moves on by its size; an unknown type leaves the record
// untouched.
void MBi_SetSegmentInfo(const u8 *header, u32 type, u8 *segment, u32 *cursor) {
  const Header h = Fields(header);
  switch (type) {
  case MB_SEG_ARM9:
    wm_set<u32>(segment, MB_SEGI_SIZE, (u32)h.arm9Size);
    wm_set<u32>(segment, MB_SEGI_LOAD_ADDR, (u32)h.arm9Load);
    wm_set<u32>(segment, MB_SEGI_RECV_ADDR, (u32)h.arm9Load);
    wm_set<u32>(segment, MB_SEGI_FLAGS, 0);
    break;
  case MB_SEG_ARM7: {
    const u64 a = h.arm7Load, end = a + h.arm7Size;
    bool relocate = false;
    u32 recv = (u32)a;
    if (a >= MB_ADDR_M && a < MB_ADDR_M + 0x3FE800) {
      if (end > MB_ADDR_M + 0x300000 && end < MB_ADDR_M + 0x3FE800 && h.arm7Size <= 0x40000) relocate = true;
    } else if (a >= 0x37F8000 && a < 0x380F000 && end <= 0x380F000) {
      relocate = true;
    }
    if (relocate) {
      // For an ARM7 load address of 0x37F8000 and a size of 0x10000, the receive address is
      // MB_ADDR_M + 0x2C0000 and the cursor moves to MB_ADDR_M + 0x2D0000.
      recv = *cursor;
      *cursor += (u32)h.arm7Size;
    }
    wm_set<u32>(segment, MB_SEGI_SIZE, (u32)h.arm7Size);
    wm_set<u32>(segment, MB_SEGI_LOAD_ADDR, (u32)a);
    wm_set<u32>(segment, MB_SEGI_RECV_ADDR, recv);
    wm_set<u32>(segment, MB_SEGI_FLAGS, 1);
    break;
  }
  case MB_SEG_HEADER:
    wm_set<u32>(segment, MB_SEGI_SIZE, 352);
    wm_set<u32>(segment, MB_SEGI_LOAD_ADDR, MB_ADDR_H);
    wm_set<u32>(segment, MB_SEGI_RECV_ADDR, MB_ADDR_H);
    wm_set<u32>(segment, MB_SEGI_FLAGS, 0);
    break;
  default:
    break;
  }
}

// The buffer must already be filled, as entries, segments and the authentication record at 352 are
// all taken from it.
void MBi_MakeDownloadFileInfo(u8 *fileInfo, const u8 *buffer) {
  wm_set<u32>(fileInfo, MB_DFI_ARM9_ENTRY, wm_get<u32>(buffer, 0x24));
  wm_set<u32>(fileInfo, MB_DFI_ARM7_ENTRY, wm_get<u32>(buffer, 0x34));
  // Relocated data starts where the ARM9 window ends; the largest relocated main-memory image,
  // 0x40000 bytes, then ends exactly at 0x300000, the limit of the ARM7 receive window.
  u32 cursor = MB_ADDR_M + 0x2C0000;
  for (u32 i = 0; i < MB_SEGMENTS; i++)
    MBi_SetSegmentInfo(buffer, MBi_defaultLoadSegList[i], fileInfo + MB_DFI_SEG + i * MB_SEG_INFO_SIZE, &cursor);
  std::memcpy(fileInfo + MB_DFI_AUTH, buffer + 352, 136);
}

// The registry pointer is the key, so registering it twice fails. Slot and cache list keep
// pointers to registry data and buffer, so both must stay valid until the file is unregistered.
BOOL MB_RegisterFile(const MbGameRegistry *registry, u8 *buffer) {
  MbLock lock;
  if (!MBi_IsStarted() || !mbc || mbc->fileCount >= MB_MAX_FILE || !registry || !buffer || !OrderHeld()) return FALSE;
  int free = -1;
  for (u32 i = 0; i < MB_MAX_FILE; i++) {
    if (mbc->slots[i].active && mbc->slots[i].registry == registry) return FALSE;
    if (!mbc->slots[i].active && free < 0) free = (int)i;
  }
  if (free < 0) return FALSE;
  MbFileSlot &s = mbc->slots[free];
  std::memset(&s, 0, sizeof s);
  s.registry = registry;
  MBi_MakeDownloadFileInfo(s.fileInfo, buffer);
  std::memcpy(s.fileInfo + MB_DFI_USER_PARAM, registry->userParam, 32);
  if (!MBi_MakeBlockInfoTable(&s.table, s.fileInfo)) {
    // Wipes the half-filled slot so that it stays free for the next registration.
    std::memset(&s, 0, sizeof s);
    return FALSE;
  }
  MBi_MakeGameInfo(s.gameInfo, registry, &mbc->user);
  s.gameInfo[MB_GI_FILE_NO] = (u8)free;
  s.gameInfo[MB_GI_FIXED_SEQ] = update++;
  MB_AddGameInfo(s.gameInfo);
  s.memberBitmap = 1;
  s.buffer = buffer;
  s.cacheList = (MbCacheList *)(buffer + MB_CACHE_LIST_AT);
  s.cacheInfo = (u32 *)(buffer + MB_CACHE_INFO_AT);
  s.cacheList->path = registry->programPath;
  // Entry 3 is in question when ReadProgram loaded pages, the case with a fourth attachment; the
  // task thread is then started unless one is already available.
  if (s.cacheList->entries[3].state != 0 && !MBi_IsTaskAvailable()) {
    std::memset(&mbc->reloadTask, 0, sizeof mbc->reloadTask);
    MBi_InitTaskThread(mbc->taskArea, sizeof mbc->taskArea);
  }
  s.active = 1;
  mbc->fileCount++;
  return TRUE;
}

// Returns the buffer lent at registration, or null when nothing matches or the game info cannot be
// deleted; in that last case the slot stays active.
u8 *MB_UnregisterFile(const MbGameRegistry *registry) {
  MbLock lock;
  if (!mbc) return nullptr;
  for (u32 i = 0; i < MB_MAX_FILE; i++) {
    MbFileSlot &s = mbc->slots[i];
    if (!s.active || s.registry != registry) continue;
    // The game info lies inside the slot, so it has to be withdrawn before the slot is cleared.
    if (s.gameInfo[MB_GI_FILE_NO] != i || !MB_DeleteGameInfo(s.gameInfo)) return nullptr;
    u8 *buffer = s.buffer;
    std::memset(&s, 0, sizeof s);
    mbc->fileCount--;
    return buffer;
  }
  return nullptr;
}
