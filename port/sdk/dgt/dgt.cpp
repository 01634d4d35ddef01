// SHA-1 (FIPS 180-4). One compression serves every caller: the portable form,
// or the processor's SHA instructions where it has them (same chaining values).
#include "dgt/dgt.h"

#include <cstring>

#include <cpuid.h>
#include <immintrin.h>

#include "base/machine_mem.h"

#include "os/os_reset.h"

QZ_MACHBSS s32 DGTi_OverlayTableMode;
QZ_MACHDATA DGTHash2BlockFunc DGTi_Hash2ProcessMessageBlockFunc = DGTi_Hash2ProcessMessageBlock;

// n must lie between 1 and 31, as a shift by 32 is undefined; the rounds use 1, 5 and 30.
static inline u32 Rol(u32 x, int n) { return x << n | x >> (32 - n); }
static inline u32 Be32(const u8 *p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | p[3]; }

// A 16-word circular message schedule, all 80 rounds written out.
void DGTi_Hash2CompressPortable(u32 *h, const u8 *p, size_t blocks) {
  for (; blocks; blocks--, p += 64) {
    u32 w[16];
    for (int i = 0; i < 16; i++) w[i] = Be32(p + 4 * i);
    u32 a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
// Before the assignment, slot i & 15 still holds the word from 16 rounds back, so 16 slots are
// enough. For i = 16 it mixes slots 13, 8, 2 and 0 and overwrites slot 0. The rounds must
// therefore run once each and in order.
#define QZ_W(i) (w[(i) & 15] = Rol(w[((i) - 3) & 15] ^ w[((i) - 8) & 15] ^ w[((i) - 14) & 15] ^ w[(i) & 15], 1))
// The five working values are not shifted along: the sum builds up in e, b is rotated in place,
// and the next round passes the names moved by one.
#define QZ_R(a, b, c, d, e, f, k, x)                 \
  do {                                              \
    e += Rol(a, 5) + (f) + (k) + (x);               \
    b = Rol(b, 30);                                 \
  } while (0)
#define QZ_F1(b, c, d) (d ^ (b & (c ^ d)))
#define QZ_F2(b, c, d) (b ^ c ^ d)
#define QZ_F3(b, c, d) ((b & c) | (d & (b | c)))
// After five rounds the names are back in their first places, so the next use continues with i +
// 5.
#define QZ_R5(i, F, k, X)                           \
  QZ_R(a, b, c, d, e, F(b, c, d), k, X(i));         \
  QZ_R(e, a, b, c, d, F(a, b, c), k, X(i + 1));     \
  QZ_R(d, e, a, b, c, F(e, a, b), k, X(i + 2));     \
  QZ_R(c, d, e, a, b, F(d, e, a), k, X(i + 3));     \
  QZ_R(b, c, d, e, a, F(c, d, e), k, X(i + 4))
#define QZ_X0(i) w[i]
    QZ_R5(0, QZ_F1, 0x5A827999u, QZ_X0);
    QZ_R5(5, QZ_F1, 0x5A827999u, QZ_X0);
    QZ_R5(10, QZ_F1, 0x5A827999u, QZ_X0);
    // Written singly because round 15 is the last to use a loaded word and round 16 the first to
    // compute one.
    QZ_R(a, b, c, d, e, QZ_F1(b, c, d), 0x5A827999u, w[15]);
    QZ_R(e, a, b, c, d, QZ_F1(a, b, c), 0x5A827999u, QZ_W(16));
    QZ_R(d, e, a, b, c, QZ_F1(e, a, b), 0x5A827999u, QZ_W(17));
    QZ_R(c, d, e, a, b, QZ_F1(d, e, a), 0x5A827999u, QZ_W(18));
    QZ_R(b, c, d, e, a, QZ_F1(c, d, e), 0x5A827999u, QZ_W(19));
    QZ_R5(20, QZ_F2, 0x6ED9EBA1u, QZ_W);
    QZ_R5(25, QZ_F2, 0x6ED9EBA1u, QZ_W);
    QZ_R5(30, QZ_F2, 0x6ED9EBA1u, QZ_W);
    QZ_R5(35, QZ_F2, 0x6ED9EBA1u, QZ_W);
    QZ_R5(40, QZ_F3, 0x8F1BBCDCu, QZ_W);
    QZ_R5(45, QZ_F3, 0x8F1BBCDCu, QZ_W);
    QZ_R5(50, QZ_F3, 0x8F1BBCDCu, QZ_W);
    QZ_R5(55, QZ_F3, 0x8F1BBCDCu, QZ_W);
    QZ_R5(60, QZ_F2, 0xCA62C1D6u, QZ_W);
    QZ_R5(65, QZ_F2, 0xCA62C1D6u, QZ_W);
    QZ_R5(70, QZ_F2, 0xCA62C1D6u, QZ_W);
    QZ_R5(75, QZ_F2, 0xCA62C1D6u, QZ_W);
#undef QZ_X0
#undef QZ_R5
#undef QZ_F3
#undef QZ_F2
#undef QZ_F1
#undef QZ_R
#undef QZ_W
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }
}

// The same compression on the SHA extensions: four rounds per instruction.
__attribute__((target("sha,sse4.1"))) static void CompressShaExt(u32 *h, const u8 *p, size_t blocks) {
  // Reverses all 16 bytes, which turns the big-endian words into native ones and also puts the
  // first word in the top lane, where the SHA instructions expect it.
  const __m128i kSwap = _mm_set_epi64x(0x0001020304050607ll, 0x08090a0b0c0d0e0fll);
  __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128((const __m128i *)h), 0x1B);
  // e sits in the top lane too, the lane the SHA instructions read it from.
  __m128i e0 = _mm_set_epi32((int)h[4], 0, 0, 0), e1;
  for (; blocks; blocks--, p += 64) {
    const __m128i abcdSave = abcd, e0Save = e0;
    __m128i m0 = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i *)(p + 0)), kSwap);
    __m128i m1 = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i *)(p + 16)), kSwap);
    __m128i m2 = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i *)(p + 32)), kSwap);
    __m128i m3 = _mm_shuffle_epi8(_mm_loadu_si128((const __m128i *)(p + 48)), kSwap);
    // Only the first group adds e directly; later groups get theirs from sha1nexte, which rotates
    // the a saved four rounds before.
    e0 = _mm_add_epi32(e0, m0);
    e1 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
    // Group g of four rounds: mc = m[g%4], mn = m[(g+1)%4], mp = m[(g+3)%4],
    // mq = m[(g+2)%4]; the schedule is extended only while later groups need it.
#define QZ_G(g, eb, ea, mc, mn, mp, mq)                                   \
  eb = _mm_sha1nexte_epu32(eb, mc);                                      \
  ea = abcd;                                                             \
  if ((g) >= 3 && (g) <= 18) mn = _mm_sha1msg2_epu32(mn, mc);            \
  abcd = _mm_sha1rnds4_epu32(abcd, eb, (g) / 5);                         \
  if ((g) <= 16) mp = _mm_sha1msg1_epu32(mp, mc);                        \
  if ((g) >= 2 && (g) <= 17) mq = _mm_xor_si128(mq, mc);
    // The message registers move on by one name per group while e0 and e1 swap roles. (g) / 5
    // picks the round function and constant: groups 5 to 9, rounds 20 to 39, use 1.
    QZ_G(1, e1, e0, m1, m2, m0, m3)
    QZ_G(2, e0, e1, m2, m3, m1, m0)
    QZ_G(3, e1, e0, m3, m0, m2, m1)
    QZ_G(4, e0, e1, m0, m1, m3, m2)
    QZ_G(5, e1, e0, m1, m2, m0, m3)
    QZ_G(6, e0, e1, m2, m3, m1, m0)
    QZ_G(7, e1, e0, m3, m0, m2, m1)
    QZ_G(8, e0, e1, m0, m1, m3, m2)
    QZ_G(9, e1, e0, m1, m2, m0, m3)
    QZ_G(10, e0, e1, m2, m3, m1, m0)
    QZ_G(11, e1, e0, m3, m0, m2, m1)
    QZ_G(12, e0, e1, m0, m1, m3, m2)
    QZ_G(13, e1, e0, m1, m2, m0, m3)
    QZ_G(14, e0, e1, m2, m3, m1, m0)
    QZ_G(15, e1, e0, m3, m0, m2, m1)
    QZ_G(16, e0, e1, m0, m1, m3, m2)
    QZ_G(17, e1, e0, m1, m2, m0, m3)
    QZ_G(18, e0, e1, m2, m3, m1, m0)
    QZ_G(19, e1, e0, m3, m0, m2, m1)
#undef QZ_G
    e0 = _mm_sha1nexte_epu32(e0, e0Save);
    abcd = _mm_add_epi32(abcd, abcdSave);
  }
  _mm_storeu_si128((__m128i *)h, _mm_shuffle_epi32(abcd, 0x1B));
  h[4] = (u32)_mm_extract_epi32(e0, 3);
}

typedef void (*CompressFn)(u32 *h, const u8 *p, size_t blocks);

// Asked of the processor directly: not every compiler knows "sha" as a
// __builtin_cpu_supports feature.
static bool HasShaExt() {
  unsigned a, b, c, d;
  // SSE4.1 is required as well because CompressShaExt ends with _mm_extract_epi32.
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1)) return false;
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return (b & bit_SHA) != 0;
}

static CompressFn PickCompress() { return HasShaExt() ? CompressShaExt : DGTi_Hash2CompressPortable; }

static void Compress(u32 *h, const u8 *p, size_t blocks) {
  // The processor is asked once, at the first call; the static keeps the choice for later ones.
  static const CompressFn fn = PickCompress();
  fn(h, p, blocks);
}

int DGTi_Hash2CompressFast(u32 *h, const u8 *p, size_t blocks) {
  if (!HasShaExt()) return 0;
  CompressShaExt(h, p, blocks);
  return 1;
}

extern "C" {

DGTHash2Context *DGT_Hash2Reset(DGTHash2Context *context) {
  std::memset(context, 0, sizeof *context);
  context->h[0] = 0x67452301u;
  context->h[1] = 0xEFCDAB89u;
  context->h[2] = 0x98BADCFEu;
  context->h[3] = 0x10325476u;
  context->h[4] = 0xC3D2E1F0u;
  return context;
}

void DGT_Hash2SetSource(DGTHash2Context *context, const void *data, u32 length) {
  const u8 *p = (const u8 *)data;
  // Taken before Nl changes: the number of bytes already waiting in block.
  const u32 k = (context->Nl >> 3) & 63;
  const u32 low = context->Nl + (length << 3);
  // A sum smaller than the old low word means it wrapped. The shift by 3 loses the top three bits
  // of length, which length >> 29 supplies: 0x20000000 bytes add 0 to Nl and 1 to Nh.
  if (low < context->Nl) context->Nh++;
  context->Nh += length >> 29;
  context->Nl = low;
  if (k + length < 64) {
    std::memcpy(context->block + k, p, length);
    return;
  }
  // With 60 bytes waiting and 200 arriving, 4 complete the block, 192 go through as three whole
  // blocks and 4 stay in the buffer.
  if (k) {
    const u32 fill = 64 - k;
    std::memcpy(context->block + k, p, fill);
    Compress(context->h, context->block, 1);
    p += fill;
    length -= fill;
  }
  // Whole blocks straight from the caller's data.
  Compress(context->h, p, length / 64);
  p += length & ~63u;
  std::memcpy(context->block, p, length & 63);
}

void DGT_Hash2GetDigest(DGTHash2Context *context, void *digest) {
  // The count is taken now, in big-endian order, because adding the padding below advances Nl and
  // Nh.
  u8 count[8];
  for (int i = 0; i < 4; i++) {
    count[i] = (u8)(context->Nh >> (24 - 8 * i));
    count[4 + i] = (u8)(context->Nl >> (24 - 8 * i));
  }
  static const u8 kPad[64] = {0x80};
  const u32 k = (context->Nl >> 3) & 63;
  // Pads until 8 bytes are left in a block, and at least one byte goes in: k = 55 adds 1, k = 56
  // adds 64 and so spills into another block.
  DGT_Hash2SetSource(context, kPad, k < 56 ? 56 - k : 120 - k);
  DGT_Hash2SetSource(context, count, 8);
  u8 *out = (u8 *)digest;
  for (int i = 0; i < 5; i++)
    for (int b = 0; b < 4; b++) out[4 * i + b] = (u8)(context->h[i] >> (24 - 8 * b));
  std::memset(context, 0, sizeof *context);
  std::memset(count, 0, sizeof count);
}

void DGTi_Hash2SetHmacKey(DGTHmacKey *hmac, const void *key, s32 keyLength) {
  u8 k[DGT_HASH2_BLOCK_SIZE] = {};
  // The inner context doubles as scratch here and is reset below. The digest fills 20 bytes of k
  // and the other 44 stay zero.
  if (keyLength > DGT_HASH2_BLOCK_SIZE) {
    DGT_Hash2Reset(&hmac->inner);
    DGT_Hash2SetSource(&hmac->inner, key, (u32)keyLength);
    DGT_Hash2GetDigest(&hmac->inner, k);
  } else if (keyLength > 0) {
    std::memcpy(k, key, (size_t)keyLength);
  }
  u8 pad[DGT_HASH2_BLOCK_SIZE];
  for (int i = 0; i < DGT_HASH2_BLOCK_SIZE; i++) pad[i] = k[i] ^ 0x36;
  DGT_Hash2Reset(&hmac->inner);
  // A pad is exactly one block, so it is compressed at once and nothing waits in the buffer.
  DGT_Hash2SetSource(&hmac->inner, pad, sizeof pad);
  for (int i = 0; i < DGT_HASH2_BLOCK_SIZE; i++) pad[i] = k[i] ^ 0x5C;
  DGT_Hash2Reset(&hmac->outer);
  DGT_Hash2SetSource(&hmac->outer, pad, sizeof pad);
  std::memset(k, 0, sizeof k);
}

void DGTi_Hash2CalcHmacWith(const DGTHmacKey *hmac, void *digest, const void *data, u32 length) {
  u8 inner[DGT_HASH2_DIGEST_SIZE];
  // Works on copies, so the prepared key stays unchanged for the next message.
  DGTHash2Context c = hmac->inner;
  DGT_Hash2SetSource(&c, data, length);
  DGT_Hash2GetDigest(&c, inner);
  c = hmac->outer;
  DGT_Hash2SetSource(&c, inner, sizeof inner);
  DGT_Hash2GetDigest(&c, digest);
}

s32 DGT_SetOverlayTableMode(s32 mode) {
  s32 old = DGTi_OverlayTableMode;
  DGTi_OverlayTableMode = mode;
  // Both modes get the same block function.
  DGTi_Hash2ProcessMessageBlockFunc = DGTi_Hash2ProcessMessageBlock;
  return old;
}

// The words are zeroed in the data itself while a block is compressed, so data must be writable
// and not read by others meanwhile.
void DGTi_Hash2ProcessMessageBlock(DGTHash2Context *context, void *data, u32 length) {
  if (length % 64) {
    OS_Terminate();
    return;
  }
  u8 *p = (u8 *)data;
  for (u32 at = 0; at < length; at += 64) {
    u8 saved[2][4];
    std::memcpy(saved[0], p + at + 0x18, 4);
    std::memcpy(saved[1], p + at + 0x38, 4);
    std::memset(p + at + 0x18, 0, 4);
    std::memset(p + at + 0x38, 0, 4);
    Compress(context->h, p + at, 1);
    std::memcpy(p + at + 0x18, saved[0], 4);
    std::memcpy(p + at + 0x38, saved[1], 4);
  }
}

}  // extern "C"
