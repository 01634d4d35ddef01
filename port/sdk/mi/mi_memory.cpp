/*
 * Copies and fills memory for the header's inline forms and gives the fixed-size block operations
 * and byte-wise loads and stores. The 16-bit fill handles odd addresses and single units itself
 * and leaves the aligned middle to the 32-bit fill in the header. The size report only reports, so
 * a guarded operation still runs afterwards.
 */
#include "mi/mi_memory.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "base/sim_assert.h"

static_assert(sizeof(wchar_t) == 4, "the 32-bit fills run through wmemset");

// Each inline form also exists here once, out of line, for code that only
// declares it.
__attribute__((used)) static void *const kOutOfLine[] = {
    (void *)&MI_CpuCopy8,   (void *)&MIi_CpuCopy16,  (void *)&MIi_CpuCopy32,  (void *)&MIi_CpuCopyFast,
    (void *)&MI_CpuMove,    (void *)&MI_CpuFill8,    (void *)&MI_CpuFill,     (void *)&MIi_CpuClear16,
    (void *)&MIi_CpuClear32, (void *)&MI_CpuFillFast, (void *)&MI_CpuClearFast,
};

void MIi_CpuReportSize(int line, const char *op, u32 size) {
  SIM_handleAssertionFailureMsg("mi_memory", line,
                                "Attempt to call %s with a size of %d bytes, which is larger than the VQH can hold",
                                op, (int)size);
}

void MIi_HostFill32Unaligned(void *dest, u32 value, u32 words) {
  u8 *p = (u8 *)dest;
  for (u32 i = 0; i < words; i++) std::memcpy(p + 4 * (size_t)i, &value, 4);
}

void MIi_HostFill16(void *dest, u16 value, u32 size) {
  u32 units = size / 2;
  if (units == 0) return;
  // Both bytes are equal, as in 0x5555, so a byte fill gives the same result at any alignment.
  if ((value & 0xFF) == (value >> 8)) {
    std::memset(dest, value & 0xFF, (size_t)units * 2);
    return;
  }
  u8 *p = (u8 *)dest;
  if ((uintptr_t)p & 1) {
    for (u32 i = 0; i < units; i++) std::memcpy(p + 2 * (size_t)i, &value, 2);
    return;
  }
  // The address is even here, so one unit is enough to reach the 4-byte alignment that the wide
  // fill needs.
  if ((uintptr_t)p & 2) {
    std::memcpy(p, &value, 2);
    p += 2;
    units--;
  }
  // The 32-bit fill drops an odd last unit: 5 units pass 10 bytes, 2 words are written, and the
  // next line stores unit 4 at offset 8.
  MIi_HostFill32(p, value | (u32)value << 16, units * 2);
  if (units & 1) std::memcpy(p + 2 * (size_t)(units - 1), &value, 2);
}

void MIi_CpuSend32(const void *src, void *dest, u32 size) {
  MI_CPU_SIZE_GUARD_("MIi_CpuSend32", size);
  const u8 *s = (const u8 *)src;
  // dest does not advance, so a size of 12 leaves the third word there.
  for (u32 i = 0; i < size / 4; i++) {
    u32 w;
    std::memcpy(&w, s + 4 * (size_t)i, 4);
    std::memcpy(dest, &w, 4);
  }
}

void MI_Copy16B(const void *src, void *dest) { std::memmove(dest, src, 16); }
void MI_Copy32B(const void *src, void *dest) { std::memmove(dest, src, 32); }
void MI_Copy36B(const void *src, void *dest) { std::memmove(dest, src, 36); }
void MI_Copy48B(const void *src, void *dest) { std::memmove(dest, src, 48); }
void MI_Copy64B(const void *src, void *dest) { std::memmove(dest, src, 64); }
void MI_Copy128B(const void *src, void *dest) { std::memmove(dest, src, 128); }
void MI_Zero36B(void *dest) { std::memset(dest, 0, 36); }

u8 MI_ReadByte(const void *address) { return *(const u8 *)address; }

u16 MI_LoadLE16(const void *address) {
  const u8 *p = (const u8 *)address;
  // Built from single bytes, so the address may be odd: bytes 34 12 (hex) give 0x1234.
  return (u16)(p[0] | p[1] << 8);
}

void MI_StoreLE16(void *address, u16 value) {
  u8 *p = (u8 *)address;
  p[0] = (u8)value;
  p[1] = (u8)(value >> 8);
}

void MI_StoreLE8(void *address, u8 value) { *(u8 *)address = value; }
