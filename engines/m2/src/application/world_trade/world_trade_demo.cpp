// The trade station's Demo screen: the trade scene of a deposit, a return
// or an exchange, the evolution of a creature received by trade, and the
// storing of the (evolved) creature before the save.
#include "m2/world_trade_upload.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/assert.h"
#include "m2/box_save.h"
#include "m2/evolution.h"
#include "m2/evolution_demo_proc.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/scrcmd_proc.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"
#include "m2/world_trade_data.h"

namespace QZ_NS {

// Plays the trade as a child process and, when the creature received evolves by being traded,
// plays the evolution as a second one. Init fills the scene's parameters and queues it; Main waits
// until child_proc_state is 0, and sub_seq then tells which child has just ended. child_param
// holds the parameter block of the current child, so it is freed before the next block takes its
// place. Without an evolution the title screen follows; after one the evolved creature is stored
// and the upload screen follows. End frees what remains and sets up the graphics that Init
// released.
enum : u32 {
  MODE_DEPOSIT = 7,
  MODE_TAKE_BACK = 8,
  MODE_EXCHANGE = 9,
  MODE_AFTER_DEMO = 12,
  OVL_TRADE = 194,
  OVL_EVOLUTION = 284,
  OVL_TRADE_STATION_B = 139,
  EVOLVE_BY_TRADE = 1,
  P_PID = 0,
  P_SPECIES = 5,
  P_FRIENDSHIP = 9,
  TRADED_FRIENDSHIP = 70,
  BOX_PARTY = 255,
  DEMO_SCENE = 0,
  DEMO_EVOLUTION = 1,
};

static WorldTradeData *Block(WorldTradeWork *w) { return (WorldTradeData *)w->param->worldTrade; }
static GameData *Data(WorldTradeWork *w) { return GSYS_GetGameData(w->param->system); }

// An index outside the result array falls back to result 0, so the pointer stays inside
// search_results.
static XvwTrData *ChosenResult(WorldTradeWork *w) {
  s32 i = w->search_result_index;
  if (i < 0 || i >= (s32)WORLDTRADE_SEARCH_MAX) i = 0;
  return &w->search_results[i];
}

// The caller owns the returned object. Init keeps it in partner_info, and Demo_End frees it.
PlayerInfo *WorldTrade_MakePartnerStatus(const XvwTrData *record) {
  PlayerInfo *info = PlayerInfo_Create(WORLDTRADE_HEAP);
  PlayerInfo_Init(info);
  copyTrainerName(info, record->trainer_name);
  PlayerInfo_SetVersion(info, record->version);
  PlayerInfo_SetRegion(info, record->language);
  setTrainerGender(info, record->trainer_gender);
  PlayerInfo_SetUnionView(info, record->union_view);
  PlayerInfo_SetCountryAndProvince(info, record->country, record->province);
  setIDAsUInt(info, record->trainer_id);
  PlayerInfo_InitProfileId(info, record->owner_profile_id);
  return info;
}

// The pointer leads into the work's own record and is no copy, so what DemoAfterEvolution writes
// through it changes that record. A deposit receives nothing and has no answer here.
PartyVsk *Demo_GetTradeVoskel(WorldTradeWork *work, u32 mode) {
  if (mode == MODE_TAKE_BACK) return (PartyVsk *)work->upload_data.vsk;
  if (mode == MODE_EXCHANGE) return (PartyVsk *)ChosenResult(work)->vsk;
  QJL_ASSERT(0);
  return nullptr;
}

int WorldTrade_Demo_Init(WorldTradeWork *work, int) {
  const u32 mode = work->sub_process_mode;
  QJL_ASSERT(mode >= MODE_DEPOSIT && mode <= MODE_EXCHANGE);
  WorldTrade_ExitGraphics(work);
  VoskelTradeParam *p = (VoskelTradeParam *)QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(VoskelTradeParam), TRUE);
  // The zeroes matter: demoVrenB is tested for null below to see whether the mode supplied a
  // second creature.
  std::memset(p, 0, sizeof *p);
  work->child_param = p;
  work->demo_vsk = WorldTrade_AllocPartyVsk(WORLDTRADE_HEAP);
  p->demoGameData = Data(work);
  p->demoOwnStatus = work->param->playerInfo;
  const PROC_FUNCTIONS *procs = &VOSKELTRADE_QXT_DEPOSIT_PROC_FUNCTIONS;
  const XvwTrData *peer = &work->upload_data;
  switch (mode) {
  case MODE_TAKE_BACK:
    procs = &VOSKELTRADE_QXT_WITHDRAW_PROC_FUNCTIONS;
    // After a trade the creature coming back is the one in the record; otherwise it is the
    // deposited one kept in the save block.
    p->demoVrenA = work->upload_data.is_traded ? (PartyVsk *)work->upload_data.vsk : WorldTradeData_GetVskPtr(Block(work));
    break;
  case MODE_EXCHANGE:
    procs = &VOSKELTRADE_QXT_TRADE_PROC_FUNCTIONS;
    // This copy of the creature given away lasts until End, because DemoAfterScene still needs it
    // for the evolution check.
    WorldTrade_CopyPartyVsk((PartyVsk *)work->trade_vsk, work->demo_vsk);
    p->demoVrenA = (PartyVsk *)work->trade_vsk;
    p->demoVrenB = (PartyVsk *)ChosenResult(work)->vsk;
    peer = ChosenResult(work);
    break;
  default: p->demoVrenA = WorldTradeData_GetVskPtr(Block(work)); break;
  }
  // A deposit and a return involve a single creature, so both places point to it.
  if (!p->demoVrenB) p->demoVrenB = p->demoVrenA;
  work->partner_info = WorldTrade_MakePartnerStatus(peer);
  p->demoPeerStatus = work->partner_info;
  QueueGameProc(work->child_proc_manager, OVL_TRADE, procs, p);
  work->sublcd_readd = 1;
  work->keep_sublcd = 0;
  work->sub_seq = DEMO_SCENE;
  return WT_STEP_FADE_IN;
}

// The species a creature received by trade becomes, or 0.
static u16 TradeEvolution(WorldTradeWork *work, PartyVsk *received, PartyVsk *given) {
  u32 method = 0;
  return CheckEvolveSpecies(nullptr, received, EVOLVE_BY_TRADE, (uintptr_t)given, GameData_GetSeason(Data(work)),
                            &method, WORLDTRADE_HEAP);
}

// The scene's parameters must go first, since child_param is about to point to the evolution's.
// Setting sub_seq makes the next idle call of Main run DemoAfterEvolution.
static void StartEvolution(WorldTradeWork *work, PartyVsk *received, u16 species) {
  QJL_HeapFree(work->child_param);
  EvolutionDemoParam *e = (EvolutionDemoParam *)QJL_HeapAlloc(WORLDTRADE_HEAP, 32, TRUE);
  std::memset(e, 0, 32);
  e->gameData = Data(work);
  // The evolution works on a party of one. DemoAfterEvolution reads the result back from slot 0.
  e->party = VoskParty_Create(WORLDTRADE_HEAP);
  VoskParty_InitCore(e->party, 1);
  VoskParty_AddVsk(e->party, received);
  e->species = species;
  e->slot = 0;
  e->method = EVOLVE_BY_TRADE;
  e->first = 1;
  e->second = 0;
  work->child_param = e;
  // This overlay stays out while the evolution runs; DemoAfterEvolution loads it again before
  // moving on to the upload screen.
  QJL_OvlUnload(OVL_TRADE_STATION_B);
  QueueGameProc(work->child_proc_manager, OVL_EVOLUTION, &EVOLUTION_DEMO_PROC_FUNCTIONS, e);
  work->sub_seq = DEMO_EVOLUTION;
}

static int DemoAfterScene(WorldTradeWork *work) {
  const u32 mode = work->sub_process_mode;
  if (mode == MODE_EXCHANGE) {
    PartyVsk *r = Demo_GetTradeVoskel(work, mode);
    if (const u16 s = TradeEvolution(work, r, work->demo_vsk)) {
      StartEvolution(work, r, s);
      return WT_SEQ_STAY;
    }
  } else if (mode == MODE_TAKE_BACK) {
    PartyVsk *r = Demo_GetTradeVoskel(work, mode);
    PartyVsk *kept = WorldTradeData_GetVskPtr(Block(work));
    // The record's creature differs from the kept one if either species or P_PID differs. With the
    // same species but P_PID 5 against 9, it still counts as another creature and may evolve.
    const bool other = VoskParty_GetParam(r, P_SPECIES, nullptr) != VoskParty_GetParam(kept, P_SPECIES, nullptr) ||
                       VoskParty_GetParam(r, P_PID, nullptr) != VoskParty_GetParam(kept, P_PID, nullptr);
    if (other && work->evolve_check) {
      // Clearing the flag before the check makes it good for one attempt.
      work->evolve_check = 0;
      if (const u16 s = TradeEvolution(work, r, kept)) {
        StartEvolution(work, r, s);
        return WT_SEQ_STAY;
      }
    }
  }
  WorldTrade_SubProcessChange(work, WT_SUB_TITLE, 0);
  return WT_SEQ_END;
}

static int DemoAfterEvolution(WorldTradeWork *work) {
  PartyVsk *r = Demo_GetTradeVoskel(work, work->sub_process_mode);
  if (!r) {
    WorldTrade_SubProcessChange(work, WT_SUB_TITLE, 0);
    return WT_SEQ_END;
  }
  if (work->child_param) {
    EvolutionDemoParam *e = (EvolutionDemoParam *)work->child_param;
    WorldTrade_CopyPartyVsk(VoskParty_GetVsk(e->party, 0), r);
    const u32 friendship = TRADED_FRIENDSHIP;
    // The friendship has to be set after the copy, which would otherwise overwrite it with the
    // evolved creature's value.
    VoskParty_SetParam(r, P_FRIENDSHIP, &friendship);
    // The party is reached through e, so it is freed first. The null pointer then keeps End from
    // freeing the block again.
    QJL_HeapFree(e->party);
    QJL_HeapFree(e);
    work->child_param = nullptr;
  }
  // Box number 255 means the party, and recv_box_pos is then a party index; an index past the
  // party's count stores nothing.
  if (work->recv_box_no == BOX_PARTY) {
    VoskParty *party = (VoskParty *)work->param->partySave;
    if (work->recv_box_pos < VoskParty_GetVskCount(party))
      WorldTrade_CopyPartyVsk(r, VoskParty_GetVsk(party, work->recv_box_pos));
  } else {
    BoxSaveAccessor *boxes = work->param->boxes;
    // The old slot is emptied before the search, so a free slot exists even if the boxes were
    // full. The creature may end up in a different slot from the one it had.
    BoxSaveAccessor_ClearVsk(boxes, work->recv_box_no, work->recv_box_pos);
    u32 box = 0, slot = 0;
    if (BoxSaveAccessor_GetNextFreeBoxSlot(boxes, &box, &slot))
      BoxSaveAccessor_SetVsk(boxes, box, slot, VoskParty_GetBoxVsk(r));
  }
  GX_SetVisibleWnd(0);
  QJL_OvlLoad(OVL_TRADE_STATION_B);
  WorldTrade_SubProcessChange(work, WT_SUB_UPLOAD, MODE_AFTER_DEMO);
  return WT_SEQ_END;
}

int WorldTrade_Demo_Main(WorldTradeWork *work, int) {
  if (work->child_proc_state != 0) return WT_SEQ_STAY;
  return work->sub_seq == DEMO_EVOLUTION ? DemoAfterEvolution(work) : DemoAfterScene(work);
}

// When no evolution ran, child_param is still the scene's block and is freed here. The creatures
// that block points to are not freed through it; demo_vsk has its own release.
int WorldTrade_Demo_End(WorldTradeWork *work, int) {
  if (work->partner_info) QJL_HeapFree(work->partner_info);
  work->partner_info = nullptr;
  if (work->demo_vsk) QJL_HeapFree(work->demo_vsk);
  work->demo_vsk = nullptr;
  if (work->child_param) QJL_HeapFree(work->child_param);
  work->child_param = nullptr;
  work->evolve_check = 0;
  WorldTrade_InitGraphics(work);
  WorldTrade_SubProcessUpdate(work);
  G2_BlendNone();
  return WT_STEP_INIT;
}

} // namespace QZ_NS
