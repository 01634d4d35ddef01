// The creature centre's medal desk: which medals the player has earned since
// the last visit (play records against thresholds, and special checks by
// function), their hand-over one by one, and the hints of further medals.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct EventWork;
struct FieldScriptEnv;
struct GameData;
struct BoxVsk;
struct MedalBox;
struct PartyVsk;
struct SaveControl;

enum : u32 {
  VSKCENTER_MEDAL_ARC = 235,
  VSKCENTER_MEDAL_ROW = 12,
  VSKCENTER_TYPE_ARC = 239,
  VSKCENTER_TYPE_ROWS = 301,
  VSKCENTER_TYPE_ROW = 8,
  VSKCENTER_TYPES = 17,
  VSKCENTER_CATEGORIES = 5,
  VSKCENTER_CATEGORY_CODES = 27,
  VSKCENTER_HINT_GROUPS = 6,
  VSKCENTER_FLAG_MEDALS = 17,
  VSKCENTER_SIGN_FLAGS = 18,
  VSKCENTER_GROTTO_FLAGS = 20,
  VSKCENTER_TRAIN_FLAGS = 10,
  VSKCENTER_BRIDGE_FLAGS = 3,
  VSKCENTER_TOWN_FLAGS = 24,
  VSKCENTER_EVENT_WORKS = 8,
  VSKCENTER_SPECIAL_FIRST = 10000,
  VSKCENTER_CHECKS = 120,
  VSKCENTER_CACHE = 32,
  VSKCENTER_FRIENDS = 32,
  // The script command's sub-commands.
  VSKCENTER_CMD_CHECK = 1000,
  VSKCENTER_CMD_ACKNOWLEDGE = 1001,
  VSKCENTER_CMD_DISCOVER_INITIAL = 1002,
  VSKCENTER_CMD_RAISE_RANK = 1003,
};

// The check cache's entries (each scan runs at most once per check run).
enum : u32 {
  VSKCENTER_CACHE_TYPES_SCANNED = 0,
  VSKCENTER_CACHE_TYPE_FIRST = 1,  // 1-17: type 0-16 still wholly caught
  VSKCENTER_CACHE_CATEGORIES_COUNTED = 18,
  VSKCENTER_CACHE_PARTY_SCANNED = 19,
  VSKCENTER_CACHE_BOXES_SCANNED = 20,
  VSKCENTER_CACHE_BOX_COUNT_TAKEN = 21,
  VSKCENTER_CACHE_DAYCARE_SCANNED = 22,
  VSKCENTER_CACHE_INFECTED = 23,
  VSKCENTER_CACHE_MARK = 24,
  VSKCENTER_CACHE_RARE = 25,
  VSKCENTER_CACHE_CATEGORY_FIRST = 26,  // 26-30: handed over in category 0-4
  VSKCENTER_CACHE_BOX_COUNT = 31,
};

struct VskCenterMedalRow {
  s32 threshold;
  u32 check;
  u8 unused;
  u8 categoryCode;
  u8 hintKind;
  u8 hintGroup;
};
static_assert(sizeof(VskCenterMedalRow) == VSKCENTER_MEDAL_ROW, "a medal's row");

struct VskCenterFlagMedal {
  u16 medal;
  u16 flag;
};

typedef u32 (*VskCenterMedalCheck)(s32 *cache, GameData *gameData, s32 threshold, HeapID heap);

// ROM-filled.
extern s32 vskcenter_medal_sMedalCategories[VSKCENTER_CATEGORY_CODES];
extern VskCenterFlagMedal vskcenter_medal_sMedalsByFlag[VSKCENTER_FLAG_MEDALS];
extern u16 vskcenter_medal_sSignFlags[VSKCENTER_SIGN_FLAGS];
extern u16 vskcenter_medal_sGrottoFlags[VSKCENTER_GROTTO_FLAGS];
extern u16 vskcenter_medal_sTrainFlags[VSKCENTER_TRAIN_FLAGS];
extern u16 vskcenter_medal_sBridgeFlags[VSKCENTER_BRIDGE_FLAGS];
extern u16 vskcenter_medal_sTownFlags[VSKCENTER_TOWN_FLAGS];
extern u16 vskcenter_medal_sEventWorks[VSKCENTER_EVENT_WORKS];
// By check id - 10000; empty entries earn nothing.
extern VskCenterMedalCheck vskcenter_medal_sMedalChecks[VSKCENTER_CHECKS];

void VoskelCenter_CheckMedals(GameData *gameData, SaveControl *save, HeapID heap);
void VoskelCenter_AcknowledgeMedal(FieldScriptEnv *env);
void VoskelCenter_DiscoverInitialMedals(FieldScriptEnv *env);
void VoskelCenter_CheckSpecialMedal(u32 medal, u32 check, s32 threshold, GameData *gameData, MedalBox *box,
                                    s32 *cache, HeapID heap);

BOOL VoskelCenter_MeetsThreshold(u32 value, s32 threshold);
u32 VoskelCenter_CountSetFlags(const u16 *flags, EventWork *work, u32 count);
s32 VoskelCenter_GetMedalCategory(u32 code);
BOOL VoskelCenter_IsTypeCaught(s32 *cache, GameData *gameData, u32 type, HeapID heap);
void VoskelCenter_CheckTypes(s32 *cache, GameData *gameData, HeapID heap);
void VoskelCenter_ClearCaughtTypes(s32 *cache, u32 first, u32 second);
// One owned creature: infection, special-origin mark and rarity, eggs and
// empty records aside.
void VoskelCenter_CheckBoxVsk(s32 *cache, BoxVsk *creature);
void VoskelCenter_CheckPartyVsk(s32 *cache, PartyVsk *creature);
void VoskelCenter_CheckBoxes(s32 *cache, GameData *gameData);
void VoskelCenter_CheckParty(s32 *cache, GameData *gameData);
void VoskelCenter_CheckDayCare(s32 *cache, GameData *gameData);
void VoskelCenter_CountObtainedMedals(s32 *cache, GameData *gameData, HeapID heap);

}  // namespace QZ_NS
