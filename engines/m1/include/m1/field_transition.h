// The field's ways out and in: the zone pair's transition from the two
// ROM tables, and the fade, wipe, capture and banner events that show it.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"

namespace QZ_NS {

struct Field;

// The ways run from 0 to 9 without a gap. The zone tables yield these numbers and
// GameTransitionWork holds one in type, so renumbering a way changes the transition of the zone
// pairs whose entry has that number.
enum : u32 {
  TRANSITION_GROUPS = 6,
  // Transition types.
  WAY_FADE = 0,
  WAY_FADE_WHITE = 1,
  WAY_BUILDING = 2,
  WAY_SEASON = 3,
  WAY_WIPE = 4,
  WAY_WIPE_UP = 5,
  WAY_WIPE_DOWN = 6,
  WAY_WIPE_LEFT = 7,
  WAY_WIPE_RIGHT = 8,
  WAY_WIPE_FACING = 9,
};

// The call carries nothing but user, so a listener reaches its state through that pointer, and the
// state must live until the banner has made the call. EventQuicksandArrive_OnScoreboardEnd has
// this shape and takes a work pointer.
typedef void (*SeasonBannerCallback)(void *user);

struct GameTransitionWork {
  GSYS *gsys;
  Field *field;
  u32 type;
  u32 fadeKind;
  s32 fadeSpeed;
  u32 skipWait;
  u32 restore;
  u32 blend;
  u32 pattern;  // the wipes'
  u8 previousSeason, newSeason;
  // Among the creators below, only EventGameTransition_CreateSeasonFadeInEventWithCallback takes
  // this pair.
  SeasonBannerCallback callback;
  void *user;
};

// One writable buffer for the whole program: a name of up to 31 characters fits with its
// terminator, and writing the next name replaces the last.
extern char field_transition_sFileName[32];

// Takes zone groups, not zone ids: with 6 groups, both arguments must lie in 0 to 5.
u32 EventGameTransition_LookupExitEffect(u32 fromGroup, u32 toGroup);
u32 EventGameTransition_LookupEntranceEffect(u32 fromGroup, u32 toGroup);
u32 GetOutTransitionTypeBetweenZones(u16 from, u16 to);
// The order stays from, to for the arrival too: going from zone A to zone B asks for (A, B) here,
// the same pair as for the way out.
u32 GetInTransitionTypeBetweenZones(u16 from, u16 to);
u32 EventGameTransition_GetFadeKind(u32 type);

GameEvent *EventGameTransition_CreateFadeOutEventForEffect(GSYS *gsys, Field *field, u32 type, u32 skipWait);
GameEvent *EventGameTransition_CreateFadeInEventForEffect(GSYS *gsys, Field *field, u32 type, u32 skipWait,
                                                          u32 restore);
GameEvent *EventGameTransition_CreateFadeOutEvent(GSYS *gsys, Field *field, u32 type, u32 skipWait);
GameEvent *EventGameTransition_CreateFadeInEventWithBgRestore(GSYS *gsys, Field *field, u32 type, u32 skipWait,
                                                              s32 speed);
GameEvent *EventGameTransition_CreateFadeOutEventDefault(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateFadeInEventDefault(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEvent(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEventUp(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEventDown(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEventLeft(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEventRight(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeInEventUp(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeInEventDown(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeInEventLeft(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_CreateWipeInEventRight(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_StartFadeOutByFacing(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_StartFadeInByFacing(GSYS *gsys, Field *field);
GameEvent *EventGameTransition_SeasonBanner_Create(GSYS *gsys, Field *field, u8 previousSeason, u8 newSeason);
GameEvent *EventGameTransition_CreateSeasonFadeInEventWithCallback(GSYS *gsys, Field *field, u8 previousSeason,
                                                                   u8 newSeason, SeasonBannerCallback callback,
                                                                   void *user);

void FieldG3D_SetLCDConfigKeepBGs(Field *field);
void EventGameTransition_ResetBgAffine(Field *field);
void setupScreenForEnterBuilding(Field *field);

// Building entry (the field events' side).
void setBuildingEnterVBlankCallback(void);
void resetBuildingEnterVBlankCallback(void);
// The field's message printer.
BOOL MsgBGPrinter_IsSetupDone(void *printer);
// Field keeps its printer as an untyped pointer that is none until the printer is built, so check
// it before passing it on.
void MsgBGPrinter_LoadWindowGraphicsStep(void *printer, u32 step);

}  // namespace QZ_NS
