// Paths: which archive a path names, the directory it starts from and what
// normalised path remains; the current directory; Shift-JIS and 16-bit
// forms. Normalised Shift-JIS paths fit 260 bytes, 16-bit ones 278 units,
// terminators included.
#pragma once
#include "fs/fs_archive.h"
#include "std/std_sjis.h"

enum : u32 {
  FS_PATH_MAX = 260,
  FS_PATH_MAX_W = 278,
  FS_UNICODE_BUFFERS = 4,
};

extern "C" {
// The archive, or null when the prefix names no loaded archive or the
// result would not fit. `base` gets the directory id the path starts from.
FS_Archive *FS_NormalizePath(const char *path, u32 *base, char *out);
BOOL FS_SetCurrentDirectory(const char *path);
BOOL FS_ChangeDir(const char *path);
const char *FS_GetCurrentDirectory(void);
// "name:/" and the normalised path, in 260 bytes.
BOOL FSi_GetFullPath(char *buffer, const char *path);
FS_Archive *FSi_NormalizePathWtoW(const u16 *path, u32 *base, u16 *out);

int FSi_CopySafeString(char *dst, int dstSize, const char *src, int srcLength, BOOL *overflow);
// srcKind: 0 bytes widened, 1 Shift-JIS converted, 2 16-bit units.
int FSi_CopySafeUnicodeString(u16 *dst, int dstSize, const void *src, int srcLength, int srcKind, BOOL *overflow);

// A buffer of the 16-bit path pool (waits while all four are out), holding
// the converted text when one is given.
u16 *FSi_GetUnicodeBuffer(const char *sjis);
void FSi_ReleaseUnicodeBuffer(const void *buffer);
u16 *FSi_AllocUnicodeFullPath(const FS_Archive *arc, const char *path);
BOOL FSi_UsingInvalidCharacterW(const u16 *path);
int FSi_ConvertStringSjisToUnicode(u16 *dst, int *dstLength, const char *src, int *srcLength,
                                   STD_ConvertUnicodeCallback fallback);
int FSi_ConvertStringUnicodeToSjis(char *dst, int *dstLength, const u16 *src, int *srcLength,
                                   STD_ConvertSjisCallback fallback);

// Positions in Shift-JIS text.
int FSi_IncrementSjisPosition(const char *text, int i);
int FSi_DecrementSjisPosition(const char *text, int i);
int FSi_IncrementSjisPositionToSlash(const char *text, int i);
// The previous separator, or a negative number when there is none.
int FSi_DecrementSjisPositionToSlash(const char *text, int i);
int FSi_TrimSjisTrailingSlash(char *text);
BOOL FSi_IsSlash(u32 c);

// Positions in 16-bit text.
int FSi_DecrementUnicodePosition(const u16 *text, int i);
int FSi_DecrementUnicodePositionToSlash(const u16 *text, int i);
BOOL FSi_IsUnicodeSlash(u32 c);
int FSi_GetUnicodeSpanExcluding(const u16 *text, const u16 *set);

void *STD_MoveMemory(void *dst, const void *src, u32 length);
}
