/*
 * Host versions of small SDK routines: exit, HMAC, memory fills and copies, square root, RC4 and
 * clock stubs. The HMAC entry points share one implementation, and the VRAM-aware clear cuts its
 * range into pieces that ClearWords fills. Little state is kept: the exit result is a global, and
 * the RC4 position lives in the caller's buffer.
 */
#include "shims/sdk_shims.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dgt/dgt.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "base/machine_mem.h"

// Rewritten by every exit call, so a later exit(0) sets it back to 0.
int PORT_MslExitFailed;

void PORT_MslExit(int code) {
  PORT_MslExitFailed = code != 0;
  std::fprintf(stderr, "qzport: the game's exit(%d) (MSL's: it returns)\n", code);
}

void DGT_Hash2CalcHmac(void *digest, const void *data, u32 length, const void *key, s32 keyLength) {
  DGTHmacKey hmac;
  DGTi_Hash2SetHmacKey(&hmac, key, keyLength);
  DGTi_Hash2CalcHmacWith(&hmac, digest, data, length);
}

void SVC_CalcHMACSHA1(void *digest, const void *data, u32 length, const void *key, s32 keyLength) {
  DGT_Hash2CalcHmac(digest, data, length, key, keyLength);
}

s32 MATHi_SetOverlayTableMode(s32 mode) { return DGT_SetOverlayTableMode(mode); }

void sys_memset_fast(void *buffer, s32 value, u32 length) { std::memset(buffer, (u8)value, length); }
void sys_memcpy_fast(const void *source, void *destination, u32 length) { std::memmove(destination, source, length); }
void sys_memcpy_ex(const void *source, void *destination, u32 length) { std::memmove(destination, source, length); }
void MI_CpuCopy(const void *source, void *destination, u32 length) { std::memmove(destination, source, length); }

void ClearWords(void *base, u32 from, u32 to, u32 value) {
  u8 *b = (u8 *)base;
  u32 n = from;
  // Bytewise up to the next multiple of 4. From 1 with 0x44332211 this writes 22 33 44.
  for (; n < to && n % 4; n++) b[n] = (u8)(value >> (8 * (n % 4)));
  if (n + 4 <= to) {
    // One word, then the pattern doubles by copying itself.
    u32 whole = (to - n) & ~3u;
    std::memcpy(b + n, &value, 4);
    // For 20 bytes the copies are 4, 8 and then the remaining 4. No copy is longer than the part
    // already filled, so source and target never overlap.
    for (u32 k = 4; k < whole; k *= 2) std::memcpy(b + n + k, b + n, std::min(k, whole - k));
    n += whole;
  }
  for (; n < to; n++) b[n] = (u8)(value >> (8 * (n % 4)));
}

// End offsets of banks A to I in the LCDC image.
static const u32 LCDC_BANK_END[9] = {0x20000, 0x40000, 0x60000, 0x80000, 0x90000,
                                     0x94000, 0x98000, 0xA0000, 0xA4000};

void MIi_CpuClearFast(u32 value, void *destination, u32 size) {
  const uintptr_t L = (uintptr_t)s_HW_LCDC_VRAM, E = L + sizeof s_HW_LCDC_VRAM;
  const uintptr_t d = (uintptr_t)destination;
  // Memory wholly outside the VRAM image is filled whatever the bank mapping is.
  if (d + size <= L || d >= E) {
    ClearWords(destination, 0, size, value);
    return;
  }
  const u32 mapped = (u32)GX_GetBankForLCDC();
  u32 pos = 0;
  while (pos < size) {
    uintptr_t p = d + pos;
    u32 rest = size - pos, piece;
    bool fill = true;
    if (p < L) {
      piece = (u32)std::min<uintptr_t>(L - p, rest);
    } else if (p < E) {
      u32 off = (u32)(p - L), bank = 0;
      while (LCDC_BANK_END[bank] <= off) bank++;
      // Stops at the bank's end, because the next bank may be mapped differently. Offset 0x1FFFE
      // leaves 2 bytes in bank A.
      piece = std::min(LCDC_BANK_END[bank] - off, rest);
      fill = (mapped >> bank) & 1;
    } else {
      piece = rest;
    }
    // Passing the original destination as base keeps the pattern in step across skipped banks.
    if (fill) ClearWords(destination, pos, pos + piece, value);
    pos += piece;
  }
}

u16 SVC_Sqrt(u32 x) {
  // Starts at the highest power of 4 in 32 bits and settles one result bit per round. For 10: b =
  // 4 leaves 6 with r = 4, then b = 1 leaves 1 with r = 3.
  u32 b = 0x40000000, r = 0;
  while (b > x) b /= 4;
  while (b) {
    if (x >= b + r) {
      x -= b + r;
      r = r / 2 + b;
    } else {
      r /= 2;
    }
    b /= 4;
  }
  return (u16)r;
}

void CRYPTO_RC4Encrypt(void *state, const void *input, u32 length, void *output) {
  u8 *st = (u8 *)state, *S = st + 4;
  const u8 *in = (const u8 *)input;
  u8 *out = (u8 *)output;
  u8 i = st[0], j = st[1];
  for (u32 n = 0; n < length; n++) {
    i = (u8)(i + 1);
    u8 t = S[i];
    j = (u8)(j + t);
    u8 u = S[j];
    S[i] = u;
    S[j] = t;
    // Uses the swapped table, and reads in[n] before writing out[n], which is what allows working
    // in place.
    out[n] = in[n] ^ S[(u8)(t + u)];
  }
  // Saving both indexes lets the next call continue the same keystream.
  st[0] = i;
  st[1] = j;
}

enum { kRtcNotSupported = 4 };  // the clock library's "not supported"
// The callback is never run, so a caller must act on the returned code and not wait.
s32 RTCEXi_GetCounterAsync(u32 *, RTCEXCallback, void *) { return kRtcNotSupported; }
s32 RTCEXi_GetCounter(u32 *) { return kRtcNotSupported; }
s32 RTCEXi_GetFoutAsync(u16 *, RTCEXCallback, void *) { return kRtcNotSupported; }
s32 RTCEXi_GetFout(u16 *) { return kRtcNotSupported; }
s32 RTCEXi_SetFoutAsync(const u16 *, RTCEXCallback, void *) { return kRtcNotSupported; }
s32 RTCEXi_SetFout(const u16 *) { return kRtcNotSupported; }
