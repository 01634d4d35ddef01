// What a map change resets or moves on: the temporary flags, the roamers,
// flash and defog, the bicycle where it is not allowed; the safari game's
// end; the companion trainer; the battle setup's extra record.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldSystem;
struct TaskManager;
struct Vren;
struct BoxVren;
struct PlayerProfile;
struct OverlayManager;
struct NPCTradeAppData;

enum : u32 { BATTLE_SETUP_EXTRA_SIZE = 36 };

// 1: the next map change keeps the field state (a visit); 0 normal.
void FieldSystem_SetMapChangeMode(FieldSystem *fs, u8 mode);
void FieldSystem_OnMapConnection(FieldSystem *fs);
void FieldSystem_OnMapWarp(FieldSystem *fs);
void FieldSystem_EndSafariAndScatterRoamers(FieldSystem *fs);
void FieldSystem_EndSafariAndScatterRoamersOnExit(FieldSystem *fs);
void FieldSystem_EndSafari(FieldSystem *fs);
void FieldSystem_ScatterRoamers(FieldSystem *fs);
void FieldSystem_ClearFollowingTrainer(FieldSystem *fs);
void *BattleSetup_NewExtraRecord(u32 heapId);
void BattleSetup_FreeExtraRecord(void *record);

// The departure when a creature flies the player to a town: the take-off,
// then the fly warp to the destination's spawn. x and z are town-map pixels.
enum : u32 { FLY_TAKEOFF_STEPS = 4 };
void *FieldSystem_CreateFlyTaskEnv(u32 heapId, FieldSystem *fs, Vren *creature, u16 slot, u16 destination, u16 x, u16 z);
BOOL Task_FlyDeparture(TaskManager *task);

// The trade animation's arguments: both creatures as boxed records, the
// partner, the background by the time of day, the kind (1: two ways) and
// the options.
struct TradeAnimArgs {
  BoxVren *sent;
  BoxVren *received;
  PlayerProfile *partner;
  u32 background;
  u32 kind;
  u16 *options;
};
// The in-game trade with a person, as a sub-task: the received creature
// takes the party slot, then the animation plays off the overworld.
void CallTask_NPCTrade(TaskManager *task, NPCTradeAppData *trade, u16 slot, u32 heapId);
void NPCTrade_CreateTradeAnim(FieldSystem *fs, NPCTradeAppData *trade, s32 slot, TradeAnimArgs *args, Vren *sentCopy,
                              Vren *receivedCopy);
void NPCTrade_ReceiveVrenToSlot(FieldSystem *fs, NPCTradeAppData *trade, s32 slot);
BOOL TradeSequence_Init(OverlayManager *app, u32 *state);
BOOL TradeSequence_Main(OverlayManager *app, u32 *state);
BOOL TradeSequence_Exit(OverlayManager *app, u32 *state);

} // namespace QZ_NS
