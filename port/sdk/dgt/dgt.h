// The SDK's digest library: SHA-1 (its Hash2 operations), the one SHA-1
// core of the program, and the overlay-table mode with its block processor.
#pragma once
#include "base/qz_types.h"

struct DGTHash2Context;
typedef void (*DGTHash2BlockFunc)(DGTHash2Context *context, void *data, u32 length);

// The caller's SHA-1 state (the SDK's MATH SHA-1 context has this layout).
struct DGTHash2Context {
  u32 h[5];        // chaining values H0..H4
  u32 Nl, Nh;      // message length in bits, low and high words
  u32 reserved;    // not touched by the operations (zero after a reset)
  u8 block[64];    // the current, incomplete block: (Nl / 8) % 64 bytes wait here
  DGTHash2BlockFunc blockFunc;  // not touched by the operations (null after a reset)
};

enum { DGT_HASH2_DIGEST_SIZE = 20, DGT_HASH2_BLOCK_SIZE = 64 };

// HMAC-SHA-1 with the key's two pads already compressed, so one key serves
// many messages.
struct DGTHmacKey {
  DGTHash2Context inner, outer;
};

extern "C" {
// Clears the context and sets the standard initial values; returns it.
DGTHash2Context *DGT_Hash2Reset(DGTHash2Context *context);
// Adds `length` bytes to the message.
void DGT_Hash2SetSource(DGTHash2Context *context, const void *data, u32 length);
// Finishes the message, writes the 20-byte digest and clears the context
// (reset it before reuse).
void DGT_Hash2GetDigest(DGTHash2Context *context, void *digest);

// HMAC-SHA-1: a key longer than a block is replaced by its digest, one of
// length 0 or less is empty.
void DGTi_Hash2SetHmacKey(DGTHmacKey *hmac, const void *key, s32 keyLength);
// The 20-byte HMAC of `length` bytes under the prepared key.
void DGTi_Hash2CalcHmacWith(const DGTHmacKey *hmac, void *digest, const void *data, u32 length);

// The overlay-table mode: stores `mode` and returns the previous one. The
// three operations above give the same digests in either mode.
s32 DGT_SetOverlayTableMode(s32 mode);
// Compresses whole 64-byte blocks of an overlay table with the file-id words
// (block offsets 0x18 and 0x38) taken as zero, so the result does not depend
// on the file ids; the data is put back afterwards and the bit count is not
// advanced. A length that is not a multiple of 64 ends in OS_Terminate.
void DGTi_Hash2ProcessMessageBlock(DGTHash2Context *context, void *data, u32 length);

// The two forms of the compression, for tests: the portable one, and the
// processor's (0 when it has none, else 1 after compressing).
void DGTi_Hash2CompressPortable(u32 *h, const u8 *data, size_t blocks);
int DGTi_Hash2CompressFast(u32 *h, const u8 *data, size_t blocks);

extern s32 DGTi_OverlayTableMode;
extern DGTHash2BlockFunc DGTi_Hash2ProcessMessageBlockFunc;
}
