/*
 * The SHA-1 calls forward to the digest library, and the one-shot helper runs init, update and
 * hash in that order on a stack context. The MD5 calls take the same path into three empty
 * functions, so neither context nor digest changes.
 */
#include "math/math_digest.h"

#include <cstring>

void MATH_SHA1Init(MATH_SHA1Context *context) { DGT_Hash2Reset(context); }
void MATH_SHA1Update(MATH_SHA1Context *context, const void *data, u32 size) { DGT_Hash2SetSource(context, data, size); }
void MATH_SHA1GetHash(MATH_SHA1Context *context, void *digest) { DGT_Hash2GetDigest(context, digest); }

void MATH_CalcSHA1(void *digest, const void *data, u32 size) {
  MATH_SHA1Context context;
  std::memset(&context, 0, sizeof context);
  MATH_SHA1Init(&context);
  MATH_SHA1Update(&context, data, size);
  MATH_SHA1GetHash(&context, digest);
}

void DGT_Hash1Reset(MATH_MD5Context *) {}
void DGT_Hash1SetSource(MATH_MD5Context *, const void *, u32) {}
void DGT_Hash1GetDigest_R(void *, MATH_MD5Context *) {}

void MATH_MD5Init(MATH_MD5Context *context) { DGT_Hash1Reset(context); }
void MATH_MD5Update(MATH_MD5Context *context, const void *data, u32 size) { DGT_Hash1SetSource(context, data, size); }
void MATH_MD5GetHash(MATH_MD5Context *context, void *digest) { DGT_Hash1GetDigest_R(digest, context); }

void MATH_CalcMD5(void *digest, const void *data, u32 size) {
  MATH_MD5Context context;
  // The MD5 calls below write nothing, so this is the only change made to the context, and digest
  // keeps the caller's bytes.
  std::memset(&context, 0, sizeof context);
  MATH_MD5Init(&context);
  MATH_MD5Update(&context, data, size);
  MATH_MD5GetHash(&context, digest);
}
