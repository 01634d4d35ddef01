// Map props: the area's bundle of building models with one shared animated
// instance a resource, the holders of every placement in the chunks, and
// handles that lend one prop an instance of its own.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "fx/fx_vec.h"
#include "m2/field_chunk.h"
#include "m2/heap.h"

namespace QZ_NS {

struct AreaData;
struct FieldG3DMapper;
struct FieldPropSystem;
struct FieldChunkPropHolder;

enum : u32 {
  FIELD_PROP_RECORD_SIZE = 16,
  FIELD_PROP_HOLDERS = 288,
  FIELD_PROP_HANDLES = 7,
  FIELD_PROP_RES_IDS = 512,
};

FieldPropSystem *FieldPropSystem_Create(HeapID heap, FieldG3DMapper *mapper, u32 season);
void FieldPropSystem_Free(FieldPropSystem *system);
void FieldPropSystem_LoadArea(FieldPropSystem *system, u32 zone, const AreaData *area, const void *colorPostEffect);
void FieldPropSystem_Update(FieldPropSystem *system);
void FieldPropSystem_DrawAllHandles(FieldPropSystem *system);
FieldPropResBank *FieldPropSystem_GetResBank(FieldPropSystem *system);
// The prop list's records (16 bytes each) placed in the chunk; the number
// of instances made.
u32 FieldPropSystem_InstantiateProps(FieldPropSystem *system, FieldChunk *chunk, const u8 *records, u32 count);
void FieldPropSystem_UnlinkChunk(FieldPropSystem *system, FieldChunk *chunk);

} // namespace QZ_NS
