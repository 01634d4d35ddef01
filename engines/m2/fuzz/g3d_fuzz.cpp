// Fuzz entry of the 3D resource reader: the input is an archive member,
// read as a 3D file, and when it passes its checks uploaded, bound into
// models and animations and freed again; nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m2_fuzz.h"
#include "romfix/romfix.h"
#include "m2/arc.h"
#include "m2/g3d_object.h"
#include "m2/g3d_sys.h"

using namespace QZ_NS;

namespace {

void Use(QJL_G3DRes *r) {
  if (!r) return;
  QJL_G3DResUploadTexData(r);
  for (u32 i = 0; i < 3; i++) {
    QJL_G3DMdl *m = QJL_G3DMdlCreate(r, i, r);
    if (!m) continue;
    QJL_G3DAnm *a = QJL_G3DAnmCreate(m, r, 0);
    QJL_G3DActor *actor = QJL_G3DActorCreate(m, &a, 1);
    QJL_G3DActorBindAnm(actor, 0);
    QJL_G3DActorStepAnmFrameLoop(actor, 0, 4096);
    QJL_G3DActorUnbindAnm(actor, 0);
    QJL_G3DActorFree(actor);
    QJL_G3DAnmFree(a);
    QJL_G3DMdlFree(m);
  }
  QJL_G3DResFreeTexData(r);
  QJL_G3DResFree(r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m2fuzz::LoadInput(data, size)) std::abort();
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
  const u16 before = QJL_HeapGetAllocationCount(0);
  Use(QJL_G3DSysReadArcSysResource(0, 0));
  if (QJL_HeapGetAllocationCount(0) != before) {
    std::fprintf(stderr, "g3d_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  QJL_G3DSysFree();
  return 0;
}
