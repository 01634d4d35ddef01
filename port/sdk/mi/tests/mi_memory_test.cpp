/*
 * Checks the CPU copy, fill and send functions byte by byte on ordinary host buffers. Most tests
 * surround the target with a sentinel value, so a write past the requested size shows up as a
 * changed byte. The fills are also compared with a plain loop over alignments, sizes and values.
 * The last test captures standard output around each call, since requests at the size limit must
 * print a report and still be carried out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mi/mi_memory.h"
#include "testsupport/capture.h"

namespace {

constexpr u8 kSentinel = 0xEE;

std::vector<u8> Filled(size_t n, u8 v = kSentinel) { return std::vector<u8>(n, v); }

// Goes through memcpy because the byte address need not be aligned for a u32.
u32 Word(const u8 *p) {
  u32 w;
  std::memcpy(&w, p, 4);
  return w;
}

TEST(MiMemory, SizeZeroChangesNothing) {
  std::vector<u8> src(16, 1), dst = Filled(16);
  MI_CpuCopy8(src.data(), dst.data(), 0);
  MIi_CpuCopy16(src.data(), dst.data(), 0);
  MIi_CpuCopy32(src.data(), dst.data(), 0);
  MIi_CpuCopyFast(src.data(), dst.data(), 0);
  MI_CpuFill8(dst.data(), 0, 0);
  MIi_CpuClear16(0, dst.data(), 0);
  MIi_CpuClear32(0, dst.data(), 0);
  MI_CpuFillFast(dst.data(), 0, 0);
  MIi_CpuSend32(src.data(), dst.data(), 0);
  EXPECT_EQ(dst, Filled(16));
}

TEST(MiMemory, Clear32FillsWholeWordsOnly) {
  const u32 v = 0x44332211;  // four different bytes: no byte fill can stand in
  std::vector<u8> buf = Filled(800);
  // 768 bytes are 192 words, and byte 768 is the first that must survive.
  MIi_CpuClear32(v, buf.data(), 768);
  for (int i = 0; i < 192; i++) ASSERT_EQ(Word(&buf[4 * i]), v) << i;
  EXPECT_EQ(buf[768], kSentinel);

  buf = Filled(16);
  // Seven bytes hold one whole word; the remaining three bytes are left alone, not partly filled.
  MIi_CpuClear32(v, buf.data(), 7);
  EXPECT_EQ(Word(&buf[0]), v);
  EXPECT_EQ(buf[4], kSentinel);
  EXPECT_EQ(buf[5], kSentinel);
  EXPECT_EQ(buf[6], kSentinel);
}

TEST(MiMemory, Clear16FillsWholeUnitsOnly) {
  std::vector<u8> buf = Filled(8);
  // Five bytes give two units. 0x7FFF is stored low byte first, so memory reads FF 7F FF 7F.
  MIi_CpuClear16(0x7FFF, buf.data(), 5);
  EXPECT_EQ(buf[0], 0xFF);
  EXPECT_EQ(buf[1], 0x7F);
  EXPECT_EQ(buf[2], 0xFF);
  EXPECT_EQ(buf[3], 0x7F);
  EXPECT_EQ(buf[4], kSentinel);
}

// The fills take fast paths by alignment and value: every start offset and
// length must give the unit-by-unit result.
TEST(MiMemory, FillsMatchUnitByUnitAtEveryAlignment) {
  // The values cover four different bytes, zero, one repeated byte and one repeated halfword, each
  // a possible case for a shortcut.
  for (u32 value : {0x44332211u, 0x00000000u, 0xABABABABu, 0x12341234u}) {
    for (int offset = 0; offset < 4; offset++) {
      for (u32 size = 0; size < 40; size++) {
        // The furthest write ends at 3 + 39 = 42, so the 64 bytes leave room to catch an overrun.
        std::vector<u8> got = Filled(64), want = Filled(64);
        MIi_CpuClear32(value, got.data() + offset, size);
        for (u32 i = 0; i < size / 4; i++) std::memcpy(&want[offset + 4 * i], &value, 4);
        ASSERT_EQ(got, want) << "clear32 " << std::hex << value << " offset " << offset << " size " << size;

        got = Filled(64);
        want = Filled(64);
        u16 half = (u16)value;
        // The full 32-bit value is passed, but only its low half counts: 0x44332211 fills with
        // 0x2211.
        MIi_CpuClear16(value, got.data() + offset, size);
        for (u32 i = 0; i < size / 2; i++) std::memcpy(&want[offset + 2 * i], &half, 2);
        ASSERT_EQ(got, want) << "clear16 " << std::hex << value << " offset " << offset << " size " << size;
      }
    }
  }
}

TEST(MiMemory, Send32WritesEverySourceWordToOneWord) {
  const u32 src[3] = {0x11111111, 0x22222222, 0x33333333};
  std::vector<u8> dst = Filled(8);
  // The destination does not advance, so the third word overwrites the first two and byte 4 is
  // never reached.
  MIi_CpuSend32(src, dst.data(), 12);
  EXPECT_EQ(Word(&dst[0]), 0x33333333u);
  EXPECT_EQ(dst[4], kSentinel);
}

TEST(MiMemory, MoveHandlesOverlap) {
  u8 buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Source comes first, destination second. A plain ascending byte copy would read bytes it had
  // just overwritten and spread the 1 through the buffer.
  MI_CpuMove(buf, buf + 1, 6);
  const u8 want[8] = {1, 1, 2, 3, 4, 5, 6, 8};
  EXPECT_EQ(0, std::memcmp(buf, want, 8));
}

TEST(MiMemory, FixedCopiesAndByteOrder) {
  // The destination is larger than the biggest copy, so dst[128] can still serve as the guard.
  u8 src[128], dst[130];
  for (int i = 0; i < 128; i++) src[i] = (u8)i;
  struct {
    void (*copy)(const void *, void *);
    int size;
  } copies[] = {{MI_Copy16B, 16}, {MI_Copy32B, 32}, {MI_Copy36B, 36}, {MI_Copy48B, 48}, {MI_Copy64B, 64},
                {MI_Copy128B, 128}};
  for (auto &c : copies) {
    std::memset(dst, kSentinel, sizeof dst);
    c.copy(src, dst);
    EXPECT_EQ(0, std::memcmp(src, dst, c.size)) << c.size;
    EXPECT_EQ(dst[c.size], kSentinel) << c.size;
  }
  std::memset(dst, kSentinel, sizeof dst);
  MI_Zero36B(dst);
  EXPECT_EQ(dst[35], 0);
  EXPECT_EQ(dst[36], kSentinel);

  u8 le[3] = {};
  // Starts at an odd index, so the 16-bit store and load must not depend on the array's alignment.
  MI_StoreLE16(le + 1, 0xBEEF);
  EXPECT_EQ(le[1], 0xEF);
  EXPECT_EQ(le[2], 0xBE);
  EXPECT_EQ(MI_LoadLE16(le + 1), 0xBEEF);
  MI_StoreLE8(le, 0x5A);
  EXPECT_EQ(MI_ReadByte(le), 0x5A);
}

TEST(MiMemory, InlineFormsKeepTheirArgumentOrder) {
  std::vector<u8> buf = Filled(8);
  // Here the destination precedes the value, while MIi_CpuClear16 takes the value first. Swapping
  // them is the mistake this test looks for.
  MI_CpuFill16(buf.data(), 0x1234, 4);
  EXPECT_EQ(MI_LoadLE16(&buf[2]), 0x1234);
  MI_CpuFill32(buf.data(), 0x01020304, 8);
  EXPECT_EQ(Word(&buf[4]), 0x01020304u);
  MI_CpuClear16(buf.data(), 2);
  EXPECT_EQ(MI_LoadLE16(&buf[0]), 0);
  MI_CpuClear32(buf.data(), 8);
  MI_CpuClear8(buf.data(), 8);
  EXPECT_EQ(buf, std::vector<u8>(8, 0));
  const u8 src[4] = {9, 8, 7, 6};
  MI_CpuCopy16(src, buf.data(), 2);
  MI_CpuCopy32(src, buf.data() + 4, 4);
  // Fills the gap between the two earlier copies: bytes 0-1, then 4-7, then 2-3, which gives 9 8 9
  // 8 9 8 7 6.
  MI_CpuCopyFast(src, buf.data() + 2, 2);
  const u8 want[8] = {9, 8, 9, 8, 9, 8, 7, 6};
  EXPECT_EQ(0, std::memcmp(buf.data(), want, 8));
}

// The guard names the operation, reports from the size limit up and still
// carries the request out in full.
TEST(MiMemory, OversizedRequestsAreReportedAndDone) {
  std::vector<u8> src(MI_CPU_SIZE_LIMIT, 0x5A), dst(MI_CPU_SIZE_LIMIT, 0);
  CaptureStdout();
  // One byte below the limit must stay silent, which fixes the limit itself as the first reported
  // size.
  MI_CpuCopy8(src.data(), dst.data(), MI_CPU_SIZE_LIMIT - 1);
  EXPECT_EQ(CapturedStdout(), "");
  // The copy above left the expected bytes behind, so without this reset the next one could do
  // nothing and still pass.
  dst.assign(dst.size(), 0);
  CaptureStdout();
  MI_CpuCopy8(src.data(), dst.data(), MI_CPU_SIZE_LIMIT);
  std::string out = CapturedStdout();
  EXPECT_EQ(out.rfind("[SIM ASSERTION FAILED] mi_memory:", 0), 0u) << out;
  EXPECT_NE(out.find("Attempt to call MI_CpuCopy8 with a size of 8126464 bytes, which is larger than the VQH"),
            std::string::npos)
      << out;
  EXPECT_EQ(dst, src);

  // Each name must match the one in the report. Source and fill values all produce 0x5A bytes, so
  // one check fits every operation.
  struct {
    const char *name;
    void (*run)(u8 *, u8 *);
  } ops[] = {
      {"MIi_CpuCopy16", [](u8 *s, u8 *d) { MIi_CpuCopy16(s, d, MI_CPU_SIZE_LIMIT); }},
      {"MIi_CpuCopy32", [](u8 *s, u8 *d) { MIi_CpuCopy32(s, d, MI_CPU_SIZE_LIMIT); }},
      {"MIi_CpuCopyFast", [](u8 *s, u8 *d) { MIi_CpuCopyFast(s, d, MI_CPU_SIZE_LIMIT); }},
      {"MI_CpuFill8", [](u8 *, u8 *d) { MI_CpuFill8(d, 0x5A, MI_CPU_SIZE_LIMIT); }},
      {"MIi_CpuClear16", [](u8 *, u8 *d) { MIi_CpuClear16(0x5A5A, d, MI_CPU_SIZE_LIMIT); }},
      {"MIi_CpuClear32", [](u8 *, u8 *d) { MIi_CpuClear32(0x5A5A5A5A, d, MI_CPU_SIZE_LIMIT); }},
      {"MIi_CpuSend32", [](u8 *s, u8 *d) { MIi_CpuSend32(s, d, MI_CPU_SIZE_LIMIT); }},
  };
  for (auto &op : ops) {
    dst.assign(dst.size(), 0);
    CaptureStdout();
    op.run(src.data(), dst.data());
    out = CapturedStdout();
    EXPECT_NE(out.find(std::string("Attempt to call ") + op.name + " with a size of 8126464"), std::string::npos)
        << out;
    EXPECT_EQ(dst[0], 0x5A) << op.name;
    // The send writes a single word, so its last destination byte remains 0.
    if (std::string(op.name) != "MIi_CpuSend32") {
      EXPECT_EQ(dst[MI_CPU_SIZE_LIMIT - 1], 0x5A) << op.name;
    }
  }
  // The unguarded forms stay silent.
  CaptureStdout();
  MI_CpuMove(src.data(), dst.data(), MI_CPU_SIZE_LIMIT);
  MI_CpuFill(dst.data(), 1, MI_CPU_SIZE_LIMIT);
  MI_CpuFillFast(dst.data(), 1, MI_CPU_SIZE_LIMIT);
  EXPECT_EQ(CapturedStdout(), "");
}

}  // namespace
