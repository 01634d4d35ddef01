// Archives: a member read by number (open, header, member, close) against
// the same member through an open handle, in the kit's game folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/asset.h"
#include "host/machine.h"
#include "host/qzgame.h"
#include "os/os_arena.h"
#include "testsupport/build_files.h"
#include "testsupport/temp_folder.h"
#include "m1kit.h"
#include "romfix/kitfix.h"
#include "m1/arc.h"
#include "m1/heap.h"
#include "m1/main.h"

namespace arc_bench {

using namespace QZ_NS;

std::string Kit(const char *path) { return BuildFile(M1_KIT, "engine M1's kit (m1_kit)") + path; }

// The kit's tables, its game folder as the working directory, the heaps.
void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  PORT_AssetSetRom("KXAO", Kit("/KXAO.vhx").c_str());
  PORT_SetGame("KXAO");
  if (PORT_AssetsLoad("KXAO") != 1) std::abort();
  const std::string t = NewTempDir("qzm1bench");
  std::filesystem::copy(Kit("/game/KXAO"), t, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(t);
  OS_InitArena();
  PortArena_Init();
  QJL_MemInit(main_HEAP_SETUP_QVT, ROOT_HEAPS, HEAP_ID_COUNT, 0);
  static std::string names[ARC_COUNT];
  static const char *paths[ARC_COUNT];
  for (u32 n = 0; n < ARC_COUNT; n++) paths[n] = (names[n] = romfix::ArchivePath(n)).c_str();
  QJL_ArcSysInit(paths, ARC_COUNT);
}

void MemberByNumber(benchmark::State &state) {
  Prepare();
  u8 buf[100];
  for (auto _ : state) {
    QJL_ArcSysRead(buf, m1kit::kMemberArchive, 2);
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(MemberByNumber);

void MemberThroughAHandle(benchmark::State &state) {
  Prepare();
  QJL_ArcTool *t = QJL_ArcSysCreateFileHandle(m1kit::kMemberArchive, 0);
  u8 buf[100];
  for (auto _ : state) {
    QJL_ArcToolRead(t, 2, buf);
    benchmark::DoNotOptimize(buf);
  }
  QJL_ArcToolFree(t);
}
BENCHMARK(MemberThroughAHandle);

} // namespace arc_bench
