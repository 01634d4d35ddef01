// How the field leaves the screen and comes back: the effect chosen for a
// pair of zones, and each effect (fades, wipes, the season banner and the
// frozen picture of a building entry) as an event.
#pragma once
#include "base/qz_types.h"
#include "m2/game_system.h"

namespace QZ_NS {

// Leaving and entering a zone are two separate transitions, each chosen from the types of the
// source and destination zones. The chosen effect number goes to a creator, which returns a game
// event, and that event's callback works through its steps with a step counter and a
// GameTransitionWork. Creators for one fixed effect or direction stand beside the general ones for
// callers that need no lookup.
struct Field;
struct FieldLensFlare;
struct MsgBGPrinter;

enum : u32 {
  // Not the number of effects: those run from 0 to 9, which makes ten, so this must not be used as
  // a bound for an effect number.
  TRANSITION_TYPES = 6,
  TRANSITION_FADE = 0,
  TRANSITION_FADE_WHITE = 1,
  TRANSITION_BUILDING = 2,
  TRANSITION_SEASON = 3,
  TRANSITION_WIPE = 4,
  TRANSITION_WIPE_UP = 5,
  TRANSITION_WIPE_DOWN = 6,
  TRANSITION_WIPE_LEFT = 7,
  TRANSITION_WIPE_RIGHT = 8,
  TRANSITION_WIPE_FACING = 9,
  FADE_KIND_BLACK = 3,
  FADE_KIND_WHITE = 12,
  // A single bit, 2, which is also set in FADE_KIND_BLACK (3 is 2 + 1) but not in FADE_KIND_WHITE
  // (12 is 8 + 4).
  FADE_KIND_SUB = 2,
};
// Needs a signed type; this is why the fade speed is s32 in the work record and in the creators
// while the values around it are u32.
enum : s32 { FADE_SPEED_DEFAULT = -1 };

typedef void (*SeasonBannerCallback)(void *argument);

// One record serves all the effects, so a field may mean nothing to the running one: the seasons
// matter to the banner, the fade kind and speed to the fades.
struct GameTransitionWork {
  GameSystem *system;
  Field *field;
  u32 effect;
  u32 fadeKind;
  s32 fadeSpeed;
  u32 noWait;
  u32 restoreBg;
  u32 blend;
  // Eight bits here, though the creators take the seasons as u32; a number above 255 would lose
  // its upper bits.
  u8 firstSeason;
  u8 lastSeason;
  SeasonBannerCallback callback;
  // Only the pointer is kept, so its target must outlive the event up to the point where the
  // callback is called.
  void *argument;
};

// Source comes before destination in both lookups, for the entrance as well. Both are u32, so
// swapped arguments compile and pick the effect of the opposite trip.
u32 EventGameTransition_LookupExitEffect(u32 srcType, u32 dstType);
u32 EventGameTransition_LookupEntranceEffect(u32 srcType, u32 dstType);
u32 EventGameTransition_GetFadeKind(u32 effect);
// Takes zone numbers, whereas the lookups above take zone types; mixing them up compiles, as both
// are u32.
u32 GetOutTransitionTypeBetweenZones(u32 srcZone, u32 dstZone);
u32 GetInTransitionTypeBetweenZones(u32 srcZone, u32 dstZone);

GameEvent *CallFieldMapEntranceOutTransition(GameSystem *system, Field *field, u32 effect, u32 noWait, s32 fadeSpeed);
GameEvent *CallFieldMapEntranceOutTransitionDefault(GameSystem *system, Field *field, u32 effect, u32 noWait);
// Has season parameters but no fade speed, the other way round from the out transition, so the
// trailing arguments of the two cannot be copied across.
GameEvent *CallFieldMapEntranceInTransition(GameSystem *system, Field *field, u32 effect, u32 noWait, u32 restoreBg,
                                            u32 firstSeason, u32 lastSeason);

GameEvent *EventGameTransition_CreateFadeOutEventForEffect(GameSystem *system, Field *field, u32 effect, u32 noWait,
                                                           s32 fadeSpeed);
GameEvent *EventGameTransition_CreateFadeInEventForEffect(GameSystem *system, Field *field, u32 effect, u32 noWait,
                                                          u32 restoreBg);
GameEvent *EventGameTransition_CreateFadeOutEvent(GameSystem *system, Field *field, u32 effect, u32 noWait);
// The last argument is a speed, while in EventGameTransition_CreateFadeInEventForEffect the same
// place holds the restore flag. A default speed of -1 passed there would read as a set flag.
GameEvent *EventGameTransition_CreateFadeInEventWithBgRestore(GameSystem *system, Field *field, u32 effect, u32 noWait,
                                                              s32 fadeSpeed);
GameEvent *EventGameTransition_CreateFadeOutEventDefault(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateFadeInEventDefault(GameSystem *system, Field *field);
// The wipe creators take no effect number, since the direction is fixed by which function is
// called.
GameEvent *EventGameTransition_CreateWipeOutEvent(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEventUp(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEventDown(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEventLeft(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateWipeOutEventRight(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateWipeInEventUp(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateWipeInEventDown(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateWipeInEventLeft(GameSystem *system, Field *field);
GameEvent *EventGameTransition_CreateWipeInEventRight(GameSystem *system, Field *field);
// Takes no direction either; it has to be found from the field at the time of the call, so turn
// the player first if the wipe should follow a new facing.
GameEvent *EventGameTransition_StartFadeOutByFacing(GameSystem *system, Field *field);
GameEvent *EventGameTransition_StartFadeInByFacing(GameSystem *system, Field *field);
GameEvent *EventGameTransition_SeasonBanner_Create(GameSystem *system, Field *field, u32 firstSeason, u32 lastSeason);
GameEvent *EventGameTransition_CreateSeasonFadeInEventWithCallback(GameSystem *system, Field *field, u32 firstSeason,
                                                                   u32 lastSeason, SeasonBannerCallback callback,
                                                                   void *argument);

// All these callbacks share one signature so that any can be given to an event. The work pointer
// is untyped and must be the record its creator filled.
BOOL EventGameTransition_RunFadeOut(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunFadeIn(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunFadeInWithBgRestore(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunDefaultFadeIn(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunBuildingEntry(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeOut(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeOutUp(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeOutDown(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeOutLeft(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeOutRight(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeInUp(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeInDown(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeInLeft(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunWipeInRight(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_SeasonBanner_Callback(GameEvent *event, int *seq, void *work);
BOOL EventGameTransition_RunSeasonFadeInWithCallback(GameEvent *event, int *seq, void *work);

void setupScreenForEnterBuilding(Field *field);
void FieldG3D_SetLCDConfigKeepBGs(Field *field);
void EventGameTransition_ResetBgAffine(Field *field);

// ---- services of other units these events call
void FieldLensFlare_Cancel(FieldLensFlare *flare);
void FieldLensFlare_GreenlightStart(FieldLensFlare *flare);
// Seasons are u8 here and u32 in the SeasonBanner creator above, so they narrow on the way.
GameEvent *EventSeasonBanner_CreateFieldTransition(GameSystem *system, Field *field, u8 firstSeason, u8 lastSeason);
GameEvent *EventSeasonBanner_CreateFieldTransitionEx(GameSystem *system, Field *field, u8 firstSeason, u8 lastSeason,
                                                     SeasonBannerCallback callback, void *argument);
BOOL MsgBGPrinter_IsSetupDone(MsgBGPrinter *printer);
// The loading is split into numbered steps so that its cost can be spread over frames; ask
// MsgBGPrinter_IsSetupDone before relying on the graphics.
void MsgBGPrinter_LoadWindowGraphicsStep(MsgBGPrinter *printer, u32 step);

} // namespace QZ_NS
