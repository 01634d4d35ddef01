/*
 * Answers the FAT driver calls with stubs that do no work, and builds on them the archive
 * mounting, the time, mode and error conversions, an archive over a program image and a listing of
 * the archives. FS_InitFatDriver leads into FSi_MountDefaultArchives, which installs the drive
 * buffers before its loop over the driver's name list uses them. FSi_MountSRLFile reads a header
 * into a shared static buffer, loads the archive from it and sets up the hash context that file
 * reads go through. FS_OpenTopLevelDirectory starts a listing that FSi_MemArchiveProc advances by
 * one archive per read.
 */
#include "fs/fs_fat.h"

#include "gx/gx_vram.h"

#include <cstdio>
#include <cstring>

#include "fs/fs_file.h"
#include "fs/fs_path.h"
#include "fs/fs_romfat.h"
#include "base/machine_mem.h"
#include "mi/mi_wram.h"
#include "os/os_arena.h"
#include "os/os_init.h"
#include "os/os_reset.h"
#include "os/os_system.h"
#include "hw/sim_hw.h"


// The mount loop pairs entry i of the drives with entry i of the temporary buffers, so these
// arrays must keep the same length.
QZ_MACHBSS FSFATFSArchiveWork FSiFATFSDriveDefault[FS_FAT_DRIVE_MAX];
QZ_MACHBSS FSFATFSAsyncRequest FSiFATFSAsyncRequestDefault[FS_FAT_DRIVE_MAX];
QZ_MACHBSS u8 FSiTemporaryBufferDefault[FS_FAT_DRIVE_MAX][FS_TEMPORARY_BUFFER_SIZE];
// These pointers have no array behind them until FSi_SetupFATBuffers runs. The mount loop goes
// through them, not through the default arrays directly.
QZ_MACHBSS FSFATFSArchiveWork *FSiFATFSDrive;
QZ_MACHBSS FSFATFSAsyncRequest *FSiFATFSAsyncRequest;
QZ_MACHBSS u8 (*FSiTemporaryBuffer)[FS_TEMPORARY_BUFFER_SIZE];
QZ_MACHBSS u32 FSiSwitchableWramSlots;
QZ_MACHBSS PMSleepCallbackInfo FSiPreSleepInfo;
QZ_MACHBSS PMExitCallbackInfo FSiPostExitInfo;
QZ_MACHBSS void *CARDiHashBufferAddress;
QZ_MACHBSS u32 CARDiHashBufferLength;
QZ_MACHBSS FS_Archive fsi_arc_mem;
QZ_MACHBSS BOOL fsi_mem_init;
QZ_MACHDATA char FSi_MemArchiveEntryFormat[4] = "%s";
QZ_MACHBSS static BOOL sFatDriverInitialized;  // FS_InitFatDriver, once
// Shared by all mounts and overwritten by the next one, so two calls of FSi_MountSRLFile must not
// overlap.
QZ_MACHBSS static u8 sSrlHeader[FS_SRL_HEADER_SIZE];
// Procedures of the FAT archive: the driver is absent, so no slot is filled
// and every command is unsupported.
const FS_ArchiveInterface FSiArchiveFATFSInterface = {};

// The driver's name list: just its end.
static const char kNoDriveNames[2] = {0, 0};

extern "C" {

void FATFS_Init(void) {}
BOOL FATFSi_IsInitialized(void) { return FALSE; }
const char *FATFSi_GetArcnameList(void) { return kNoDriveNames; }
// Neither table pointer is written, so a caller has to initialise both before the call.
void FATFSi_GetUnicodeConversionTable(const u8 **, const u16 **) {}
void FATFSi_SetNdmaParameters(u32, u32, u32, u32) {}
// The callback is dropped and never runs; nothing may wait for it.
void FATFSi_SetRequestBuffer(void *, void (*)(void *), void *) {}
void FATFS_RegisterResultBuffer(void *, BOOL) {}
u32 FATFS_GetLastError(void) { return 0; }
BOOL FATFS_SetLatencyEmulation(BOOL) { return FALSE; }
BOOL FATFS_MountDrive(const char *, u32, u32) { return FALSE; }
BOOL FATFS_UnmountDrive(const char *) { return FALSE; }
BOOL FATFS_UnmountAll(void) { return FALSE; }
BOOL FATFS_SetDefaultDrive(const char *) { return FALSE; }
BOOL FATFS_FormatDrive(const char *) { return FALSE; }
BOOL FATFSi_FormatDriveEx(const char *, BOOL) { return FALSE; }
BOOL FATFS_CheckDisk(const char *, void *, BOOL, BOOL, BOOL) { return FALSE; }
BOOL FATFS_GetDriveResource(const char *, void *) { return FALSE; }
BOOL FATFS_GetDriveResourceW(const u16 *, void *) { return FALSE; }
// The four results stay unwritten, so they mean nothing after the FALSE.
BOOL FATFS_GetDiskSpace(const char *, u64 *, u64 *, u32 *, u32 *) { return FALSE; }
BOOL FATFS_MountSpecial(u64, const char *, void *) { return FALSE; }
BOOL FATFS_FormatSpecial(u64) { return FALSE; }
BOOL FATFS_FlushAll(void) { return FALSE; }
BOOL FATFS_GetFileInfo(const char *, void *) { return FALSE; }
BOOL FATFS_GetFileInfoW(const u16 *, void *) { return FALSE; }
BOOL FATFS_SetFileInfo(const char *, const void *) { return FALSE; }
BOOL FATFS_SetFileInfoW(const u16 *, const void *) { return FALSE; }
BOOL FATFS_CreateFile(const char *, BOOL, const char *) { return FALSE; }
BOOL FATFS_CreateFileW(const u16 *, BOOL, const char *) { return FALSE; }
BOOL FATFS_DeleteFile(const char *) { return FALSE; }
BOOL FATFS_DeleteFileW(const u16 *) { return FALSE; }
BOOL FATFS_RenameFile(const char *, const char *) { return FALSE; }
BOOL FATFS_RenameFileW(const u16 *, const u16 *) { return FALSE; }
BOOL FATFS_CreateDirectory(const char *, const char *) { return FALSE; }
BOOL FATFS_CreateDirectoryW(const u16 *, const char *) { return FALSE; }
BOOL FATFS_DeleteDirectory(const char *) { return FALSE; }
BOOL FATFS_DeleteDirectoryW(const u16 *) { return FALSE; }
BOOL FATFS_RenameDirectory(const char *, const char *) { return FALSE; }
BOOL FATFS_RenameDirectoryW(const u16 *, const u16 *) { return FALSE; }
BOOL FATFS_SearchWildcard(const u16 *, const u16 *) { return FALSE; }
FATFSFileHandle FATFS_OpenFile(const char *, const char *) { return 0; }
FATFSFileHandle FATFS_OpenFileW(const u16 *, const char *) { return 0; }
BOOL FATFS_CloseFile(FATFSFileHandle) { return FALSE; }
int FATFS_ReadFile(FATFSFileHandle, void *, int) { return 0; }
int FATFS_WriteFile(FATFSFileHandle, const void *, int) { return 0; }
int FATFS_SeekFile(FATFSFileHandle, int, int) { return 0; }
BOOL FATFS_FlushFile(FATFSFileHandle) { return FALSE; }
int FATFS_GetFileLength(FATFSFileHandle) { return 0; }
BOOL FATFS_SetFileLength(FATFSFileHandle, int) { return FALSE; }
BOOL FATFS_SetSeekCache(FATFSFileHandle, void *, u32) { return FALSE; }
FATFSDirectoryHandle FATFS_OpenDirectory(const char *, const char *) { return 0; }
FATFSDirectoryHandle FATFS_OpenDirectoryW(const u16 *, const char *) { return 0; }
BOOL FATFS_CloseDirectory(FATFSDirectoryHandle) { return FALSE; }
BOOL FATFS_ReadDirectory(FATFSDirectoryHandle, void *) { return FALSE; }
BOOL FATFS_ReadDirectoryW(FATFSDirectoryHandle, void *) { return FALSE; }

}  // extern "C"

static void SleepProcedure(void *) { (void)FATFS_FlushAll(); }
static void ShutdownProcedure(void *) { (void)FATFS_UnmountAll(); }

extern "C" {

// The flag is set before the platform test, so later calls return at once even when the first one
// mounted nothing.
void FS_InitFatDriver(void) {
  if (sFatDriverInitialized) return;
  sFatDriverInitialized = TRUE;
  if (OS_IsRunOnQvw()) FSi_MountDefaultArchives();
}

void FSi_SetupFATBuffers(FSFATFSArchiveWork *drives, FSFATFSAsyncRequest *requests,
                         u8 (*buffers)[FS_TEMPORARY_BUFFER_SIZE]) {
  FSiFATFSDrive = drives;
  FSiFATFSAsyncRequest = requests;
  FSiTemporaryBuffer = buffers;
}

void FSi_MountDefaultArchives(void) {
  FATFS_Init();
  // This must come before the loop below, which indexes the drives and buffers through the
  // pointers set here.
  FSi_SetupFATBuffers(FSiFATFSDriveDefault, FSiFATFSAsyncRequestDefault, FSiTemporaryBufferDefault);
  FSiPreSleepInfo.callback = SleepProcedure;
  FSiPreSleepInfo.arg = nullptr;
  PMi_InsertPreSleepCallbackEx(&FSiPreSleepInfo, FS_FAT_CALLBACK_PRIORITY);
  FSiPostExitInfo.callback = ShutdownProcedure;
  FSiPostExitInfo.arg = nullptr;
  PMi_InsertPostExitCallbackEx(&FSiPostExitInfo, FS_FAT_CALLBACK_PRIORITY);
  const char *name = FATFSi_GetArcnameList();
  // Names lie back to back, each with its own terminator, and an empty name ends the list. For
  // "a", "b" and the end, name moves by 2 bytes twice and then meets the zero. With the stub's
  // list the first byte is already zero, so no drive is mounted. A failed mount is passed over and
  // the next name is still tried.
  for (u32 i = 0; i < FS_FAT_DRIVE_MAX && *name; i++, name += std::strlen(name) + 1)
    (void)FSi_MountFATFSArchive(&FSiFATFSDrive[i], name, FSiTemporaryBuffer[i]);
}

// The archive record is initialised first, then named, then mounted with the drive record as its
// base argument. If the name cannot be registered the mount is not attempted.
BOOL FSi_MountFATFSArchive(FSFATFSArchiveWork *drive, const char *name, u8 *temporaryBuffer) {
  drive->temporaryBuffer = temporaryBuffer;
  FS_InitArchive(&drive->arc);
  if (!FS_RegisterArchiveName(&drive->arc, name, (u32)std::strlen(name))) return FALSE;
  return FS_MountArchive(&drive->arc, drive, &FSiArchiveFATFSInterface, 0);
}

// The driver mounts first, and a refusal there returns before the archive record is touched. A
// null or empty name then means the reverse of mounting: the record's archive is unmounted and its
// name released, in that order.
FSResult FSi_MountSpecialArchive(u64 param, const char *name, FSFATFSSpecialArchive *record) {
  if (!FATFS_MountSpecial(param, name, record->driver)) return FSi_ConvertError(FATFS_GetLastError());
  if (name && *name) {
    (void)FSi_MountFATFSArchive(&record->drive, name, record->temporaryBuffer);
  } else {
    (void)FS_UnmountArchive(&record->drive.arc);
    FS_ReleaseArchiveName(&record->drive.arc);
  }
  return FS_RESULT_SUCCESS;
}

FSResult FSi_FormatSpecialArchive(u64 param) {
  return FATFS_FormatSpecial(param) ? FS_RESULT_SUCCESS : FSi_ConvertError(FATFS_GetLastError());
}

void FS_ForceToEnableLatencyEmulation(void) {
  if (OS_IsRunOnQvw()) (void)FATFS_SetLatencyEmulation(TRUE);
}

// Packs two slot masks into one word, b starting at bit 8: a = 3 and b = 1 give 0x103.
// FSi_IsValidAddressForARM7 tests the b part.
void FSi_SetSwitchableWramSlots(u32 a, u32 b) { FSiSwitchableWramSlots = a + b * 256; }

// Maps a driver error to a file system result by table index, for example 3 to 1 and 14 to 3.
// Error 1 and everything from 15 up give FS_RESULT_ERROR, so the table's second entry is not
// reached.
FSResult FSi_ConvertError(u32 error) {
  static const FSResult table[] = {0, 5, 2, 1, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 3};
  if (error == 1 || error >= sizeof table / sizeof *table) return FS_RESULT_ERROR;
  return table[error];
}

// Unpacks 7 bits of year since 1980, 4 of month, 5 of day, 5 of hour, 6 of minute and 5 of half
// seconds, from the top down. 0x3ACF6DAF gives 2009, 6, 15, 13, 45 and 30.
void FSi_DostimeToFstime(FS_DateTime *out, u32 packed) {
  out->year = (packed >> 25) + 1980;
  out->month = (packed >> 21) & 0xF;
  out->day = (packed >> 16) & 0x1F;
  out->hour = (packed >> 11) & 0x1F;
  out->minute = (packed >> 5) & 0x3F;
  out->second = (packed & 0x1F) * 2;
}

// The inverse of FSi_DostimeToFstime, except that an odd second is rounded down: 31 is stored as
// 15 and comes back as 30. The year is masked to 7 bits, so 1980 to 2107 survive the trip and 2108
// wraps to 1980.
u32 FSi_FstimeToDostime(const FS_DateTime *in) {
  return (((in->year - 1980) & 0x7F) << 25) | ((in->month & 0xF) << 21) | ((in->day & 0x1F) << 16) |
         ((in->hour & 0x1F) << 11) | ((in->minute & 0x3F) << 5) | ((in->second / 2) & 0x1F);
}

// Compares against upper bounds alone; the year and the day are not looked at. Second 60 passes,
// and it packs as 30, which still fits the 5-bit field.
BOOL FSi_CheckFstime(const FS_DateTime *in) {
  return in->month < 13 && in->hour < 24 && in->minute < 60 && in->second < 61;
}

void FSi_FileModeToText(u32 mode, char *out) {
  int n = 0;
  if (mode & 1) out[n++] = 'r';
  if (mode & 2) {
    // Bit 2 is written as a plus sign after an r and as w when it stands alone: mode 3 gives "r+",
    // mode 2 gives "w", mode 7 gives "r+l".
    out[n] = n ? '+' : 'w';
    n++;
  }
  if (mode & 4) out[n++] = 'l';
  out[n] = 0;
}

void FSi_CreateModeToText(u32 permit, char *out) {
  int n = 0;
  if (permit & 1) out[n++] = 'r';
  if (permit & 2) out[n++] = 'w';
  out[n] = 0;
}

void FSi_DirectoryModeToText(u32 mode, char *out) {
  int n = 0;
  if (mode & 1) out[n++] = 'r';
  if (mode & 2) out[n++] = 'w';
  if (mode & 0x1000) out[n++] = 's';
  out[n] = 0;
}

// Decides by region whether the range can be used from the ARM7. This is more than a query: for
// switchable WRAM it may hand the slot over to the ARM7 as part of answering.
BOOL FSi_IsValidAddressForARM7(const void *address, u32 length) {
  uintptr_t a = (uintptr_t)address, end = a + length;
  uintptr_t dtcm = OS_GetDTCMAddress();
  // An overlap test over the 0x4000 bytes of DTCM. It comes first so that a buffer touching DTCM
  // is refused whatever region test would match it later.
  if (a < dtcm + 0x4000 && end > dtcm) return FALSE;
  uintptr_t main = (uintptr_t)s_HW_MAIN_MEM;
  if (a >= main && end <= main + 0x1000000) return TRUE;
  if (a >= 0x6000000) return end <= GX_GetSizeOfARM7();
  // The range must stay inside one 32 KiB block. 0x3007F00 with length 0x200 ends in the next
  // block (0x600 against 0x601 after the shift) and is refused.
  if (a >= 0x3000000 && end <= 0x4000000 && (a >> 15) == ((end - 1) >> 15)) {
    // Every address falls in slot 0 of its bank.
    const u32 slot = 0;
    // Bit 8 is the lowest bit of the second mask given to FSi_SetSwitchableWramSlots; without it
    // the slot may not be switched.
    if (!(FSiSwitchableWramSlots & (1u << (8 + slot)))) return FALSE;
    // A slot that already belongs to the ARM7 is accepted as it is. Otherwise the switch is tried,
    // and a negative result means the address stays unusable.
    return MI_GetWramBankMaster(MI_WRAM_A, slot) == (s32)MI_WRAM_ARM7 ||
           MI_SwitchWramSlot(MI_WRAM_A, slot, 1, MI_GetWramBankMaster(MI_WRAM_A, slot), MI_WRAM_ARM7) >= 0;
  }
  return FALSE;
}

}  // extern "C"

// ---- The program image in a file ----

static s32 SeekAndReadSRL(FS_File *file, void *buffer, u32 offset, u32 length) {
  if (file && FS_SeekFile(file, (s32)offset, FS_SEEK_SET)) (void)FS_ReadFile(file, buffer, (s32)length);
  return (s32)length;
}
// Gives the read the signature that CARD_InitRomHashContext takes. The untyped pointer has to be
// the FS_File passed at the mount.
static void FSi_SeekAndReadSRL(void *file, void *buffer, u32 offset, u32 length) {
  (void)SeekAndReadSRL((FS_File *)file, buffer, offset, length);
}
// The archive's base is not an offset here: FSi_MountSRLFile stored the hash context pointer in
// it, and this callback casts it back.
static FSResult FSi_ReadSRLCallback(FS_Archive *arc, void *buffer, u32 offset, u32 length) {
  CARD_ReadRomHashImage((CARDRomHashContext *)FS_GetArchiveBase(arc), buffer, offset, length);
  return FS_RESULT_SUCCESS;
}
static FSResult FSi_SRLArchiveProc(FS_File *, u32 command) {
  return command == FS_COMMAND_WRITEFILE ? FS_RESULT_UNSUPPORTED : FS_RESULT_PROC_UNKNOWN;
}

extern "C" {

// Returns FALSE for a null file, a failed seek, a short header, a clear flag bit or a failed load.
// The file and the hash context must outlive the archive, since later reads use both.
BOOL FSi_MountSRLFile(FS_Archive *arc, FS_File *file, CARDRomHashContext *hash) {
  if (!file || !FS_SeekFileToBegin(file)) return FALSE;
  if (FS_ReadFile(file, sSrlHeader, sizeof sSrlHeader) != (s32)sizeof sSrlHeader) return FALSE;
  if (!(sSrlHeader[0x1C] & 1)) return FALSE;
  // The mask has just the write command's bit, so the procedure is registered for that command
  // alone.
  FS_SetArchiveProc(arc, FSi_SRLArchiveProc, 1u << FS_COMMAND_WRITEFILE);
  auto word = [](u32 at) { return SIM_Read<u32>(sSrlHeader, at); };
  // The header pair at 0x48 and 0x4C goes in ahead of the pair at 0x40 and 0x44, so the arguments
  // are not in header order.
  if (!FS_LoadArchive(arc, (uintptr_t)hash, word(0x48), word(0x4C), word(0x40), word(0x44), FSi_ReadSRLCallback,
                      nullptr))
    return FALSE;
  u32 length = CARD_CalcRomHashBufferLength(sSrlHeader);
  // A buffer set in the two globals beforehand is used when it is long enough. Otherwise one is
  // cut from the bottom of the main arena.
  if (CARDiHashBufferLength < length) {
    // Rounds the start up and the end down to 32 bytes: 0x2100005 becomes 0x2100020.
    uintptr_t lo = ((uintptr_t)OS_GetArenaLo(OS_ARENA_MAIN) + 31) & ~(uintptr_t)31;
    uintptr_t hi = (uintptr_t)OS_GetArenaHi(OS_ARENA_MAIN) & ~(uintptr_t)31;
    // Testing lo > hi first keeps the unsigned subtraction from wrapping to a huge size. A
    // shortage ends the program instead of failing the mount.
    if (lo > hi || hi - lo < length) OS_Terminate();
    OS_SetArenaLo(OS_ARENA_MAIN, (void *)(lo + length));
    CARDiHashBufferAddress = (void *)lo;
    CARDiHashBufferLength = length;
  }
  CARD_InitRomHashContext(hash, sSrlHeader, CARDiHashBufferAddress, CARDiHashBufferLength, FSi_SeekAndReadSRL,
                          nullptr, file);
  // The buffer now belongs to this hash context. Clearing the globals makes the next mount find or
  // cut its own instead of sharing this one.
  CARDiHashBufferAddress = nullptr;
  CARDiHashBufferLength = 0;
  return TRUE;
}

// ---- The memory archive ----

FSResult FSi_MemArchiveProc(FS_File *file, u32 command) {
  switch (command) {
    case FS_COMMAND_SEEKDIR:
    case FS_COMMAND_FINDPATH:
    case FS_COMMAND_GETPATH:
    case FS_COMMAND_OPENFILEFAST:
      return FS_RESULT_UNSUPPORTED;
    // The directory position is simply a pointer into the archive chain. A null pointer ends the
    // listing with FS_RESULT_FAILURE and a zero name length.
    case FS_COMMAND_READDIR: {
      FS_DirEntry *e = file->prop.arg.readdir.entry;
      FS_Archive *arc = file->prop.dir.pos.arc;
      if (!arc) {
        e->name_len = 0;
        return FS_RESULT_FAILURE;
      }
      e->is_directory = 1;
      e->dir_id = {&fsi_arc_mem, 0, 0, 0};
      const char *name = FS_GetArchiveName(arc);
      // The length counts the terminator, so "rom" gives 4. It is set even when the caller asked
      // to skip the string.
      e->name_len = (u32)std::strlen(name) + 1;
      if (!file->prop.arg.readdir.skip_string)
        std::snprintf(e->name, sizeof e->name, FSi_MemArchiveEntryFormat, name);
      file->prop.dir.pos.arc = arc->next;
      return FS_RESULT_SUCCESS;
    }
    default:
      return FS_RESULT_PROC_UNKNOWN;
  }
}

void FSi_InitMemArchive(void) {
  // Both conditions are needed: the flag alone would keep a memory archive that has since been
  // unloaded from being built again.
  if (fsi_mem_init && FS_IsArchiveLoaded(&fsi_arc_mem)) return;
  fsi_mem_init = TRUE;
  FS_InitArchive(&fsi_arc_mem);
  // The full mask sends every command to the procedure first; those it does not handle come back
  // as FS_RESULT_PROC_UNKNOWN.
  FS_SetArchiveProc(&fsi_arc_mem, FSi_MemArchiveProc, 0xFFFFFFFFu);
  if (!FS_LoadArchive(&fsi_arc_mem, 0, 0, 0, 0, 0, nullptr, nullptr)) OS_Terminate();
}

BOOL FS_OpenTopLevelDirectory(FS_File *file) {
  FSi_InitMemArchive();
  FS_InitFile(file);
  // Starts at the head of the chain. It has to follow FS_InitFile, which prepares the record, and
  // precede the handle setup, which is given this position.
  file->prop.dir.pos = {FSi_GetArchiveChain(), 0, 0, 0};
  FS_SetDirectoryHandle(file, &fsi_arc_mem, &file->prop);
  return TRUE;
}

}  // extern "C"
