// Fuzz entry of the prop bundles: the input is the only member of the
// bundle archive, loaded as an area's props; a chunk then places props of
// every id (doors and all), the instances take every command and run,
// placed props are lifted, hidden, re-skinned and searched, and nothing
// may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m1_fuzz.h"
#include "gx/gx_vram.h"
#include "m1/field_chunk.h"
#include "m1/field_prop.h"
#include "m1/g3d_sys.h"

using namespace QZ_NS;

namespace {

void Run() {
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
  FieldPropSystem *s = FieldPropSystem_Create(0, nullptr, 0);
  FieldPropSystem_LoadResBundle(s, 0, 0);
  FieldPropSystem_BuildResIDLUT(s, 20);
  FieldPropSystem_InitResources(s);
  FieldPropSystem_InstantiateResources(s, &s->bank);
  const FieldChunkParams p = {0x1000, 0, FIELD_CHUNK_VTABLES, nullptr, 0, FIELD_CHUNK_PROP_SLOTS};
  FieldChunk *chunk = FieldChunk_Create(&p, 0);
  for (u32 first = 0; first < 420; first += 16) {
    u8 placements[16 * FIELD_PROP_PLACEMENT_SIZE] = {};
    for (u32 i = 0; i < 16; i++) {
      placements[16 * i + 14] = (u8)((first + i) >> 8);
      placements[16 * i + 15] = (u8)(first + i);
    }
    FieldPropSystem_InstantiateProps(s, chunk, placements, 16);
    for (FieldChunkPropHolder &h : s->holders) {
      if (!h.chunk) continue;
      for (u32 cmd = 0; cmd < 6; cmd++) FieldChunkPropHolder_CallAnmCmd(s, &h, cmd, cmd);
      FX_fx32 frame;
      FieldChunkPropHolder_GetAnmFrame(s, &h, 1, &frame);
    }
    for (int f = 0; f < 12; f++) FieldPropSystem_Update(s);
    const VEC_Vec at = {0, 0, 0};
    FieldPropHandle *lifted = FieldPropSystem_CreateHandleAtPos(s, 0, &at);
    FieldPropHandle_CallAnmCmd(lifted, 1, 1);
    FieldChunkPropHolder_SetVisible(&s->holders[1], FALSE);
    FieldChunkPropHolder_ChangeResID(s, &s->holders[1], first);
    FieldPropHandle *again = FieldPropSystem_CreateHandleFromExisting(s, &s->holders[1]);
    for (int f = 0; f < 12 && !FieldPropHandle_IsAnmFinished(lifted); f++) FieldPropSystem_Update(s);
    u16 sound;
    FieldPropHandle_GetAnimSoundID(lifted, &sound);
    FieldPropSystem_DrawAllHandles(s);
    FieldPropHandle_Free(lifted);
    // Every other one is left to the system to free.
    if (first % 32 || !FieldPropSystem_GetHandleID(s, again)) FieldPropHandle_Free(again);
    FieldPropSystem_UnlinkChunk(s, chunk);
  }
  FieldChunk_Free(chunk);
  FieldPropSystem_Free(s);
  QJL_G3DSysFree();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!m1fuzz::InputAsOnlyMember(data, size, 0x20000)) return 0;
  GX_SetBankForTex(GX_VRAM_A);
  GX_SetBankForTexPltt(GX_VRAM_F);
  const bool done = m1fuzz::UntilStopped(Run);
  if (done && QJL_HeapGetAllocationCount(0) != 0) {
    std::fprintf(stderr, "props_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  return 0;
}
