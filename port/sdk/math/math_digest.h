// Message digests: SHA-1 over the digest library's core, and MD5.
#pragma once
#include "dgt/dgt.h"
#include "base/qz_types.h"

typedef DGTHash2Context MATH_SHA1Context;

enum { MATH_SHA1_DIGEST_SIZE = 20, MATH_MD5_DIGEST_SIZE = 16 };

// The MD5 context of the digest library.
struct MATH_MD5Context {
  u32 state[4];
  u64 length;
  u8 buffer[64];
};

extern "C" {
void MATH_SHA1Init(MATH_SHA1Context *context);
void MATH_SHA1Update(MATH_SHA1Context *context, const void *data, u32 size);
void MATH_SHA1GetHash(MATH_SHA1Context *context, void *digest);
void MATH_CalcSHA1(void *digest, const void *data, u32 size);

// MD5 does nothing in this system: the context and the digest buffer are
// left as they were, so a caller that zeroes the buffer gets an all-zero
// digest. The stored friend keys and the heap start offsets of engines F and
// E rest on that digest, so it must stay this way; new code must not use MD5.
void MATH_MD5Init(MATH_MD5Context *context);
void MATH_MD5Update(MATH_MD5Context *context, const void *data, u32 size);
void MATH_MD5GetHash(MATH_MD5Context *context, void *digest);
void MATH_CalcMD5(void *digest, const void *data, u32 size);

// The digest library's MD5 operations behind the calls above (they change
// nothing either).
void DGT_Hash1Reset(MATH_MD5Context *context);
void DGT_Hash1SetSource(MATH_MD5Context *context, const void *data, u32 size);
void DGT_Hash1GetDigest_R(void *digest, MATH_MD5Context *context);
}
