// Least forms of the services of the battle server that the built units call,
// one per operation. Each does nothing, or the least its callers rely on, until
// its own subsystem is built (its definition there then replaces the entry
// here).

#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/battle_proc.h"
#include "m2/quirrow.h"
#include "m2/resort_sys.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/event_battle.h"
#include "m2/fieldmap.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/field_scene_area.h"
#include "m2/field_transition.h"
#include "m2/fldeff_leaves.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/vsk.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- the linked battle's neighbours

QZ_MACHDATA PROC_FUNCTIONS BATTLE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- what battle calls and trainer sight ask of the encounter system

// Stand in for the battle-return application: it ends at once.
int EventBattleReturn_Init(QJL_Proc *, int *, void *, void *) { return 1; }
int EventBattleReturn_Main(QJL_Proc *, int *, void *, void *) { return 1; }
int EventBattleReturn_Exit(QJL_Proc *, int *, void *, void *) { return 1; }

// ---------------------------------------------------------------- the battle creatures, calculator and recorder

// A battle creature reads its state from its party creature and keeps only
// its id and disguise.
struct BattleVren {
  PartyVsk *source;
  PartyVsk *disguise;
  u8 id;
};

enum : u32 { LB_SPECIES = 5, LB_ITEM = 6, LB_ABILITY = 10, LB_EGG = 76, LB_STATUS = 157, LB_LEVEL = 158, LB_HP = 160, LB_MAX_HP = 161 };

static u32 LbParam(const BattleVren *v, u32 p) { return v && v->source ? VoskParty_GetParam(v->source, p, nullptr) : 0; }

// Stand in for the battle creature: made on the battle heap from its party creature.
BattleVren *BattleVren_Create(PartyVsk *source, u8 id, HeapID heap) {
  BattleVren *v = (BattleVren *)QJL_HeapAlloc(heap, sizeof(BattleVren), TRUE);
  v->source = source;
  v->id = id;
  return v;
}
// Stand in for the battle creature: frees it.
void BattleVren_Delete(BattleVren *creature) { QJL_HeapFree(creature); }
// Stand in for the battle creature: its id.
u8 GetVrenID(const BattleVren *creature) { return creature ? creature->id : (u8)BTL_VREN_NONE; }
// Stand in for the battle creature: the party creature's species.
u16 GetBattleVrenSpecies(const BattleVren *creature) { return (u16)LbParam(creature, LB_SPECIES); }
// Stand in for the battle creature: HP, maximum HP, level and ability of the party creature, 0 otherwise.
s32 GetBattleVrenStat(const BattleVren *creature, u32 stat) {
  switch (stat) {
  case BVS_HP: return (s32)LbParam(creature, LB_HP);
  case BVS_MAX_HP: return (s32)LbParam(creature, LB_MAX_HP);
  case BVS_LEVEL: return (s32)LbParam(creature, LB_LEVEL);
  case BVS_ABILITY: return (s32)LbParam(creature, LB_ABILITY);
  default: return 0;
  }
}
// Stand in for the battle creature: fainted at 0 HP.
BOOL IsFainted(const BattleVren *creature) { return LbParam(creature, LB_HP) == 0; }
// Stand in for the battle creature: not an egg and not fainted.
BOOL CanVoskelBattle(const BattleVren *creature) { return !LbParam(creature, LB_EGG) && !IsFainted(creature); }
// Stand in for the battle creature: the party creature's status, none when there is none.
u32 GetBattleVrenStatus(const BattleVren *creature) { return LbParam(creature, LB_STATUS) ? 1 : 0; }
// Stand in for the battle creature: nothing appears without a server.
BOOL BattleVren_HasAppeared(const BattleVren *) { return FALSE; }
// Stand in for the battle creature: no move was used.
u32 BattleVren_GetUsedMoveKindCount(const BattleVren *) { return 0; }
// Stand in for the battle creature: the moves live in the party creature.
void BattleVren_CopyMoves(const BattleVren *, BattleVren *) {}
// Stand in for the battle creature: its state is the party creature's, nothing to write.
void BattleVren_WriteToSrc(BattleVren *, u32) {}
// Stand in for the battle creature: its party creature.
PartyVsk *GetSrcData(const BattleVren *creature) { return creature ? creature->source : nullptr; }
// Stand in for the battle creature: a new party creature.
void BattleVren_SetSrcData(BattleVren *creature, PartyVsk *source) { creature->source = source; }
// Stand in for the battle creature: wears a disguise.
void SetIllusionDisguise(BattleVren *creature, PartyVsk *disguise) { creature->disguise = disguise; }
// Stand in for the battle creature: drops its disguise.
void ClearIllusionDisguise(BattleVren *creature) { creature->disguise = nullptr; }
// Stand in for the battle creature: the disguise it wears.
PartyVsk *GetIllusionDisguiseSrc(const BattleVren *creature) { return creature ? creature->disguise : nullptr; }
// Stand in for the battle creature: whether it wears one.
BOOL IsIllusionDisguised(const BattleVren *creature) { return creature && creature->disguise; }
// Stand in for the battle creature: the party creature's held item.
u16 GetBattleVrenHeldItem(const BattleVren *creature) { return (u16)LbParam(creature, LB_ITEM); }

// The calculator's generator, a copy of the battle's seeded context.
QZ_MACHBSS static MATHRandContext32 sBattleRand;

// Stand in for the calculator: its generator from the battle's context.
void BtlCalc_Init(const MATHRandContext32 *context, HeapID) { sBattleRand = *context; }
// Stand in for the calculator: nothing to stop.
void BtlCalc_Exit(void) {}
// Stand in for the calculator: the generator from the context again.
void BtlCalc_ResetRand(const MATHRandContext32 *context) { sBattleRand = *context; }
// Stand in for the calculator's draw: 0 to n - 1 from its generator.
u32 BattleRandom(u32 n) { return MATH_Rand32(&sBattleRand, n); }
// Stand in for the calculator: no heap to keep.
void BtlCalc_SetHeapID(HeapID) {}
// Stand in for the calculator: no prize money.
s32 BtlCalc_GetPrizeMoney(const BtlSetup *) { return 0; }
// Stand in for the calculator: no loss money.
s32 BtlCalc_GetLostMoney(u32, const void *) { return 0; }
// Stand in for the calculator: no class is a boss.
BOOL BtlCalc_IsBossTrainerClass(u32) { return FALSE; }
// Stand in for the item data: every field reads 0.
s32 ItemGetParam(u16, u32) { return 0; }

// Stand in for the client id list: empty.
void BtlClientIDList_Init(BtlClientIDList *list) {
  list->count = 0;
  for (u8 &id : list->ids) id = BTL_CLIENT_NONE;
}
// Stand in for the client id list: adds an id once.
void BtlClientIDList_Add(BtlClientIDList *list, u32 client) {
  for (u32 i = 0; i < list->count; i++)
    if (list->ids[i] == client) return;
  if (list->count < BTL_CLIENTS && client < BTL_CLIENTS) list->ids[list->count++] = (u8)client;
}
// Stand in for the client id list: its count.
u32 BtlClientIDList_GetCount(const BtlClientIDList *list) { return list->count; }
// Stand in for the client id list: 3 when only the player's side ran, 4 when only the other, both by battle type.
s32 BtlClientIDList_GetEscapeResult(const BtlClientIDList *list, u32 player, u32 battleType) {
  bool own = false, other = false;
  for (u32 i = 0; i < list->count && i < BTL_CLIENTS; i++) {
    if ((list->ids[i] & 1) == (player & 1)) own = true;
    else other = true;
  }
  if (own && other) return battleType == BTL_KIND_FACILITY || battleType == BTL_KIND_COMM ? BTL_RES_DRAW : BTL_RES_RUN;
  return own ? BTL_RES_RUN : BTL_RES_ENEMY_RUN;
}

// Stand in for the recorder: reads nothing of the recording.
void BtlRecReader_Init(BtlRecReader *reader, const u8 *buffer, u32 length) {
  reader->data = buffer;
  reader->length = length;
  for (u32 &at : reader->readPos) at = 0;
}
// Stand in for the recorder: a client has read everything.
BOOL BtlRecReader_IsReadComplete(const BtlRecReader *, u32) { return TRUE; }
// Stand in for the development battle overlay: nothing to load.
void BattleOverlay_LoadDev(void) {}
// Stand in for the development battle overlay: nothing to unload.
void BattleOverlay_UnloadDev(void) {}

// ---------------------------------------------------------------- the battle server, clients, view and network

// Stand in for the link battle's single setup: the local one of its style.
int BtlMain_SetupCommSingle(int *step, void *work) { return BtlMain_SetupAloneSingle(step, work); }
// Stand in for the link battle's double setup: the local one of its style.
int BtlMain_SetupCommDouble(int *step, void *work) {
  BtlMainWork *w = (BtlMainWork *)work;
  return w->setup->multiMode ? BtlMain_SetupAloneMulti(step, work) : BtlMain_SetupAloneDouble(step, work);
}
// Stand in for the link battle's triple setup: the local one of its style.
int BtlMain_SetupCommTriple(int *step, void *work) { return BtlMain_SetupAloneTriple(step, work); }
// Stand in for the link battle's rotation setup: the local one of its style.
int BtlMain_SetupCommRotation(int *step, void *work) { return BtlMain_SetupAloneRotation(step, work); }

// Stand in for the view: nothing to start.
void BtlvCore_InitSystem(HeapID) {}
// Stand in for the view: nothing to stop.
void BtlvCore_ExitSystem(void) {}
// Stand in for the view: no graphics to reset.
void BtlvCore_ResetGraphics(HeapID) {}
// Stand in for the view: none.
BtlvCore *BtlvCore_Create(BtlMainWork *, BattleClient *, VoskCon *, BOOL, HeapID) { return nullptr; }
// Stand in for the view: nothing to delete.
void BtlvCore_Delete(BtlvCore *) {}
// Stand in for the view: nothing to draw.
void BtlvCore_Update(BtlvCore *) {}
// Stand in for the battle field: none.
BtlField *BtlField_Create(HeapID) { return nullptr; }
// Stand in for the battle field: nothing to delete.
void BtlField_Delete(BtlField *) {}
// Stand in for the studio cut-in: none.
ZuridovuCutin *ZuridovuCutin_Create(HeapID) { return nullptr; }
// Stand in for the studio cut-in: nothing to delete.
void ZuridovuCutin_Delete(ZuridovuCutin *) {}

// Stand in for the battle network layer: none without a handle.
void BtlNet_Init(void *, u32, HeapID) {}
// Stand in for the battle network layer: nothing to stop.
void BtlNet_Exit(void) {}
// Stand in for the battle network layer: never an error.
BOOL BtlNet_CheckError(void) { return FALSE; }
// Stand in for the battle network layer: synchronised at once.
BOOL BtlNet_IsInitSynced(void) { return TRUE; }

} // namespace QZ_NS
