// Hidden items lying on the map and the common field events the menus start
// by number (bicycle, forest warp, escape rope, sweet scent, fishing,
// dowsing machine).
#pragma once

#include "base/qz_types.h"

#include "fx/fx_vec.h"
#include "m1/field_fishing.h"
#include "m1/intrude_access.h"

namespace QZ_NS {

struct EventWork;
struct GameCommSys;
struct Field;
struct GameEvent;
struct GSYS;

enum : u32 {
  HIDDEN_ITEM_COUNT = 177,
  HIDDEN_ITEM_SCRID_FIRST = 8000,
  HIDDEN_ITEM_SCRID_LAST = 8799,
  HIDDEN_ITEM_FLAG_BASE = 900,
  FIELD_COMMON_EVENT_COUNT = 6,
  FOREST_HUB_ZONE = 279,
};

// One row of the hidden item table (10 bytes, from the ROM image).
struct HiddenItem {
  u16 flagOffset;  // the found flag is event flag 900 + this
  u8 searchFlag;   // the dowsing machine looks for it outside its zone too
  u8 respawnFlag;  // nonzero: it may lie there again after a day
  u16 zone;
  u16 x, z;
};
static_assert(sizeof(HiddenItem) == 10, "a hidden item entry");

typedef GameEvent *(*FieldCommonEventFunc)(Field *field, GSYS *gsys);

u16 GetHiddenItemNoBySCRID(u32 script);
const HiddenItem *GetHiddenItems(u32 *count);
GameEvent *CallFieldCommonEventFunc(u32 index, GSYS *gsys, Field *field);
GameEvent *EventFieldToggleCycling_Create(Field *field, GSYS *gsys);
GameEvent *EventFieldToggleDowsing_Create(Field *field, GSYS *gsys);
GameEvent *EventTessariWarpIn_CreateDefault(Field *field, GSYS *gsys);
// Neighbours.
GameEvent *EventTessariWarpIn_Create(GSYS *gsys, u16 zone, const VEC_Vec *pos, u32 value);

}  // namespace QZ_NS
