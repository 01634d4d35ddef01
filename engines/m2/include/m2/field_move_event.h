// The overworld effects of the field moves: the waterfall, cut and diving
// script commands, the dive-in and dive-out events of the sunken ruins and
// the rail slip-down event.
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_oneshot.h"
#include "fx/fx_vec.h"
#include "m2/zone_data.h"

namespace QZ_NS {

struct Field;
struct FieldActor;
struct FieldEffects;
struct FldEffTask;
struct GameEvent;
struct GameSystem;
struct RailSlipdown;

struct DiveEventWork {
  GameSystem *gameSystem;
  Field *field;
  u32 mode;  // dive-out only: nonzero = spin up and animate the fog
  s32 counter;
};

struct FieldPlayer;
struct GameData;
struct FieldDispControl;

struct SweetScentWork {
  int partySlot;  // 255 = no animation
  GameSystem *gameSystem;
  GameData *gameData;
  Field *field;
  FieldPlayer *player;
};

struct SweetScentFadeWork {
  u8 frame;    // always main background 3
  u8 level;    // 0-8
  u8 step;     // frames per level step minus one
  u8 counter;
  FieldDispControl *dispControl;
};

struct FieldPlaceName;

struct FlyWork {
  GameSystem *gameSystem;
  const VEC_Vec *bind;  // null when the camera was not bound
  u32 zone;
  ZoneSpawnInfo location;
  u32 departKind;
  u32 arriveKind;
};

struct RailSlipdownEventWork {
  RailSlipdown *slipdown;
};

void *PortWaterfall_Create(void *player, u16 direction, u16 value, u16 heap);

GameEvent *EventSweetScent_Create(Field *field, GameSystem *system);
GameEvent *EventSweetScent_CreateFromPartySlot(GameSystem *system, Field *field, u32 slot);
BOOL EventSweetScent_CheckWeatherClear(SweetScentWork *work);
void EventSweetScent_StartFade(GameEvent *event, GameSystem *system, Field *field);
BOOL EventSweetScent_Callback(GameEvent *event, int *seq, void *work);
BOOL EventSweetScent_FadeMain(GameEvent *event, int *seq, void *work);
void EventSweetScent_FadeSetup(SweetScentFadeWork *work);
void EventSweetScent_FadeCleanup(SweetScentFadeWork *work);

GameEvent *EventFly_CreateMapChangeEvent(GameSystem *system, Field *field, u32 zone);
BOOL EventFly_Callback(GameEvent *event, int *seq, void *work);
BOOL EventFly_FadeOutEventMain(GameEvent *event, int *seq, void *work);

GameEvent *EventDiveIn_Create(GameSystem *system, Field *field);
GameEvent *CreateDiveOutEvent(GameSystem *system, Field *field, u32 mode);
BOOL EventDiveIn_Callback(GameEvent *event, int *seq, void *work);
BOOL EventDiveOut_Callback(GameEvent *event, int *seq, void *work);
BOOL EventRailSlipdown_Callback(GameEvent *event, int *seq, void *work);

// ---- services of other units these events call
void *FieldWaterfallTCB_Create(void *player, u16 direction, u16 value, u16 heap);
RailSlipdown *RailSlipdown_Create(GameSystem *system, Field *field, FieldActor *actor, u32 isPlayer);
BOOL RailSlipdown_IsDone(RailSlipdown *slipdown);
void RailSlipdown_Delete(RailSlipdown *slipdown);
void PlaceName_ShowForZone(FieldPlaceName *placeName, u32 zone);

} // namespace QZ_NS
