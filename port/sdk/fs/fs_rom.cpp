// The archive "rom". Mounted over the card only when the program booted
// from one, which the host never reports: it is always the empty archive,
// whose table reads fail, and the engines' files come from the game folder.
#include <cstring>

#include "card/card.h"
#include "fs/fs_path.h"
#include "fs/fs_romfat.h"
#include "base/machine_mem.h"
#include "os/os_init.h"
#include "os/os_system.h"

QZ_MACHBSS FS_Archive fsi_arc_rom;
QZ_MACHBSS static u32 fsi_default_dma_no;
QZ_MACHBSS static u16 fsi_card_lock_id;

// Own procedure of a card-backed "rom": commands 1, 7, 9 and 10.
constexpr u32 ROM_PROC_MASK = 0x682;
constexpr u32 ROM_HEADER_ROM_SIZE_UNITS = 0x9A;  // u16, in 512 KB units
constexpr u32 ROM_SIZE_UNIT = 0x80000;

static bool ValidRegion(u32 offset) { return offset != 0 && offset != 0xFFFFFFFF; }

extern "C" {

// The procedure is set before the load, which leaves it alone. The current directory comes last,
// since a path on "rom:" needs a loaded archive.
BOOL FSi_InitRomArchive(u32 defaultDma) {
  CARD_Init();
  fsi_default_dma_no = defaultDma;
  fsi_card_lock_id = (u16)OS_GetLockID();
  FS_Archive *rom = &fsi_arc_rom;
  FS_InitArchive(rom);
  FS_RegisterArchiveName(rom, "rom", 3);
  if (OS_GetBootType() == 1) {
    FS_SetArchiveProc(rom, FSi_RomArchiveProc, ROM_PROC_MASK);
    const CARDRomRegion *fnt = CARD_GetRomRegionFNT(), *fat = CARD_GetRomRegionFAT();
    // A region with offset 0 or 0xFFFFFFFF counts as absent; the archive then stays unloaded and
    // the fallback below takes over.
    if (ValidRegion(fnt->offset) && ValidRegion(fat->offset))
      FS_LoadArchive(rom, 0, fat->offset, fat->length, fnt->offset, fnt->length, FSi_ReadRomCallback, nullptr);
  } else {
    FSi_OverrideRomArchive(rom);
  }
  // Reached after a failed card load as well. Both tables get size 0, so each table read fails its
  // range check, and the new procedure replaces the card's.
  if (!FS_IsArchiveLoaded(rom)) {
    FS_SetArchiveProc(rom, FSi_EmptyArchiveProc, 0xFFFFFFFF);
    FS_LoadArchive(rom, 0, 0, 0, 0, 0, FSi_ReadDummyCallback, FSi_WriteDummyCallback);
  }
  return FS_SetCurrentDirectory("rom:");
}

void FSi_EndRomArchive(void) {
  if (FS_IsArchiveLoaded(&fsi_arc_rom)) {
    FS_UnloadArchive(&fsi_arc_rom);
    FS_ReleaseArchiveName(&fsi_arc_rom);
  }
  // Released last, because the card-backed procedure locks and unlocks the card under this id.
  OS_ReleaseLockID(fsi_card_lock_id);
}

BOOL FSi_IsUnreadableRomOffset(const FS_Archive *arc, u32 offset) {
  if (std::strcmp(FS_GetArchiveName(arc), "rom") != 0 || OS_IsRunOnQvw()) return FALSE;
  u16 units;
  std::memcpy(&units, (const u8 *)CARD_GetOwnRomHeader() + ROM_HEADER_ROM_SIZE_UNITS, sizeof units);
  // Widened to 64 bits because 0x2000 units already make 0x100000000. With 0x80 units the limit is
  // 0x4000000: that offset is unreadable, 0x3FFFFFF is not.
  return (u64)offset >= (u64)units * ROM_SIZE_UNIT;
}

FSResult FSi_RomArchiveProc(FS_File *file, u32 command) {
  switch (command) {
  case FS_COMMAND_WRITEFILE: return FS_RESULT_UNSUPPORTED;
  case FS_COMMAND_OPENFILEDIRECT:
    // PROC_DEFAULT hands the open on to the default procedure once the start offset has passed.
    return FSi_IsUnreadableRomOffset(file->archive, file->prop.arg.opendirect.top) ? FS_RESULT_PERMISSION_DENIED
                                                                                    : FS_RESULT_PROC_DEFAULT;
  case FS_COMMAND_ACTIVATE: CARD_LockRom(fsi_card_lock_id); return FS_RESULT_SUCCESS;
  case FS_COMMAND_IDLE: CARD_UnlockRom(fsi_card_lock_id); return FS_RESULT_SUCCESS;
  default: return FS_RESULT_PROC_UNKNOWN;
  }
}

FSResult FSi_ReadRomCallback(FS_Archive *arc, void *dst, u32 offset, u32 length) {
  // The read is only started here; `arc` travels along so that FSi_OnRomReadDone can report the
  // end to the right archive.
  CARD_ReadRomAsync(fsi_default_dma_no, offset, dst, length, FSi_OnRomReadDone, arc);
  return FS_RESULT_PROC_ASYNC;
}

void FSi_OnRomReadDone(void *arc) {
  FS_NotifyArchiveAsyncEnd((FS_Archive *)arc, CARD_IsPulledOut() ? FS_RESULT_ERROR : FS_RESULT_SUCCESS);
}

BOOL FSi_OverrideRomArchive(FS_Archive *) { return FALSE; }

FSResult FSi_EmptyArchiveProc(FS_File *, u32 command) {
  // PROC_UNKNOWN makes FSi_TranslateCommand clear the command's mask bit and run the default, so
  // after their first use only writes still come here.
  return command == FS_COMMAND_WRITEFILE ? FS_RESULT_UNSUPPORTED : FS_RESULT_PROC_UNKNOWN;
}

FSResult FSi_ReadDummyCallback(FS_Archive *, void *, u32, u32) { return FS_RESULT_UNSUPPORTED; }
FSResult FSi_WriteDummyCallback(FS_Archive *, const void *, u32, u32) { return FS_RESULT_UNSUPPORTED; }

u32 FS_GetDefaultDMA(void) { return fsi_default_dma_no; }

u32 FS_SetDefaultDMA(u32 dma) {
  // FSi_ReadRomCallback takes its channel from this variable, so the archive is suspended during
  // the change and resumed only if the suspend reported that it took effect.
  BOOL suspended = FS_SuspendArchive(&fsi_arc_rom);
  u32 prev = fsi_default_dma_no;
  fsi_default_dma_no = dma;
  if (suspended) FS_ResumeArchive(&fsi_arc_rom);
  return prev;
}

u32 FS_TryLoadTable(void *memory, u32 size) { return FS_LoadArchiveTables(&fsi_arc_rom, memory, size); }

}  // extern "C"
