// Helpers for the 3D road and capture tests: a small ".vcs" reader of its
// own, the frame's recorded commands and the V-blank count.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gx/g3.h"
#include "hw/sim_hw.h"
#include "hw/vcap.h"
#include "testsupport/machine_fixture.h"

namespace vcaptest {

// A case of the 3D road or the capture as the program starts it: the machine
// memory put back (the geometry registers, the handler's last vertex) and
// the capture's streams forgotten, its switches read again.
class RoadCase : public MachineMemoryTest {
 protected:
  void SetUp() override {
    MachineMemoryTest::SetUp();
    SIM_VCapForgetForTest();
  }
};

inline void SetVBlank(u32 v) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_VBLANK_COUNT, v); }

// Skips a case meant for one CTest entry's environment.
#define VCAP_NEEDS_ENV(name, value)                                                   \
  do {                                                                                \
    const char *v_ = std::getenv(name);                                               \
    if (!v_ || std::string(v_) != (value)) GTEST_SKIP() << "needs " name "=" << value; \
  } while (0)

struct Cmd {
  u32 c, origin;
  std::vector<u32> p;
  bool operator==(const Cmd &o) const { return c == o.c && origin == o.origin && p == o.p; }
};

// Splits 3D words into commands; a header never takes more words than remain.
inline std::vector<Cmd> Split(const u32 *w, size_t n) {
  std::vector<Cmd> out;
  for (size_t i = 0; i < n;) {
    const u32 h = w[i++];
    size_t k = (h >> 8) & 0xFF;
    if (k > n - i) k = n - i;
    out.push_back({h & 0xFF, (h >> 16) & 0xFF, std::vector<u32>(w + i, w + i + k)});
    i += k;
  }
  return out;
}

struct Gathered {
  std::vector<u8> io9 = std::vector<u8>(VCAP_IO9_SIZE), io9b = std::vector<u8>(VCAP_IO9B_SIZE),
                  vram = std::vector<u8>(VCAP_VRAM_SIZE), pltt = std::vector<u8>(VCAP_PLTT_SIZE),
                  oam = std::vector<u8>(VCAP_OAM_SIZE);
  std::vector<u32> words;
};

inline Gathered Gather() {
  Gathered g;
  u32 *buf = nullptr, cap = 0;
  const u32 n = SIM_VCapGather(g.io9.data(), g.io9b.data(), g.vram.data(), g.pltt.data(), g.oam.data(), &buf, &cap);
  g.words.assign(buf, buf + n);
  std::free(buf);
  return g;
}

// The commands recorded between the two last swaps, without the prologue.
inline std::vector<Cmd> DoneCommands() {
  std::vector<Cmd> out;
  const Gathered g = Gather();
  for (const Cmd &c : Split(g.words.data(), g.words.size()))
    if (c.origin != 0x01) out.push_back(c);
  return out;
}

// What f records: a swap before and after closes it into one stream; the
// closing swap is left out.
template <class F> std::vector<Cmd> RecordedBy(F f) {
  G3_SwapBuffers(0, 0);
  f();
  G3_SwapBuffers(0, 0);
  std::vector<Cmd> cmds = DoneCommands();
  if (!cmds.empty() && cmds.back().c == 0x50) cmds.pop_back();
  return cmds;
}

// Sends a display list as the DMA family does: a malloc'd copy in type 46.
inline void SendList(const void *words, u32 length) {
  draw_msg m{};
  m.type = 46;
  void *copy = std::malloc(length ? length : 1);
  if (length) std::memcpy(copy, words, length);  // an empty list may come with no words
  std::memcpy(m.params, &copy, sizeof copy);
  m.listLength = length;
  SIM_HandleG3Command(&m);
}

struct VcsChunk {
  std::string tag;
  std::vector<u8> data;
};

// An independent reader: magic, version, chunks in file order. Fails on a
// chunk that runs past the end, a chunk not on a 4-byte boundary or padding
// that is not zero.
inline bool ReadVcs(const std::string &path, std::vector<VcsChunk> *chunks, std::string *why) {
  FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) return *why = "cannot open " + path, false;
  std::vector<u8> b;
  u8 tmp[65536];
  size_t n;
  while ((n = std::fread(tmp, 1, sizeof tmp, f)) > 0) b.insert(b.end(), tmp, tmp + n);
  std::fclose(f);
  if (b.size() < 8 || std::memcmp(b.data(), "VCST", 4)) return *why = "no magic", false;
  u32 version;
  std::memcpy(&version, b.data() + 4, 4);
  if (version != 1) return *why = "version", false;
  size_t at = 8;
  while (at < b.size()) {
    if (at % 4) return *why = "chunk off a 4-byte boundary", false;
    if (b.size() - at < 8) return *why = "truncated header", false;
    VcsChunk c;
    c.tag.assign((const char *)b.data() + at, 4);
    u32 len;
    std::memcpy(&len, b.data() + at + 4, 4);
    at += 8;
    if (b.size() - at < len) return *why = "truncated chunk", false;
    c.data.assign(b.begin() + at, b.begin() + at + len);
    at += len;
    const size_t pad = len % 4 ? 4 - len % 4 : 0;
    for (size_t i = 0; i < pad; i++)
      if (at + i >= b.size() || b[at + i]) return *why = "bad padding after " + c.tag, false;
    at += pad;
    chunks->push_back(std::move(c));
  }
  return true;
}

inline std::string InfoValue(const std::string &info, const std::string &key) {
  const std::string k = key + "=";
  for (size_t at = 0; at < info.size();) {
    size_t end = info.find('\n', at);
    if (end == std::string::npos) end = info.size();
    if (info.compare(at, k.size(), k) == 0) return info.substr(at + k.size(), end - at - k.size());
    at = end + 1;
  }
  return "<missing>";
}

}  // namespace vcaptest
