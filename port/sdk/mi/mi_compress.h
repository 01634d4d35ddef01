// The SDK's compressed formats: LZ (plain and extended lengths), run length
// and Huffman. Every stream starts with one little-endian word: bits 0-3 the
// format parameter, bits 4-7 the type, bits 8-31 the uncompressed size.
#pragma once
#include "base/qz_types.h"

enum : u32 {
  MI_COMPRESSION_LZ = 0x10,
  MI_COMPRESSION_HUFFMAN = 0x20,
  MI_COMPRESSION_RL = 0x30,
  MI_LZ_FAST_COMPRESS_WORK_SIZE = 9216,
  MI_HUFFMAN_COMPRESS_WORK_SIZE = 14336,
};

extern "C" {
// Writes the header's size in bytes to dest. The stream is trusted to be
// well formed, but a malformed one still writes nothing outside dest's
// header size and reads nothing before dest: a reference further back than
// the bytes written gives zeros.
void MI_UncompressLZ8(const void *src, void *dest);
// The same for a stream of srcSize bytes that may be cut short: decoding stops
// at the end of the source and the rest of the header's size is zero-filled.
// Returns 1 when the stream held all of its data, 0 when it ran out.
int MI_UncompressLZ8Bounded(const void *src, u32 srcSize, void *dest);

// The encoders return the stream size (padding not counted for LZ and run
// length, counted for Huffman), or 0 when the stream would not be smaller
// than the source; dest must hold size + 4 bytes.
u32 MI_CompressLZImpl(const u8 *src, u32 size, u8 *dest, int exFormat);
// The same stream through chains of window positions instead of a scan;
// work holds MI_LZ_FAST_COMPRESS_WORK_SIZE bytes.
u32 MI_CompressLZFastImpl(const u8 *src, u32 size, u8 *dest, u8 *work, int exFormat);
u32 MI_CompressRL(const u8 *src, u32 size, u8 *dest);
// bitSize 4 or 8; work holds MI_HUFFMAN_COMPRESS_WORK_SIZE bytes. 0 for no input.
u32 MI_CompressHuffman(const u8 *src, u32 size, u8 *dest, u8 bitSize, u8 *work);
}

static inline u32 MI_GetUncompressedSize(const void *src) {
  u32 header;
  __builtin_memcpy(&header, src, 4);
  return header >> 8;
}
