// CPU copies and fills of the SDK, thin over the host's block operations.
// Copies take the source first; the public fills take the destination first,
// the internal ones (MIi_) the value first. Unit-wise operations leave a
// trailing remainder of 1 to 3 bytes untouched.
#pragma once
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "base/qz_types.h"

// Sizes from here up are reported (no console buffer is this large) and then
// carried out anyway.
constexpr u32 MI_CPU_SIZE_LIMIT = 0x7C0000;

extern "C" {
void MI_Copy16B(const void *src, void *dest);
void MI_Copy32B(const void *src, void *dest);
void MI_Copy36B(const void *src, void *dest);
void MI_Copy48B(const void *src, void *dest);
void MI_Copy64B(const void *src, void *dest);
void MI_Copy128B(const void *src, void *dest);
void MI_Zero36B(void *dest);
// Writes size / 4 source words one after the other into the one word at dest.
void MIi_CpuSend32(const void *src, void *dest, u32 size);

u8 MI_ReadByte(const void *address);
u16 MI_LoadLE16(const void *address);
void MI_StoreLE16(void *address, u16 value);
void MI_StoreLE8(void *address, u8 value);
}

// The size report (source "mi_memory", the line of the check); out of line.
void MIi_CpuReportSize(int line, const char *op, u32 size);
// The 16-bit fill and the 32-bit fill of a destination that is not 4-byte
// aligned, out of line.
void MIi_HostFill16(void *dest, u16 value, u32 size);
void MIi_HostFill32Unaligned(void *dest, u32 value, u32 words);

#define MI_CPU_SIZE_GUARD_(op, size) \
  (__builtin_expect((size) >= MI_CPU_SIZE_LIMIT, 0) ? MIi_CpuReportSize(__LINE__, op, size) : (void)0)

// Unit fill without the size report, shared with the DMA family: size / 4
// 32-bit units.
inline void MIi_HostFill32(void *dest, u32 value, u32 size) {
  u32 words = size / 4, byte = value & 0xFF;
  if (value == byte * 0x01010101u) std::memset(dest, (int)byte, (size_t)words * 4);
  // The C library's wide fill is its pattern fill, as fast as memset.
  else if (((uintptr_t)dest & 3) == 0) std::wmemset((wchar_t *)dest, (wchar_t)value, words);
  else MIi_HostFill32Unaligned(dest, value, words);
}

// Called thousands of times a frame: thin inline forms over the C library;
// each also exists once out of line for code that only declares it.
extern "C" {
inline void MI_CpuCopy8(const void *src, void *dest, u32 size) {
  MI_CPU_SIZE_GUARD_("MI_CpuCopy8", size);
  std::memmove(dest, src, size);
}
inline void MIi_CpuCopy16(const void *src, void *dest, u32 size) {
  MI_CPU_SIZE_GUARD_("MIi_CpuCopy16", size);
  std::memmove(dest, src, size);
}
inline void MIi_CpuCopy32(const void *src, void *dest, u32 size) {
  MI_CPU_SIZE_GUARD_("MIi_CpuCopy32", size);
  std::memmove(dest, src, size);
}
inline void MIi_CpuCopyFast(const void *src, void *dest, u32 size) {
  MI_CPU_SIZE_GUARD_("MIi_CpuCopyFast", size);
  std::memmove(dest, src, size);
}
// The regions may overlap; no size report.
inline void MI_CpuMove(const void *src, void *dest, u32 size) { std::memmove(dest, src, size); }
inline void MI_CpuFill8(void *dest, u32 data, u32 size) {
  MI_CPU_SIZE_GUARD_("MI_CpuFill8", size);
  std::memset(dest, (int)(data & 0xFF), size);
}
inline void MI_CpuFill(void *dest, u32 data, u32 size) { std::memset(dest, (int)(data & 0xFF), size); }
inline void MIi_CpuClear16(u32 data, void *dest, u32 size) {
  MI_CPU_SIZE_GUARD_("MIi_CpuClear16", size);
  MIi_HostFill16(dest, (u16)data, size);
}
inline void MIi_CpuClear32(u32 data, void *dest, u32 size) {
  MI_CPU_SIZE_GUARD_("MIi_CpuClear32", size);
  MIi_HostFill32(dest, data, size);
}
inline void MI_CpuFillFast(void *dest, u32 data, u32 size) { MIi_HostFill32(dest, data, size); }
inline void MI_CpuClearFast(void *dest, u32 size) { MIi_HostFill32(dest, 0, size); }
}

// The SDK's inline forms; each engine unit may carry its own copies of them.
static inline void MI_CpuCopy16(const void *src, void *dest, u32 size) { MIi_CpuCopy16(src, dest, size); }
static inline void MI_CpuCopy32(const void *src, void *dest, u32 size) { MIi_CpuCopy32(src, dest, size); }
static inline void MI_CpuCopyFast(const void *src, void *dest, u32 size) { MIi_CpuCopyFast(src, dest, size); }
static inline void MI_CpuFill16(void *dest, u32 data, u32 size) { MIi_CpuClear16(data, dest, size); }
static inline void MI_CpuFill32(void *dest, u32 data, u32 size) { MIi_CpuClear32(data, dest, size); }
static inline void MI_CpuClear8(void *dest, u32 size) { MI_CpuFill8(dest, 0, size); }
static inline void MI_CpuClear16(void *dest, u32 size) { MIi_CpuClear16(0, dest, size); }
static inline void MI_CpuClear32(void *dest, u32 size) { MIi_CpuClear32(0, dest, size); }
