// ROM file-allocation-table archives: files are byte ranges of an image (the
// card, or a block of memory) listed in the image's allocation and name
// tables. Also the archive "rom", which on the host is always the empty
// archive: the game never boots from a card, so its files come from the
// game folder instead.
#pragma once
#include "fs/fs_archive.h"

extern "C" {
extern const FS_ArchiveInterface FSiArchiveProcInterface;
extern FS_Archive fsi_arc_rom;

BOOL FS_LoadArchive(FS_Archive *arc, uintptr_t base, u32 fat, u32 fatSize, u32 fnt, u32 fntSize,
                    FS_ArchiveReadCallback read, FS_ArchiveWriteCallback write);
BOOL FS_UnloadArchive(FS_Archive *arc);
void FS_SetArchiveProc(FS_Archive *arc, FS_ArchiveProcFunc proc, u32 mask);
// Bytes the tables need; loads them when `size` is at least that.
u32 FS_LoadArchiveTables(FS_Archive *arc, void *memory, u32 size);
u32 FS_TryLoadTable(void *memory, u32 size);
void *FS_UnloadArchiveTables(FS_Archive *arc);
BOOL FS_IsArchiveTableLoaded(const FS_Archive *arc);
uintptr_t FS_GetArchiveBase(const FS_Archive *arc);
uintptr_t FS_GetArchiveFAT(const FS_Archive *arc);
uintptr_t FS_GetArchiveFNT(const FS_Archive *arc);
uintptr_t FS_GetArchiveOffset(const FS_Archive *arc, u32 offset);

FSResult FSi_TranslateCommand(FS_File *file, u32 command, BOOL blocking);
FSResult FSi_ReadMemCallback(FS_Archive *arc, void *dst, u32 offset, u32 length);
FSResult FSi_WriteMemCallback(FS_Archive *arc, const void *src, u32 offset, u32 length);

// ROM FAT files answer from their record, without a command; each returns
// false when the file is not one.
BOOL FSi_GetFileLengthIfProc(FS_File *file, u32 *length);
BOOL FSi_GetFilePositionIfProc(FS_File *file, u32 *position);
BOOL FSi_SeekFileIfProc(FS_File *file, int offset, u32 whence, BOOL *succeeded);

// The archive "rom".
BOOL FSi_InitRomArchive(u32 defaultDma);
void FSi_EndRomArchive(void);
FSResult FSi_RomArchiveProc(FS_File *file, u32 command);
FSResult FSi_ReadRomCallback(FS_Archive *arc, void *dst, u32 offset, u32 length);
void FSi_OnRomReadDone(void *arc);
BOOL FSi_IsUnreadableRomOffset(const FS_Archive *arc, u32 offset);
BOOL FSi_OverrideRomArchive(FS_Archive *arc);
FSResult FSi_EmptyArchiveProc(FS_File *file, u32 command);
FSResult FSi_ReadDummyCallback(FS_Archive *arc, void *dst, u32 offset, u32 length);
FSResult FSi_WriteDummyCallback(FS_Archive *arc, const void *src, u32 offset, u32 length);
u32 FS_GetDefaultDMA(void);
u32 FS_SetDefaultDMA(u32 dma);
}
