// The file system's core: file records, named archives with a table of
// procedures, and the command queue through which every archive operation
// runs, on the caller's thread (blocking) or as the command before it ends.
#pragma once
#include <cstdio>

#include "os/os_thread.h"
#include "base/qz_types.h"

struct FS_File;
struct FS_Archive;

typedef s32 FSResult;

enum : s32 {
  FS_RESULT_SUCCESS = 0,
  FS_RESULT_FAILURE = 1,            // also the end of a directory
  FS_RESULT_BUSY = 2,
  FS_RESULT_CANCELED = 3,
  FS_RESULT_UNSUPPORTED = 4,
  FS_RESULT_ERROR = 5,
  FS_RESULT_INVALID_PARAMETER = 6,
  FS_RESULT_NO_MORE_RESOURCE = 7,
  FS_RESULT_ALREADY_DONE = 8,
  FS_RESULT_PERMISSION_DENIED = 9,
  FS_RESULT_MEDIA_FATAL = 10,
  FS_RESULT_NO_ENTRY = 11,
  FS_RESULT_MEDIA_NOTHING = 12,
  FS_RESULT_MEDIA_UNKNOWN = 13,
  FS_RESULT_BAD_FORMAT = 14,
  // Procedure results only.
  FS_RESULT_PROC_ASYNC = 256,       // goes on; FS_NotifyArchiveAsyncEnd ends it
  FS_RESULT_PROC_DEFAULT = 257,     // run the default procedure
  FS_RESULT_PROC_UNKNOWN = 258,     // the default, and stop asking for this command
};

// Command numbers: the procedure slots of FS_ArchiveInterface.
enum : u32 {
  FS_COMMAND_READFILE = 0,
  FS_COMMAND_WRITEFILE = 1,
  FS_COMMAND_SEEKDIR = 2,
  FS_COMMAND_READDIR = 3,
  FS_COMMAND_FINDPATH = 4,
  FS_COMMAND_GETPATH = 5,
  FS_COMMAND_OPENFILEFAST = 6,
  FS_COMMAND_OPENFILEDIRECT = 7,
  FS_COMMAND_CLOSEFILE = 8,
  FS_COMMAND_ACTIVATE = 9,
  FS_COMMAND_IDLE = 10,
  FS_COMMAND_SUSPEND = 11,
  FS_COMMAND_RESUME = 12,
  FS_COMMAND_OPENFILE = 13,
  FS_COMMAND_SEEKFILE = 14,
  FS_COMMAND_GETFILELENGTH = 15,
  FS_COMMAND_GETFILEPOSITION = 16,
  FS_COMMAND_MOUNT = 17,
  FS_COMMAND_UNMOUNT = 18,
  FS_COMMAND_GETARCHIVECAPS = 19,
  FS_COMMAND_CREATEFILE = 20,
  FS_COMMAND_DELETEFILE = 21,
  FS_COMMAND_RENAMEFILE = 22,
  FS_COMMAND_GETPATHINFO = 23,
  FS_COMMAND_SETPATHINFO = 24,
  FS_COMMAND_CREATEDIRECTORY = 25,
  FS_COMMAND_DELETEDIRECTORY = 26,
  FS_COMMAND_RENAMEDIRECTORY = 27,
  FS_COMMAND_GETARCHIVERESOURCE = 28,
  FS_COMMAND_UNUSED_29 = 29,
  FS_COMMAND_FLUSHFILE = 30,
  FS_COMMAND_SETFILELENGTH = 31,
  FS_COMMAND_OPENDIRECTORY = 32,
  FS_COMMAND_CLOSEDIRECTORY = 33,
  FS_COMMAND_SETSEEKCACHE = 34,
  FS_COMMAND_MAX = 35,              // also "no command"
};

// File record status bits; bits 8-15 hold the current command.
enum : u32 {
  FS_FILE_STATUS_BUSY = 0x01,
  FS_FILE_STATUS_CANCEL = 0x02,
  FS_FILE_STATUS_BLOCKING = 0x04,
  FS_FILE_STATUS_ASYNC_DONE = 0x08,
  FS_FILE_STATUS_IS_FILE = 0x10,
  FS_FILE_STATUS_IS_DIR = 0x20,
  FS_FILE_STATUS_OPERATING = 0x40,
  FS_FILE_STATUS_UNICODE = 0x80,
  FS_FILE_STATUS_CMD_SHIFT = 8,
  FS_FILE_STATUS_CMD_MASK = 0xFF00,
};

// Archive flag bits.
enum : u32 {
  FS_ARCHIVE_FLAG_REGISTER = 0x01,
  FS_ARCHIVE_FLAG_LOADED = 0x02,
  FS_ARCHIVE_FLAG_TABLE_LOAD = 0x04,
  FS_ARCHIVE_FLAG_SUSPEND = 0x08,
  FS_ARCHIVE_FLAG_RUNNING = 0x10,
  FS_ARCHIVE_FLAG_CANCELING = 0x20,
  FS_ARCHIVE_FLAG_SUSPENDING = 0x40,
  FS_ARCHIVE_FLAG_UNLOADING = 0x80,
};

enum : u32 {
  FS_ARCHIVE_NAME_LONG_MAX = 15,
  FS_ARCHIVE_LONG_NAME_SLOTS = 16,
  FS_ENTRY_SHORTNAME_MAX = 16,
  FS_ENTRY_LONGNAME_MAX = 260,
  FS_DIR_ENTRY_NAME_MAX = 127,
  FS_ARCHIVE_CAPS_UNICODE = 0x01,
  // Attribute bits of path and entry information.
  FS_ATTRIBUTE_IS_DIRECTORY = 0x100,
  FS_ATTRIBUTE_IS_PROTECTED = 0x200,
  FS_ATTRIBUTE_IS_OFFLINE = 0x400,
  FS_PATH_INFO_SET_DATE = 0x1000000,
  // Open modes and permissions.
  FS_FILEMODE_R = 0x01,
  FS_FILEMODE_W = 0x02,
  FS_FILEMODE_RW = 0x03,
  FS_PERMIT_R = 0x01,
  FS_PERMIT_W = 0x02,
  FS_PERMIT_RW = 0x03,
};

struct FS_FileId {
  FS_Archive *arc;
  u32 file_id;
};

// A place in a directory listing. For ROM FAT archives `pos` counts from the
// start of the file-name table.
struct FS_DirPos {
  FS_Archive *arc;
  u16 own_id;
  u16 index;   // file id of the next file entry
  u32 pos;     // the next entry
};

// The older directory entry.
struct FS_DirEntry {
  union {
    FS_FileId file_id;
    FS_DirPos dir_id;
  };
  u32 is_directory;
  u32 name_len;
  char name[FS_DIR_ENTRY_NAME_MAX + 1];
};

struct FS_DateTime {
  u32 year;    // full, e.g. 1980
  u32 month;
  u32 day;
  u32 hour;
  u32 minute;
  u32 second;
};

struct FS_DirectoryEntryInfo {
  char shortname[FS_ENTRY_SHORTNAME_MAX];
  u32 shortname_length;
  char longname[FS_ENTRY_LONGNAME_MAX];
  u32 longname_length;
  u32 attributes;
  FS_DateTime atime;
  FS_DateTime mtime;
  FS_DateTime ctime;
  u32 filesize;
  u32 id;      // 0xFFFFFFFF: none
};

struct FS_DirectoryEntryInfoW {
  u32 attributes;
  FS_DateTime atime;
  FS_DateTime mtime;
  FS_DateTime ctime;
  u32 filesize;
  u32 id;
  u32 shortname_length;
  u32 longname_length;
  char shortname[FS_ENTRY_SHORTNAME_MAX];
  u16 longname[FS_ENTRY_LONGNAME_MAX];
};

struct FS_PathInfo {
  u32 attributes;
  FS_DateTime atime;
  FS_DateTime mtime;
  FS_DateTime ctime;
  u32 filesize;
  u32 id;
};

struct FS_ArchiveResource {
  u64 totalSize;
  u64 availableSize;
  u32 maxFileHandles;
  u32 currentFileHandles;
  u32 maxDirectoryHandles;
  u32 currentDirectoryHandles;
  u32 bytesPerSector;
  u32 sectorsPerCluster;
  u32 totalClusters;
  u32 availableClusters;
};

// Argument space of the ROM FAT default procedures, inside the record.
struct FS_RomFatArgs {
  union {
    struct {
      void *dst;
      u32 len;
    } readfile;
    struct {
      const void *src;
      u32 len;
    } writefile;
    struct {
      FS_DirPos pos;
    } seekdir;
    struct {
      FS_DirEntry *entry;
      BOOL skip_string;
    } readdir;
    struct {
      u32 base;
      const char *path;
      BOOL find_directory;
      u32 result;
    } findpath;
    struct {
      char *buf;
      u32 buf_len;
      u32 total_len;
      BOOL is_directory;
    } getpath;
    struct {
      u32 id;
    } openfilefast;
    struct {
      u32 top;
      u32 bottom;
      u32 index;
    } opendirect;
  };
};

struct FS_FileProperties {
  union {
    struct {
      u32 own_id;
      u32 top;
      u32 bottom;
      u32 pos;
    } file;
    struct {
      FS_DirPos pos;
      u32 parent;
    } dir;
  };
  FS_RomFatArgs arg;
};

struct FS_File {
  FS_File *next;          // the archive's command queue
  void *handle;           // the archive's handle of the open file or directory
  FS_Archive *archive;
  u32 status;             // FS_FILE_STATUS_*
  void *argument;         // the current command's argument record
  FSResult result;
  OS_ThreadQueue queue;   // threads waiting for this record's command
  FS_FileProperties prop;
  struct {
    void *buffer;
    u32 length;
  } asyncArg;             // the argument record of an asynchronous read or write
  FILE *hostFile;         // a direct file of the game folder
};

// Reads or writes image bytes; 0 done, 256 asynchronous, else a failure.
typedef FSResult (*FS_ArchiveReadCallback)(FS_Archive *arc, void *dst, u32 offset, u32 length);
typedef FSResult (*FS_ArchiveWriteCallback)(FS_Archive *arc, const void *src, u32 offset, u32 length);
// An archive's own procedure in front of the defaults.
typedef FSResult (*FS_ArchiveProcFunc)(FS_File *file, u32 command);

struct FS_RomFatContext {
  uintptr_t base;         // 0 for the card, or a host address
  uintptr_t fat;          // image offset, or the location of the loaded copy
  u32 fat_size;
  uintptr_t fnt;
  u32 fnt_size;
  u32 fat_bak;
  u32 fnt_bak;
  void *load_mem;         // given to FS_LoadArchiveTables
  FS_ArchiveReadCallback read_func;
  FS_ArchiveWriteCallback write_func;
  FS_ArchiveProcFunc proc;
  u32 proc_flag;          // bit n: ask proc about command n
};

// One procedure per command; a null slot is unsupported. Events (Activate,
// Idle, Suspend, Resume, Mount, Unmount) get the archive only.
struct FS_ArchiveInterface {
  FSResult (*ReadFile)(FS_Archive *arc, FS_File *file, void *buffer, u32 *length);
  FSResult (*WriteFile)(FS_Archive *arc, FS_File *file, const void *buffer, u32 *length);
  FSResult (*SeekDirectory)(FS_Archive *arc, FS_File *file, u32 id, u32 position);
  FSResult (*ReadDirectory)(FS_Archive *arc, FS_File *file, FS_DirectoryEntryInfo *info);
  FSResult (*FindPath)(FS_Archive *arc, u32 base, const char *path, u32 *id, BOOL isDirectory);
  FSResult (*GetPath)(FS_Archive *arc, FS_File *file, BOOL isDirectory, char *buffer, u32 *length);
  FSResult (*OpenFileFast)(FS_Archive *arc, FS_File *file, u32 id, u32 mode);
  FSResult (*OpenFileDirect)(FS_Archive *arc, FS_File *file, u32 top, u32 bottom, u32 *id);
  FSResult (*CloseFile)(FS_Archive *arc, FS_File *file);
  FSResult (*Activate)(FS_Archive *arc);
  FSResult (*Idle)(FS_Archive *arc);
  FSResult (*Suspend)(FS_Archive *arc);
  FSResult (*Resume)(FS_Archive *arc);
  FSResult (*OpenFile)(FS_Archive *arc, FS_File *file, u32 base, const char *path, u32 mode);
  FSResult (*SeekFile)(FS_Archive *arc, FS_File *file, int *offset, u32 whence);
  FSResult (*GetFileLength)(FS_Archive *arc, FS_File *file, u32 *length);
  FSResult (*GetFilePosition)(FS_Archive *arc, FS_File *file, u32 *position);
  FSResult (*Mount)(FS_Archive *arc);
  FSResult (*Unmount)(FS_Archive *arc);
  FSResult (*GetArchiveCaps)(FS_Archive *arc, u32 *caps);
  FSResult (*CreateFile)(FS_Archive *arc, u32 base, const char *path, u32 permit);
  FSResult (*DeleteFile)(FS_Archive *arc, u32 base, const char *path);
  FSResult (*RenameFile)(FS_Archive *arc, u32 base, const char *path, u32 newBase, const char *newPath);
  FSResult (*GetPathInfo)(FS_Archive *arc, u32 base, const char *path, FS_PathInfo *info);
  FSResult (*SetPathInfo)(FS_Archive *arc, u32 base, const char *path, FS_PathInfo *info);
  FSResult (*CreateDirectory)(FS_Archive *arc, u32 base, const char *path, u32 permit);
  FSResult (*DeleteDirectory)(FS_Archive *arc, u32 base, const char *path);
  FSResult (*RenameDirectory)(FS_Archive *arc, u32 base, const char *path, u32 newBase, const char *newPath);
  FSResult (*GetArchiveResource)(FS_Archive *arc, FS_ArchiveResource *resource);
  void *unused29;
  FSResult (*FlushFile)(FS_Archive *arc, FS_File *file);
  FSResult (*SetFileLength)(FS_Archive *arc, FS_File *file, u32 length);
  FSResult (*OpenDirectory)(FS_Archive *arc, FS_File *file, u32 base, const char *path, u32 mode);
  FSResult (*CloseDirectory)(FS_Archive *arc, FS_File *file);
  FSResult (*SetSeekCache)(FS_Archive *arc, FS_File *file, void *buffer, u32 size);
};

struct FS_Archive {
  // Up to 3 characters in place; 4 to 15 in a slot of FSiLongNameTable.
  struct {
    char inPlace[4];
    char *slot;
  } name;
  FS_Archive *next;
  FS_File *queue;                 // head of the command queue
  OS_ThreadQueue waiters;         // threads waiting for a suspension
  u32 flag;                       // FS_ARCHIVE_FLAG_*
  u32 lastCommand;
  FSResult lastResult;
  void *userdata;
  const FS_ArchiveInterface *vtbl;
  FS_RomFatContext romfat;
};

extern "C" {
// Start and end.
void FS_Init(u32 defaultDma);
BOOL FS_IsAvailable(void);
void FS_End(void);
void FSi_InitOverlay(void);

// Archives.
void FS_InitArchive(FS_Archive *arc);
BOOL FS_RegisterArchiveName(FS_Archive *arc, const char *name, u32 length);
void FS_ReleaseArchiveName(FS_Archive *arc);
FS_Archive *FS_FindArchive(const char *name, int length);
const char *FS_GetArchiveName(const FS_Archive *arc);
BOOL FS_IsArchiveLoaded(const FS_Archive *arc);
BOOL FS_IsArchiveSuspended(const FS_Archive *arc);
BOOL FS_MountArchive(FS_Archive *arc, void *userdata, const FS_ArchiveInterface *vtbl, u32 reserved);
BOOL FS_UnmountArchive(FS_Archive *arc);
BOOL FS_SuspendArchive(FS_Archive *arc);
BOOL FS_ResumeArchive(FS_Archive *arc);
void FS_NotifyArchiveAsyncEnd(FS_Archive *arc, FSResult result);
// An archive of the chain, or else a path whose archive is resolved.
FSResult FS_GetArchiveResultCode(const void *archiveOrPath);
FS_Archive *FSi_GetArchiveChain(void);
void *FS_GetArchiveUserData(const FS_Archive *arc);

// File records.
void FS_InitFile(FS_File *file);
BOOL FS_IsBusy(const FS_File *file);
BOOL FS_IsCanceling(const FS_File *file);
BOOL FS_IsDir(const FS_File *file);
BOOL FS_IsSucceeded(const FS_File *file);
FSResult FS_GetResultCode(const FS_File *file);
FS_Archive *FS_GetAttachedArchive(const FS_File *file);
void *FS_GetFileUserData(const FS_File *file);
void FS_SetFileHandle(FS_File *file, FS_Archive *arc, void *handle);
void FS_SetDirectoryHandle(FS_File *file, FS_Archive *arc, void *handle);
void FS_DetachHandle(FS_File *file);
BOOL FS_WaitAsync(FS_File *file);
void FS_CancelFile(FS_File *file);

// The queue's steps.
BOOL FSi_SendCommand(FS_File *file, u32 command, BOOL blocking);
FS_File *FSi_NextCommand(FS_Archive *arc, BOOL owner);
FSResult FSi_InvokeCommand(FS_File *file, u32 command);
void FSi_ExecuteSyncCommand(FS_File *file);
void FSi_ExecuteAsyncCommand(FS_File *file);
void FSi_EndCommand(FS_File *file, FSResult result);
FSResult FSi_WaitForArchiveCompletion(FS_File *file, FSResult result);
u32 FSi_GetCurrentCommand(const FS_File *file);
BOOL FSi_IsEventCommand(u32 command);
void FSi_WaitConditionChange(u32 *flags, u32 onBits, u32 offBits, OS_ThreadQueue *queue);
void FSi_WaitConditionOn(u32 *flags, u32 bits, OS_ThreadQueue *queue);
void FSi_WaitConditionOff(u32 *flags, u32 bits, OS_ThreadQueue *queue);
void FSi_EndArchive(void);
}
