// The ROM reader: modules of a ROM image (both programs and the overlays of
// the main processor), with the console's backward LZ. Shared by the ROM
// fill and the build tools.
#pragma once
#include <cstdio>
#include "base/qz_types.h"

enum { QZROM_SLOTS = 514, QZROM_HEADER = 512 };

struct QzRomModule {
  bool loaded;   // tried (a failed load is not retried)
  u8 *bytes;     // null when the load failed
  u32 size;
  u32 addr;      // console load address
};

struct QzRomReader {
  FILE *file;
  u64 fileSize;
  u8 header[QZROM_HEADER];
  QzRomModule mod[QZROM_SLOTS];
};

// Opens the image and reads its 512-byte header; false when it can't.
bool QzRom_Open(QzRomReader *r, const char *path);
// Frees the modules and closes the file.
void QzRom_Close(QzRomReader *r);

// A module's loaded bytes (decompressed), kept in the reader until it is
// closed; null when missing. module: -1 main program, -2 second program,
// 0..511 an overlay of the main processor by id.
const u8 *Module(QzRomReader *r, int module, u32 *address, u32 *size);

// Decodes one backward-LZ block; a new buffer (free()) or null.
u8 *QzAsset_Unblz(const u8 *data, u32 size, u32 *outSize);

// `size` bytes at `offset`, in a new buffer (free()); a zero size allocates
// one byte. Null when the seek or the read fails.
u8 *ReadAt(FILE *file, u64 offset, u32 size);

// FNV-1a 64, byte by byte.
enum : u64 { QZ_FNV_BASIS = 0xCBF29CE484222325ull, QZ_FNV_PRIME = 0x100000001B3ull };
inline u64 QzFnv1a(u64 h, const u8 *p, size_t n) {
  for (size_t i = 0; i < n; i++) { h ^= p[i]; h *= QZ_FNV_PRIME; }
  return h;
}
