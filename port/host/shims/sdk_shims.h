// Small functions the engines call under names of the handheld's SDK and
// runtime library, supplied once for all engines.
#pragma once
#include "base/qz_types.h"

extern "C" {
// 1 after the game asked to exit with a non-zero code.
extern int PORT_MslExitFailed;
// The game library's exit: logs and returns, and the caller goes on.
void PORT_MslExit(int code);

// The blocks that stand for the two tightly-coupled memories.
void *PortArena_Dtcm(void);
void PortArena_Init(void);

// HMAC-SHA-1 of `length` bytes under the key, 20 bytes to `digest`.
void DGT_Hash2CalcHmac(void *digest, const void *data, u32 length, const void *key, s32 keyLength);
void SVC_CalcHMACSHA1(void *digest, const void *data, u32 length, const void *key, s32 keyLength);
s32 MATHi_SetOverlayTableMode(s32 mode);

void sys_memset_fast(void *buffer, s32 value, u32 length);
// Copies (source first); the ranges may overlap.
void sys_memcpy_fast(const void *source, void *destination, u32 length);
void sys_memcpy_ex(const void *source, void *destination, u32 length);
void MI_CpuCopy(const void *source, void *destination, u32 length);
// Fills `size` bytes with the 32-bit pattern, leaving VRAM banks alone that
// the CPU cannot write now.
void MIi_CpuClearFast(u32 value, void *destination, u32 size);
// Fills bytes `from` to `to` - 1 after `base` with the pattern, aligned to
// `base`.
void ClearWords(void *base, u32 from, u32 to, u32 value);

void os_init(void);
u16 GetCRC16(u16 start, const void *data, u32 size);
// Integer square root, rounded down.
u16 SVC_Sqrt(u32 x);
// The RC4 keystream over `length` bytes; state: i, j, 2 spare bytes, the
// 256-byte permutation. Input and output may be the same.
void CRYPTO_RC4Encrypt(void *state, const void *input, u32 length, void *output);

// The clock chip's extended registers are absent: 4, "not supported".
typedef void (*RTCEXCallback)(s32 result, void *arg);
s32 RTCEXi_GetCounterAsync(u32 *counter, RTCEXCallback callback, void *arg);
s32 RTCEXi_GetCounter(u32 *counter);
s32 RTCEXi_GetFoutAsync(u16 *fout, RTCEXCallback callback, void *arg);
s32 RTCEXi_GetFout(u16 *fout);
s32 RTCEXi_SetFoutAsync(const u16 *fout, RTCEXCallback callback, void *arg);
s32 RTCEXi_SetFout(const u16 *fout);
}
