// File, directory and path operations. A ROM path opened with FS_OpenFile
// is a read-only host file of the game folder (the working directory), and
// so is every record opened on the archive "rom" by offset: such direct
// files, and files over a block of memory, read and seek straight from the
// record. Everything else is a command to the record's archive. Host
// streams opened for the engines are tracked so that a reset can close them.
#pragma once
#include "fs/fs_archive.h"

enum : u32 {
  FS_SEEK_SET = 0,
  FS_SEEK_CUR = 1,
  FS_SEEK_END = 2,
  FS_PORT_FILE_SLOTS = 1024,
};

extern "C" {
// Direct files (the game folder, memory).
BOOL FS_OpenFile(FS_File *file, const char *path);
BOOL FS_CloseFile(FS_File *file);
BOOL FS_CreateFileFromMemory(FS_File *file, void *memory, u32 size);
BOOL FS_OpenFileDirect(FS_File *file, FS_Archive *arc, u32 top, u32 bottom, u32 fileId);
BOOL FS_CreateFileFromRom(FS_File *file, u32 offset, u32 size);
u32 FS_GetFileImageTop(const FS_File *file);
u32 FS_GetFileImageBottom(const FS_File *file);
// The streams open now; the peak goes to `peak` when given.
int FS_PortOpenFiles(int *peak);
// Closes every tracked stream; how many.
int FS_PortCloseAll(void);

FILE *FSi_PortFopen(const char *path, const char *mode);
int FSi_PortFclose(FILE *stream);
s32 FSi_PortReadFile(FS_File *file, void *buffer, s32 length);
BOOL FSi_PortSeekFile(FS_File *file, s32 offset, u32 whence);
BOOL FSi_PortCreateFileFromMemory(FS_File *file, void *memory, u32 size);
BOOL FSi_PortIsFile(const FS_File *file);
BOOL FSi_PortIsMemFile(const FS_File *file);

// Called when the game folder holds neither the file asked for nor
// header.bin: by default tells the user in a message box and then runs the
// extraction dialog. Tests replace it.
extern void (*FSi_PortRomMissing)(void);

// Reading, writing and moving.
s32 FS_ReadFile(FS_File *file, void *buffer, s32 length);
s32 FS_ReadFileAsync(FS_File *file, void *buffer, s32 length);
s32 FS_WriteFile(FS_File *file, const void *buffer, s32 length);
s32 FS_WriteFileAsync(FS_File *file, const void *buffer, s32 length);
BOOL FS_SeekFile(FS_File *file, s32 offset, u32 whence);
BOOL FS_SeekFileToBegin(FS_File *file);
u32 FS_GetFileLength(FS_File *file);
u32 FS_GetLength(FS_File *file);
u32 FS_GetFilePosition(FS_File *file);
u32 FS_GetPosition(FS_File *file);
FSResult FS_FlushFile(FS_File *file);
FSResult FS_SetFileLength(FS_File *file, u32 length);
BOOL FS_SetSeekCache(FS_File *file, void *buffer, u32 size);
BOOL FS_GetPathName(FS_File *file, char *buffer, u32 length);
s32 FS_GetPathLength(FS_File *file);

// Opening by path or id.
BOOL FS_OpenFileEx(FS_File *file, const char *path, u32 mode);
BOOL FS_OpenFileExW(FS_File *file, const u16 *path, u32 mode);
BOOL FS_OpenFileFast(FS_File *file, FS_FileId id);
BOOL FS_ConvertPathToFileID(FS_FileId *id, const char *path);
BOOL FS_OpenDirectory(FS_File *file, const char *path, u32 mode);
BOOL FS_OpenDirectoryW(FS_File *file, const u16 *path, u32 mode);
BOOL FS_CloseDirectory(FS_File *file);

// Directories.
BOOL FS_ReadDirectory(FS_File *file, FS_DirectoryEntryInfo *info);
BOOL FS_ReadDirectoryW(FS_File *file, FS_DirectoryEntryInfoW *info);
BOOL FS_FindDir(FS_File *file, const char *path);
BOOL FS_SeekDir(FS_File *file, const FS_DirPos *pos);
BOOL FS_TellDir(const FS_File *file, FS_DirPos *pos);
BOOL FS_RewindDir(FS_File *file);
BOOL FS_ReadDir(FS_File *file, FS_DirEntry *entry);
void FSi_ConvertToDirEntry(FS_DirEntry *entry, FS_Archive *arc, const FS_DirectoryEntryInfo *info);

// Paths.
BOOL FS_CreateFile(const char *path, u32 permit);
BOOL FS_DeleteFile(const char *path);
BOOL FS_RenameFile(const char *oldPath, const char *newPath);
BOOL FS_CreateDirectory(const char *path, u32 permit);
BOOL FS_DeleteDirectory(const char *path);
BOOL FS_RenameDirectory(const char *oldPath, const char *newPath);
BOOL FS_GetPathInfo(const char *path, FS_PathInfo *info);
BOOL FS_SetPathInfo(const char *path, FS_PathInfo *info);
BOOL FS_GetArchiveResource(const char *path, FS_ArchiveResource *resource);
BOOL FS_IsArchiveReady(const char *path);
// Creating the missing parent directories first; removed again when the
// operation fails.
BOOL FS_CreateFileAuto(const char *path, u32 permit);
BOOL FS_CreateDirectoryAuto(const char *path, u32 permit);
BOOL FS_RenameFileAuto(const char *oldPath, const char *newPath);
BOOL FS_RenameDirectoryAuto(const char *oldPath, const char *newPath);
BOOL FS_DeleteFileAuto(const char *path);
// A directory and everything below it.
BOOL FS_DeleteDirectoryAuto(const char *path);
BOOL FSi_ComplementDirectory(const char *path, char *out);

// Space planning for FAT media.
u32 FS_GetSeekCacheSize(const char *path);
BOOL FS_HasEnoughSpaceToCreateFile(FS_ArchiveResource *resource, const char *path, u32 size);
u32 FSi_GetSpaceToCreateDirectoryEntries(const char *path, u32 clusterSize);
}
