// Fuzz entry of the 3D curve reader: the input is a curve member, placed in
// an archive of a scratch game folder, loaded whole, streamed, into a
// caller's buffer and whole into one, and played through.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "m2_fuzz.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/g3d_curve.h"
#include "testsupport/temp_folder.h"

using namespace QZ_NS;

namespace {

const char *const kPaths[] = {"a/0/0/0"};

void Play(QJL_G3DCurve *c) {
  if (!c) return;
  VEC_Vec v;
  for (int i = 0; i < 64; i++) {
    QJL_G3DCurveGetNowTranslation(c, &v);
    QJL_G3DCurveGetNowRotation(c, &v);
    QJL_G3DCurveGetNowScaleLoop(c, &v, (u32)i * 7);
    if (QJL_G3DCurveFrameStepLoop(c, 4096 + 1024)) break;
  }
  QJL_G3DCurveFrameSet(c, -5 << 12);
  QJL_G3DCurveFrameStep(c, 0x7FFFFFF);
  QJL_G3DCurveFree(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The scratch folder is the working directory only while an input runs.
  static std::filesystem::path folder;
  if (folder.empty()) {
    folder = NewScratchDir("qzcurvefuzz");
    std::filesystem::create_directories(folder / "a/0/0");
  }
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  m2fuzz::Heaps();
  if (!romfix::WriteFile("a/0/0/0", romfix::Varc({romfix::Bytes(data, data + size)}))) std::abort();
  QJL_ArcSysInit(kPaths, 1);
  Play(QJL_G3DCurveLoadFileAll(0, 0, 0));
  Play(QJL_G3DCurveLoadFileStream(0, 0, 0, 4));
  std::vector<VEC_Vec> buf(12);
  Play(QJL_G3DCurveCreateToLoadBuffer(0, 0, 0, 4, buf.data(), (u32)(buf.size() * sizeof(VEC_Vec))));
  // Whole into a fixed buffer, as the ride curves load.
  std::vector<u8> whole(8640);
  Play(QJL_G3DCurveCreateToLoadBufferEntire(0, 0, 0, whole.data(), (u32)whole.size()));
  if (QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "curve_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  std::filesystem::current_path(back);
  return 0;
}
