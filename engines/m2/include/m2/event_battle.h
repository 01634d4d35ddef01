// Battle calls: the event that plays the battle music and cut-in, closes
// the field, runs the battle and its return, brings the results into the
// game data and reopens the field or hands over to the defeat; its
// creators for each kind of battle from the field, the result tables, the
// status beacons and the choice of cut-in and music.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

// Declares the events that take the player from the field into a battle and back. The creators
// cover wild, trainer, subway, dungeon and other battles, most of them taking a ready BtlSetup,
// and BattleCallWork carries that set-up with the switches that shape the ending. After the battle
// a separate return process receives the game data and set-up through BattleReturnParam. The
// result tables decide what counts as a defeat, and the beacon and environment functions pick what
// is broadcast, shown and played.
struct BtlSetup;
struct EncEff;
struct EncSys;
struct Field;
struct GameData;
struct GameEvent;
struct GameSystem;
struct PartyVsk;
struct QJL_StrBuf;
struct VoskParty;

enum : u32 {
  BTL_TYPE_WILD = 0,
  BTL_TYPE_TRAINER = 1,
  BTL_TYPE_NEVER_DEFEAT = 4,
  // Together with BTL_RESULT_TYPES this sizes the result table: 7 * 5 = 35 bytes. Battle types run
  // from 0 to 4, so a new type needs a wider table.
  BTL_RESULT_ROWS = 7,
  BTL_RESULT_TYPES = 5,
  WILD_BATTLE_RESULTS = 13,
  BTL_RESULT_WON = 1,
  BTL_RESULT_RAN = 3,
  BTL_RESULT_FLED = 4,
  BTL_RESULT_CAUGHT = 5,
  // The largest u8, so it still fits WildBattleCallWork's swarmSlot; a real slot must stay below
  // it.
  SWARM_SLOT_NONE = 255,
  SPECIAL_BEACON_CLASSES = 7,
  SPECIAL_TRAINER_BGM_GROUPS = 14,
  SPECIAL_TRAINER_ENCEFF_IDS = 32,
  BATTLE_MAIN_OVERLAY = 167,
  BATTLE_RETURN_OVERLAY = 166,
  BTL_FLAG_FISHING = 0x1,
  BTL_FLAG_PHENOMENON = 0x4000,
  // Two bits, 0x8 and 0x10: a plain AND is also true when just one of them is set, so compare the
  // masked value with 0x18 to test for both.
  BTL_OPT_STUDIO = 0x18,
  BTL_OPT_NO_BAG = 0x20,
  BTL_OPT_NO_INDEX = 0x100,
  // These are separate bits and can be combined: never lose with the fest boost is 0x1 | 0x4 =
  // 0x5.
  TRAINER_CALL_NEVER_LOSE = 0x1,
  TRAINER_CALL_DUNGEON = 0x2,
  TRAINER_CALL_FEST_BOOST = 0x4,
};

struct BattleReturnParam {
  GameData *gameData;
  BtlSetup *setup;
};

struct BattleCallWork {
  GameSystem *system;
  GameData *gameData;
  BtlSetup *setup;
  // Held by value in the work, so the return process can be given a pointer that stays valid as
  // long as the event's work does. It has its own set-up pointer beside the one above; once a
  // set-up is released, neither may be used to reach it.
  BattleReturnParam returnParam;
  u32 callerHandlesDefeat;
  u32 neverLose;
  u32 trialHouse;
  u32 keepSetup;
  u32 encountEffect;
  u32 trainerFlags;
};

struct WildBattleCallWork {
  GameSystem *system;
  BtlSetup *setup;
  u8 isStatic;
  u8 swarmSlot;
  u8 fishing;
  u32 kind;
};

extern u8 BTL_RESULT_LUT[BTL_RESULT_ROWS * BTL_RESULT_TYPES];
extern u8 WILD_BATTLE_RESULT[WILD_BATTLE_RESULTS];

// The fullest form, with a swarm slot; EventWildBattleCall_Create takes the same arguments without
// one.
GameEvent *EventWildBattleCall_CreateCore(GameSystem *system, Field *field, BtlSetup *setup, u32 isStatic, u32 kind,
                                          u32 swarmSlot);
GameEvent *EventWildBattleCall_Create(GameSystem *system, Field *field, BtlSetup *setup, u32 isStatic, u32 kind);
GameEvent *EventTrainerBattleCall_Create(GameSystem *system, Field *field, u32 rule, u32 partner, u32 trainer1,
                                         u32 trainer2, u32 flags);
// Despite its name it returns an event, with the arguments of the trainer call plus a trade index,
// so the caller has to run the result like the other creators' events.
GameEvent *LoadTradedVoskelBattleStats(GameSystem *system, Field *field, u32 rule, u32 partner, u32 trainer1,
                                       u32 trainer2, u32 flags, u32 tradeIndex);
GameEvent *EventBSubwayBattleCall_Create(GameSystem *system, Field *field, BtlSetup *setup);
GameEvent *CreateQuirrowBattleEvent(GameSystem *system, Field *field, BtlSetup *setup);
GameEvent *EventInfinityDungeonBattleCall_Create(GameSystem *system, Field *field, BtlSetup *setup);
GameEvent *EventZalnBattleCall_Create(GameSystem *system, Field *field, BtlSetup *setup);
GameEvent *EventCaptureDemo_Create(GameSystem *system, Field *field, HeapID heap);

BOOL EventBattleCall_Callback(GameEvent *event, int *seq, void *work);
void EventBattleCall_Setup(BattleCallWork *work, GameSystem *system, BtlSetup *setup);
BOOL EventWildBattleCall_Callback(GameEvent *event, int *seq, void *work);

BOOL IsBattleResultDefeat(u32 result, u32 battleType);
BOOL EventBattleCall_IsResultDefeat(BattleCallWork *work);
// The index must be below WILD_BATTLE_RESULTS (13), the length of the table.
u32 GetWildBattleResultByCombined(u32 index);
void EventBattleCall_ReleaseBtlSetup(BattleCallWork *work);
void EventBattleCall_SyncGameDataOnReturn(BattleCallWork *work, GameData *gd);
void EventBattleCall_RecordEnemyFled(BattleCallWork *work);

void EventBattleCall_BroadcastWildBattle(BtlSetup *setup, u32 kind);
u32 EventBattleCall_GetTrainerBeaconKind(u32 trainerId);
void EventBattleCall_BroadcastTrainerBattle(u32 trainerId, u32 which);
void EventBattleCall_BroadcastBattleResult(BattleCallWork *work);

// The two results come back through pointers of different widths: the effect is a u32, the music a
// u16, so the caller's variables must match.
void EventBattleCall_DecideEnvWild(u32 species, u32 form, u32 kind, BOOL isDouble, Field *field, u32 *effect,
                                   u16 *music);
void EventBattleCall_DecideEnvTrainer(u32 trainerId, Field *field, u32 *effect, u16 *music);

u32 fozoTransform(GameData *gd, PartyVsk *creature, u32 key);
GameEvent *EventFieldOpenRestoreLCD_Create(GameSystem *system);
void FieldG3D_RestoreSurface(Field *field);

// ---- services of other units the battle calls use
void EffectEncount_ConsumeSpot(EncSys *system);
void GameBeacon_BroadcastWildBattleStart(u32 species);
void GameBeacon_BroadcastWildBattleWin(u32 species);
void GameBeacon_BroadcastBattleEscape(u32 species);
// Trainer beacons come in start and win pairs for ordinary, leader and special trainers; a new
// class needs both halves.
void GameBeacon_BroadcastTrainerBattleStart(u32 trainerId);
void GameBeacon_BroadcastTrainerBattleWin(u32 trainerId);
void GameBeacon_BroadcastLeaderBattleStart(u32 trainerId);
void GameBeacon_BroadcastLeaderBattleWin(u32 trainerId);
void GameBeacon_BroadcastSpecialTrainerBattleStart(u32 trainerId);
void GameBeacon_BroadcastSpecialTrainerBattleWin(u32 trainerId);
void GameBeacon_BroadcastFainted(u32 species, QJL_StrBuf *name);
void GameBeacon_BroadcastLowHP(u32 species, QJL_StrBuf *name);
void GameBeacon_BroadcastLowPP(u32 species, QJL_StrBuf *name);
void GameBeacon_BroadcastStatusCondition(QJL_StrBuf *name);
void EncEff_StartEvent(EncEff *effect, GameEvent *event, u32 effectId);
// Also declared in event_battle_return.h; change both together, since differing parameters would
// silently declare an overload.
int EventBattleReturn_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int EventBattleReturn_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int EventBattleReturn_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
GameSystem *EncSys_GetGameSystem(EncSys *system);
Field *EncSys_GetField(EncSys *system);

} // namespace QZ_NS
