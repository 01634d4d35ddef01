// The per-frame trace: one line per frame wait, kept across a reset of the
// machine memory. The trace decides once per process whether it writes: no
// other case of the program calls the hook.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e_test.h"
#include "host/options.h"
#include "os/os_tick.h"
#include "e/math_util.h"
#include "e/port.h"
#include "e/system.h"

using namespace QZ_NS;
using etest::ETest;

namespace e_trace_test {

std::vector<std::string> Lines(const std::string &path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string Expected(u32 frame, u32 sinceWait, u32 lc, u32 held) {
  char line[80];
  std::snprintf(line, sizeof line, "%u %u %u %08x %08x", OS_GetVBlankCount(), frame, sinceWait, lc, held);
  return line;
}

using Trace = ETest;

TEST_F(Trace, OneLinePerWaitKeptAcrossAReset) {
  const std::string path = std::filesystem::absolute("kuv.txt").string();
  QzOptionSet("QZPORT_KUVTRACE", path.c_str());
  std::vector<std::string> want;
  gSystem.frameCounter = 5;
  gSystem.held = 0x30C;
  SetLCRNGSeed(0x1234);
  VazFrameHook();
  want.push_back(Expected(5, 0, 0x1234, 0x30C));
  gSystem.vBlanksSinceWait = 1;
  VazFrameHook();
  want.push_back(Expected(5, 1, 0x1234, 0x30C));
  EXPECT_EQ(Lines(path), want);
  // The machine memory as at start, as after a reset: the file is not
  // opened again, the earlier lines stay.
  MachineMemoryTest::SetUp();
  VazFrameHook();
  want.push_back(Expected(0, 0, 0, 0));
  EXPECT_EQ(Lines(path), want);
  QzOptionSet("QZPORT_KUVTRACE", nullptr);
}

} // namespace e_trace_test
