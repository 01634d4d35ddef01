// The stage's audience on the lower screen: sixty members in five rows of
// twelve, their kinds dealt by the program's kind points, each turning
// toward the cheered performer or the watched light, fidgeting while the
// curtain is down.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct StaActingWork;
struct MusicalStageParam;

enum : u32 {
  STA_ACT_AUDIENCE_MEMBERS = 60,
  STA_ACT_AUDIENCE_ROWS = 5,
  STA_ACT_AUDIENCE_COLUMNS = 12,
  STA_ACT_AUDIENCE_KINDS = 4,
  STA_ACT_AUDIENCE_NO_TARGET = 255,
  STA_ACT_AUDIENCE_NO_LIGHT = 255,
  STA_ACT_AUDIENCE_SHEET_ROW = 32,   // cells per row of a kind's tile sheet
  STA_ACT_AUDIENCE_MIRROR = 1024,    // the screen entry's horizontal flip
  STA_ACT_AUDIENCE_LAYER_FRONT = 4,  // lower-screen layers the blocks go on
  STA_ACT_AUDIENCE_LAYER_BACK = 6,
  STA_ACT_AUDIENCE_LAYER_CURTAIN = 5,
};

struct StaActAudienceMember {
  u8 target;  // stage position looked at, STA_ACT_AUDIENCE_NO_TARGET for none
  u8 timer;   // frames until the next turn
  u8 kind;
  u8 column;  // 2-13
  u8 row;     // 0-4
};

struct StaActAudienceSys {
  u16 heapId;
  StaActingWork *acting;
  u32 cheer[4];
  u8 watchedLight;
  u32 targetsChanged;
  StaActAudienceMember members[STA_ACT_AUDIENCE_MEMBERS];
};

StaActAudienceSys *StaActAudience_InitSystem(HeapID heap, StaActingWork *acting, MusicalStageParam *param);
void StaActAudience_TermSystem(StaActAudienceSys *sys);
void StaActAudience_UpdateSystem(StaActAudienceSys *sys);
void StaActAudience_SetCheerVosk(StaActAudienceSys *sys, u8 pos, u32 flag);
void StaActAudience_SetLookLight(StaActAudienceSys *sys, u8 light);
void StaActAudience_SetScrollOffset(StaActAudienceSys *sys, u16 offset);

} // namespace QZ_NS
