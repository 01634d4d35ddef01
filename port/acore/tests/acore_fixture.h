// The sound core's test fixture: an instance with the synthetic tables and
// helpers that set channels up through the registers or queue commands.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "romfix/sndfix.h"
#include "tests/acore_synth.h"
#include "src/acore_int.h"

namespace acore_test {

constexpr uint64_t kTick = 174592;
constexpr uint32_t kData = 0x02100000;  // sample data
constexpr uint32_t kShared = 0x0237F000;

struct Cmd {
  uint32_t id, a0 = 0, a1 = 0, a2 = 0, a3 = 0;
};

class CoreTest : public ::testing::Test {
 public:
  acore *a = nullptr;
  void SetUp() override {
    a = acore_create();
    ASSERT_NE(a, nullptr);
    acore_tables t = SyntheticTables();
    acore_set_tables(a, &t);
  }
  void TearDown() override { acore_destroy(a); }

  void Put(uint32_t addr, const romfix::Bytes &b) { romfix::SndPut(acore_mem(a), addr, b); }
  bool Queue(const std::vector<Cmd> &cmds) {
    std::vector<acore_cmd> v(cmds.size());
    for (size_t i = 0; i < cmds.size(); i++) {
      v[i][0] = cmds[i].id;
      v[i][1] = cmds[i].a0;
      v[i][2] = cmds[i].a1;
      v[i][3] = cmds[i].a2;
      v[i][4] = cmds[i].a3;
    }
    return acore_queue_list(a, v.data(), uint32_t(v.size())) == 1;
  }
  // A channel's registers written straight into the image, the start bit last.
  void Channel(int c, uint32_t control, uint32_t source, uint16_t timer, uint16_t loopStart, uint32_t length,
               bool start = true) {
    uint32_t base = 0x400 + 16 * uint32_t(c);
    hw_apply(a, base, control & 0x7FFFFFFF, 4);
    hw_apply(a, base + 4, source, 4);
    hw_apply(a, base + 8, timer, 2);
    hw_apply(a, base + 0xA, loopStart, 2);
    hw_apply(a, base + 0xC, length, 4);
    if (start) hw_apply(a, base + 3, (control >> 24) | 0x80, 1);
  }
  static uint32_t Control(int volume, int pan, int format, int repeat, int divider = 0) {
    return uint32_t(volume) | uint32_t(divider) << 8 | uint32_t(pan) << 16 | uint32_t(repeat) << 27 |
           uint32_t(format) << 29;
  }
  // A looping PCM16 channel over n words of a constant value.
  void ConstPcm16(int c, int16_t value, uint32_t words = 16, uint32_t at = kData, int volume = 127, int pan = 64) {
    romfix::Bytes b(words * 4);
    for (size_t i = 0; i < b.size(); i += 2) {
      b[i] = uint8_t(value);
      b[i + 1] = uint8_t(uint16_t(value) >> 8);
    }
    Put(at, b);
    Channel(c, Control(volume, pan, 1, 1), at, 0xFE00, 0, words);
  }
  std::vector<int16_t> Frames() {
    size_t n;
    const int16_t *p = acore_pcm(a, &n);
    return std::vector<int16_t>(p, p + 2 * n);
  }
  uint32_t Reg(uint32_t off, int size = 4) { return ac_hw_read(a, off, size); }
};

}  // namespace acore_test
