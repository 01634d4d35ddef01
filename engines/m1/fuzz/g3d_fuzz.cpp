// Fuzz entry of the 3D resource reader: the input is the only member of an
// archive, read as a 3D file and, when it passes its checks, uploaded,
// bound into models, animations and actors, drawn with and without the box
// test, used as a billboard material and freed again; nothing may stay
// allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gx/gx_vram.h"

#include "m1_fuzz.h"
#include "m1/billboard_scene.h"
#include "m1/g3d_sys.h"

using namespace QZ_NS;

namespace {

void Use(QJL_G3DRes *r) {
  if (!r) return;
  QJL_G3DResUploadTexData(r);
  QJL_G3DObjStatus pose{};
  pose.scale = {4096, 4096, 4096};
  MTX_Identity33(&pose.rotate);
  for (u32 i = 0; i < 3; i++) {
    QJL_G3DMdl *m = QJL_G3DMdlCreate(r, i, r);
    if (!m) continue;
    QJL_G3DAnm *a = QJL_G3DAnmCreate(m, r, 0);
    QJL_G3DActor *actor = QJL_G3DActorCreate(m, &a, 1);
    QJL_G3DActorBindAnm(actor, 0);
    QJL_G3DActorStepAnmFrameLoop(actor, 0, 4096);
    QJL_G3DSysDrawObjBBoxCull(actor, &pose);
    QJL_G3DSysDrawObj(actor, &pose);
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
  m1fuzz::Heaps();
  static const char *paths[1] = {m1fuzz::ScratchArchive()};
  if (!romfix::WriteFile(paths[0], romfix::Varc({romfix::Bytes(data, data + size)}))) return 0;
  QJL_ArcSysInit(paths, 1);
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  const bool done = m1fuzz::UntilStopped([] {
    QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
    Use(QJL_G3DSysReadArcSysResource(0, 0));
    // A billboard material over the file, drawn as one quad.
    BlActSceneSetup setup{};
    setup.materialMax = 1;
    setup.actorMax = 1;
    setup.scale = {4096, 4096, 4096};
    BlActScene *scene = BlActScene_Create(&setup, 0);
    QJL_G3DRes *r = QJL_G3DSysReadArcSysResource(0, 0);
    if (r && BlActScene_AddMaterialNewTex(scene, r, 0, 0x22, 16, 16) == 0 && scene->materials[0].resource != r)
      QJL_G3DResFree(r);
    const VEC_Vec at = {0, 0, 0};
    const u16 a = BlActScene_AddNewActor(scene, 0, 4096, 4096, &at, 31, 0, 0);
    const u32 one = 1;
    BlActScene_SetActorHidden(scene, a, &one);
    QJL_G3DCamera camera{};
    camera.lookAt = {{0, 0, 0x40000}, {0, 4096, 0}, {0, 0, 0}};
    BlActScene_Draw(scene, &camera, nullptr);
    BlActScene_Delete(scene);
    QJL_G3DSysFree();
  });
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "g3d_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
