// The festival gimmick: the field's one entry to the mission kinds that
// change the field (flags, the hidden area, sparkles, people), forwarding
// the field's hooks to the current mission's kind.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct EventData;
struct EventWork;
struct FestMissionConfig;
struct Field;
struct FieldActor;
struct FieldEffects;
struct FieldNoGridMapper;
struct FieldPlayer;
struct FldActSys;
struct FldEffTask;
struct GameData;
struct GameEvent;
struct GameSystem;
struct LinkFestival;
struct RailLocation;
struct VoskParty;

enum : u32 {
  // Kinds run from 2 to 5, but the overlay numbers below follow another order (3 has 73, 4 has 71,
  // 5 has 72) and kind 2 has none, so the overlay must be looked up and can't be computed from the
  // kind.
  FES_KIND_FLAGS = 2,
  FES_KIND_HOLLOW = 3,
  FES_KIND_SPARKLES = 4,
  FES_KIND_PEOPLE = 5,
  FES_OVERLAY_HOLLOW = 73,
  FES_OVERLAY_SPARKLES = 71,
  FES_OVERLAY_PEOPLE = 72,
  // With both ends counted this is 940 - 929 + 1 = 12 flags. They lie below EVENTWORK_FLAGS and
  // outside the daily range 2720 to 2819, so they are saved flags that need clearing of their own.
  FES_FLAG_FIRST = 929,
  FES_FLAG_LAST = 940,
  // One past the indexes 0 to 9. Compare a result of RivalSelect_FindEntryIndex with it before
  // using it as an index. It equals FES_QUIZ_SHOWN only by value.
  FES_RIVAL_NOT_FOUND = 10,
  FES_QUIZ_SHOWN = 10,
  FES_QUIZ_CHOICES = 5,
};

// The people mission's creature quiz: the species shown one after the
// other, the one asked for and the five choices offered.
struct FesMissionQuiz {
  // How much of `shown` is in use, at most 10; entries from this index on aren't part of the quiz.
  u8 count;
  u8 answer;
  u8 position;
  u8 pad;
  u16 shown[FES_QUIZ_SHOWN];
  u16 choices[FES_QUIZ_CHOICES];
};

struct FesGimmick {
  GameSystem *system;
  GameData *gameData;
  LinkFestival *festival;
  FestMissionConfig *config;
  // Kept beside the overlay number so that freeing can tell whether there is anything to unload,
  // as the flags kind has no overlay.
  u32 overlayLoaded;
  s32 overlay;
  Field *field;
  FldActSys *actors;
  FieldPlayer *player;
  FieldActor *playerActor;
  EventData *eventData;
  EventWork *eventWork;
  FieldNoGridMapper *rails;
  FieldEffects *effects;
  FldEffTask *sparkle;
  // Raw bytes whose layout depends on the mission's kind. Check the kind before casting: the same
  // bytes read in another kind's layout give nonsense.
  u8 *missionWork;
  u32 heap;  // for the people mission's species
  FesMissionQuiz quiz;
};

FesGimmick *FesGimmick_Create(GameSystem *system, Field *field, HeapID heap);
void FesGimmick_Free(FesGimmick *gimmick);
// Create is given neither the actor system nor the player and the effects. They come through this
// call and the next, so work that needs people or sparkles has to wait for both.
void FesGimmick_BindActorSystem(FesGimmick *gimmick, FldActSys *actors);
void FesGimmick_BindPlayer(FesGimmick *gimmick, FieldEffects *effects, FieldPlayer *player);
void FesGimmick_DeleteSparkles(FesGimmick *gimmick);
void FesGimmick_StartMission(FesGimmick *gimmick);
void FesGimmick_OnZoneEnter(FesGimmick *gimmick);
u32 FesGimmick_EndMission(FesGimmick *gimmick);
BOOL FesGimmick_IsCurrent(FesGimmick *gimmick, u32 kind);
// The field has two ways of giving a place, a grid position and a rail location, so this check has
// a twin below; a change to one normally belongs in both.
GameEvent *FesGimmick_CheckEventGrid(FesGimmick *gimmick, const VEC_Vec *pos);
GameEvent *FesGimmick_CheckEventRail(FesGimmick *gimmick, const RailLocation *loc);
BOOL FesGimmick_IsSparkleOnTile(FesGimmick *gimmick, s32 x, s32 y, s32 z);
void DeleteRotadaActor(FesGimmick *gimmick, u32 zone, u32 actorId);
BOOL FesGimmick_IsOnSale(FesGimmick *gimmick);
u32 FesGimmick_BoostPartyLevels(FesGimmick *gimmick, VoskParty *party);
BOOL hollowFesMissions(FesGimmick *gimmick, u32 entry);

// The festival kinds' own operations, each over the mission work in its
// kind's layout.
void FestSparkle_Show(FesGimmick *gimmick, void *work);
GameEvent *FestSparkle_CheckPickUpGrid(FesGimmick *gimmick, const VEC_Vec *pos);
GameEvent *FestSparkle_CheckPickUpRail(FesGimmick *gimmick, const RailLocation *loc);
// The order here is x, z, height, while FesGimmick_IsSparkleOnTile takes x, y, z. All are s32, so
// a mix-up compiles: x 5, height 2, z 9 is (5, 2, 9) there but (5, 9, 2) here.
BOOL FestSparkle_IsOnTile(FesGimmick *gimmick, s32 x, s32 z, s32 height);
u32 FestSparkle_End(FesGimmick *gimmick, void *work);
void FesMissionGimmick_LoadActorResource(FesGimmick *gimmick, void *work);
void FesMissionGimmick_RemoveBlockedPeople(FesGimmick *gimmick, void *work);
void FesMissionGimmick_RemovePerson(FesGimmick *gimmick, void *work, u32 zone, u32 person);
u32 FesMissionGimmick_End(FesGimmick *gimmick, void *work);
u32 FesMissionGimmick_BoostPartyLevels(FesGimmick *gimmick, VoskParty *party);
void FesMissionGimmick_GetItemExchangeInfo(FesGimmick *gimmick, FieldActor *person, u32 first, u32 second, u16 *item,
                                           u16 *other);
void FesMissionGimmick_GetItemSaleInfo(FesGimmick *gimmick, FieldActor *person, u16 *item, u16 *price);
// The results go out through u16 pointers although the quiz keeps these values as u8, so addresses
// of the quiz's own fields can't be passed; copy through u16 variables.
void FesMissionGimmick_MakeVoskelQuiz(FesGimmick *gimmick, u16 *count, u16 *answer, u16 *position);
// The index must be below 10 here and below 5 for the choices in the next call.
u16 FesMissionGimmick_GetQuizSpecies(FesGimmick *gimmick, u32 index);
u16 FesMissionGimmick_GetQuizChoice(FesGimmick *gimmick, u32 index);
u32 RivalSelect_RemoveHollowActorIfMission(FesGimmick *gimmick);
BOOL RivalSelect_RemoveHollowActor(FesGimmick *gimmick);
u32 RivalSelect_FindEntryIndex(FesGimmick *gimmick, u32 entry);

} // namespace QZ_NS
