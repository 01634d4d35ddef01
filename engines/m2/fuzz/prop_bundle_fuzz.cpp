// Fuzz entry of the area prop bundles: the input is a bundle, loaded for an
// exterior area, its props placed in a chunk from a fixed list, animated,
// lent out as a handle and freed again; nothing may stay allocated.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "m2_fuzz.h"
#include "romfix/romfix.h"
#include "m2/area_data.h"
#include "m2/field_prop.h"
#include "m2/g3d_sys.h"

using namespace QZ_NS;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 0x40000) return 0;
  if (!m2fuzz::LoadInput(data, size)) std::abort();
  // The bundle archives hold the input; the texture archives nothing.
  static const char *paths[227];
  static bool made = false;
  if (!made) {
    made = romfix::WriteFile("empty.varc", romfix::Varc({}));
    for (u32 i = 0; i < 227; i++) paths[i] = i == 174 || i == 175 ? "empty.varc" : m2fuzz::ScratchArchive();
  }
  QJL_ArcSysInit(paths, 227);
  QJL_G3DSysCreate(0, 1, 0, 1, 0, 0, nullptr);
  const u16 before = QJL_HeapGetAllocationCount(0);
  FieldPropSystem *s = FieldPropSystem_Create(0, nullptr, 0);
  AreaData area = {};
  area.exterior = 1;
  FieldPropSystem_LoadArea(s, 0, &area, nullptr);
  const FieldChunkParams p = {64, nullptr, nullptr, 0, FIELD_CHUNK_PROP_CAPACITY};
  FieldChunk *chunk = FieldChunk_Create(&p, 0);
  // Records of ids 0-39 (the last byte), some of which may have doors.
  u8 records[40 * FIELD_PROP_RECORD_SIZE] = {};
  for (u32 i = 0; i < 40; i++) records[i * FIELD_PROP_RECORD_SIZE + 15] = (u8)i;
  FieldPropSystem_InstantiateProps(s, chunk, records, 40);
  for (u32 i = 0; i < 3; i++) {
    FieldChunkPropHolder *h = &s->holders[i];
    if (h->chunk) FieldChunkPropHolder_CallAnmCmd(s, h, i, i);
  }
  const VEC_Vec at = {0, 0, 0};
  FieldPropHandle *handle = FieldPropSystem_CreateHandleAtPos(s, 0, &at);
  if (handle) FieldPropHandle_CallAnmCmd(handle, 0, FIELD_PROP_CMD_PLAY_BACKWARD);
  for (int i = 0; i < 3; i++) FieldPropSystem_Update(s);
  FieldPropHandle_Free(handle);
  FieldPropSystem_UnlinkChunk(s, chunk);
  FieldChunk_Free(chunk);
  FieldPropSystem_Free(s);
  if (QJL_HeapGetAllocationCount(0) != before) {
    std::fprintf(stderr, "prop_bundle_fuzz: blocks left in heap 0\n");
    std::abort();
  }
  QJL_G3DSysFree();
  return 0;
}
