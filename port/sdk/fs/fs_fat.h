// The FAT driver's entry points, absent on the host (each does nothing and
// reports failure; the drive-name list is empty), the FAT archives over
// them, and the other archives: a program image in a file read through the
// ROM-hash check, and the memory archive that lists the archive chain.
#pragma once
#include "card/card_romhash.h"
#include "fs/fs_archive.h"
#include "pm/pm.h"

typedef u32 FATFSFileHandle;       // 0: none
typedef u32 FATFSDirectoryHandle;  // 0: none

// Sizes shared by the records below and the static arrays. The request size is checked at compile
// time, so changing it alone moves the filler in the request record with it.
enum : u32 {
  FS_FAT_DRIVE_MAX = 11,
  FS_TEMPORARY_BUFFER_SIZE = 2048,
  FS_FAT_REQUEST_SIZE = 2096,
  FS_FAT_RESULT_BUFFER_SIZE = 48,
  FS_FAT_DRIVER_AREA_SIZE = 256,
  // 912 bytes. FSi_MountSRLFile demands exactly this many from the file, so a shorter file cannot
  // be mounted.
  FS_SRL_HEADER_SIZE = 0x390,
  // Used for both the pre-sleep and the post-exit callback.
  FS_FAT_CALLBACK_PRIORITY = 0xFFFE,
};

// One mounted FAT drive. The archive is embedded, so the record must stay in place for as long as
// the archive is registered or mounted.
struct FSFATFSArchiveWork {
  FS_Archive arc;
  u8 driver[FS_FAT_DRIVER_AREA_SIZE];
  // Borrowed, not owned: FSi_MountFATFSArchive stores the caller's pointer, which must stay valid
  // as long as the drive.
  u8 *temporaryBuffer;
  FS_ArchiveResource resource;
};
// The filler makes up the fixed record size. With 8-byte pointers, error and its padding take 8
// bytes, the drive pointer 8 and the rest 2080, which makes 2096.
struct FSFATFSAsyncRequest {
  u32 error;
  FSFATFSArchiveWork *drive;
  u8 rest[FS_FAT_REQUEST_SIZE - 16];
};
// The subtraction of 16 above counts on 8-byte pointers. With 4-byte pointers the record would
// come to 2088 bytes and this would stop the build.
static_assert(sizeof(FSFATFSAsyncRequest) == FS_FAT_REQUEST_SIZE, "a request record is 2096 bytes");
// A drive that brings its own temporary buffer, so it needs no entry in the default arrays. The
// driver area handed to FATFS_MountSpecial is the outer one, not the one inside drive.
struct FSFATFSSpecialArchive {
  u8 temporaryBuffer[FS_TEMPORARY_BUFFER_SIZE];
  FSFATFSArchiveWork drive;
  u8 driver[FS_FAT_DRIVER_AREA_SIZE];
};

extern "C" {
extern FSFATFSArchiveWork FSiFATFSDriveDefault[FS_FAT_DRIVE_MAX];
extern FSFATFSAsyncRequest FSiFATFSAsyncRequestDefault[FS_FAT_DRIVE_MAX];
extern u8 FSiTemporaryBufferDefault[FS_FAT_DRIVE_MAX][FS_TEMPORARY_BUFFER_SIZE];
extern FSFATFSArchiveWork *FSiFATFSDrive;
extern FSFATFSAsyncRequest *FSiFATFSAsyncRequest;
extern u8 (*FSiTemporaryBuffer)[FS_TEMPORARY_BUFFER_SIZE];
// Two slot masks in one word, the second from bit 8 up; written by FSi_SetSwitchableWramSlots.
extern u32 FSiSwitchableWramSlots;
extern PMSleepCallbackInfo FSiPreSleepInfo;
extern PMExitCallbackInfo FSiPostExitInfo;
// A one-time offer of memory to the next FSi_MountSRLFile. Address and length must be set
// together, and a successful mount clears both.
extern void *CARDiHashBufferAddress;
extern u32 CARDiHashBufferLength;
extern FS_Archive fsi_arc_mem;
// Set on the first FSi_InitMemArchive and not cleared by it; whether the archive is still loaded
// is asked separately.
extern BOOL fsi_mem_init;
// The two-character format of the memory archive's entry names (ROM data).
extern char FSi_MemArchiveEntryFormat[4];
extern const FS_ArchiveInterface FSiArchiveFATFSInterface;

// The driver.
void FATFS_Init(void);
BOOL FATFSi_IsInitialized(void);
const char *FATFSi_GetArcnameList(void);
void FATFSi_GetUnicodeConversionTable(const u8 **u2s, const u16 **s2u);
void FATFSi_SetNdmaParameters(u32 ndma, u32 blockWord, u32 interval, u32 prescale);
void FATFSi_SetRequestBuffer(void *buffer, void (*callback)(void *), void *userdata);
void FATFS_RegisterResultBuffer(void *buffer, BOOL enable);
// The value is a driver code, to be passed through FSi_ConvertError before it is returned as an
// FSResult.
u32 FATFS_GetLastError(void);
BOOL FATFS_SetLatencyEmulation(BOOL enable);
BOOL FATFS_MountDrive(const char *name, u32 media, u32 partition);
BOOL FATFS_UnmountDrive(const char *name);
BOOL FATFS_UnmountAll(void);
BOOL FATFS_SetDefaultDrive(const char *name);
BOOL FATFS_FormatDrive(const char *name);
BOOL FATFSi_FormatDriveEx(const char *name, BOOL quick);
BOOL FATFS_CheckDisk(const char *name, void *info, BOOL verbose, BOOL fix, BOOL chain);
BOOL FATFS_GetDriveResource(const char *name, void *resource);
BOOL FATFS_GetDriveResourceW(const u16 *name, void *resource);
BOOL FATFS_GetDiskSpace(const char *name, u64 *total, u64 *available, u32 *clusters, u32 *free);
BOOL FATFS_MountSpecial(u64 param, const char *name, void *work);
BOOL FATFS_FormatSpecial(u64 param);
BOOL FATFS_FlushAll(void);
BOOL FATFS_GetFileInfo(const char *path, void *info);
BOOL FATFS_GetFileInfoW(const u16 *path, void *info);
BOOL FATFS_SetFileInfo(const char *path, const void *info);
BOOL FATFS_SetFileInfoW(const u16 *path, const void *info);
BOOL FATFS_CreateFile(const char *path, BOOL trunc, const char *mode);
BOOL FATFS_CreateFileW(const u16 *path, BOOL trunc, const char *mode);
BOOL FATFS_DeleteFile(const char *path);
BOOL FATFS_DeleteFileW(const u16 *path);
BOOL FATFS_RenameFile(const char *src, const char *dst);
BOOL FATFS_RenameFileW(const u16 *src, const u16 *dst);
BOOL FATFS_CreateDirectory(const char *path, const char *mode);
BOOL FATFS_CreateDirectoryW(const u16 *path, const char *mode);
BOOL FATFS_DeleteDirectory(const char *path);
BOOL FATFS_DeleteDirectoryW(const u16 *path);
BOOL FATFS_RenameDirectory(const char *src, const char *dst);
BOOL FATFS_RenameDirectoryW(const u16 *src, const u16 *dst);
BOOL FATFS_SearchWildcard(const u16 *pattern, const u16 *name);
FATFSFileHandle FATFS_OpenFile(const char *path, const char *mode);
FATFSFileHandle FATFS_OpenFileW(const u16 *path, const char *mode);
BOOL FATFS_CloseFile(FATFSFileHandle file);
int FATFS_ReadFile(FATFSFileHandle file, void *buffer, int length);
int FATFS_WriteFile(FATFSFileHandle file, const void *buffer, int length);
int FATFS_SeekFile(FATFSFileHandle file, int offset, int whence);
BOOL FATFS_FlushFile(FATFSFileHandle file);
int FATFS_GetFileLength(FATFSFileHandle file);
BOOL FATFS_SetFileLength(FATFSFileHandle file, int length);
BOOL FATFS_SetSeekCache(FATFSFileHandle file, void *buffer, u32 size);
FATFSDirectoryHandle FATFS_OpenDirectory(const char *path, const char *mode);
FATFSDirectoryHandle FATFS_OpenDirectoryW(const u16 *path, const char *mode);
BOOL FATFS_CloseDirectory(FATFSDirectoryHandle dir);
BOOL FATFS_ReadDirectory(FATFSDirectoryHandle dir, void *info);
BOOL FATFS_ReadDirectoryW(FATFSDirectoryHandle dir, void *info);

// FAT archives.
void FS_InitFatDriver(void);
void FSi_MountDefaultArchives(void);
// Each array needs FS_FAT_DRIVE_MAX entries. FSi_MountDefaultArchives calls this with the default
// arrays, so a different set installed before it is replaced.
void FSi_SetupFATBuffers(FSFATFSArchiveWork *drives, FSFATFSAsyncRequest *requests,
                         u8 (*buffers)[FS_TEMPORARY_BUFFER_SIZE]);
BOOL FSi_MountFATFSArchive(FSFATFSArchiveWork *drive, const char *name, u8 *temporaryBuffer);
// The whole record must outlive the mount, as it holds the archive, its buffer and the driver's
// area. Calling again with an empty name takes the archive down.
FSResult FSi_MountSpecialArchive(u64 param, const char *name, FSFATFSSpecialArchive *record);
FSResult FSi_FormatSpecialArchive(u64 param);
void FS_ForceToEnableLatencyEmulation(void);
void FSi_SetSwitchableWramSlots(u32 a, u32 b);
FSResult FSi_ConvertError(u32 error);
void FSi_DostimeToFstime(FS_DateTime *out, u32 packed);
u32 FSi_FstimeToDostime(const FS_DateTime *in);
// Meant for a time about to be packed; it changes nothing in the record.
BOOL FSi_CheckFstime(const FS_DateTime *in);
// The driver's mode letters for an open-file mode (out holds 4 bytes).
void FSi_FileModeToText(u32 mode, char *out);
// Needs 3 bytes in out: "rw" and the terminator.
void FSi_CreateModeToText(u32 permit, char *out);
// Needs 4 bytes in out: mode 0x1003 gives "rws" and the terminator.
void FSi_DirectoryModeToText(u32 mode, char *out);
// May change the owner of a WRAM slot, so call it when the buffer is really about to be used.
BOOL FSi_IsValidAddressForARM7(const void *address, u32 length);

// The program image in a file, and the memory archive.
BOOL FSi_MountSRLFile(FS_Archive *arc, FS_File *file, CARDRomHashContext *hash);
// Can be called repeatedly; it returns early while the archive is loaded.
void FSi_InitMemArchive(void);
// Builds the memory archive on demand, so no earlier call is needed. Failing to build it
// terminates the program, which is why the result is TRUE.
BOOL FS_OpenTopLevelDirectory(FS_File *file);
FSResult FSi_MemArchiveProc(FS_File *file, u32 command);
}
