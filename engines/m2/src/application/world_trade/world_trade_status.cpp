// The trade station's Status screen: the creature status application for
// the Box screen's creature, run as a child while the station's own
// graphics are down.
#include "m2/world_trade_upload.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/box_save.h"
#include "m2/field_events.h"
#include "m2/proc.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vstatus.h"

namespace QZ_NS {

enum : u32 { OVL_STATUS = 207, BOX_PARTY = 255, SOURCE_PARTY = 1, SOURCE_BOX = 2, FIRST_PAGE = 1 };

// Takes the station's graphics down first, then queues the status application with a parameter
// block stored in child_param, which must stay allocated until WorldTrade_Status_End frees it.
int WorldTrade_Status_Init(WorldTradeWork *work, int) {
  WorldTrade_ExitGraphics(work);
  VStatusParam *p = (VStatusParam *)QJL_HeapAlloc(WORLDTRADE_HEAP, sizeof(VStatusParam), TRUE);
  // Clearing the block leaves zero in each field not filled in below.
  std::memset(p, 0, sizeof *p);
  WorldTradeParam *wp = work->param;
  // A box_no of 255 means the party, where count is the number held; a box instead passes its slot
  // 0 and the full BOX_SLOTS, so index is a slot number there.
  if (work->box_no == BOX_PARTY) {
    VoskParty *party = (VoskParty *)wp->partySave;
    p->source = party;
    p->sourceKind = SOURCE_PARTY;
    p->count = (u8)VoskParty_GetVskCount(party);
  } else {
    p->source = BoxSaveAccessor_GetVsk(wp->boxes, work->box_no, 0);
    p->sourceKind = SOURCE_BOX;
    p->count = BOX_SLOTS;
  }
  p->trainer = wp->trainerData;
  p->gameData = GSYS_GetGameData(wp->system);
  p->mode = FIRST_PAGE;
  p->index = (u8)work->box_pos;
  p->nationalDud = wp->national;
  work->child_param = p;
  QueueGameProc(work->child_proc_manager, OVL_STATUS, &VSTATUS_PROC_FUNCTIONS, p);
  work->sublcd_readd = 1;
  return WT_STEP_FADE_IN;
}

int WorldTrade_Status_Main(WorldTradeWork *work, int) {
  // Holds this step until the child has finished, then picks the Box screen as the next sub
  // process.
  if (work->child_proc_state != 0) return WT_SEQ_STAY;
  WorldTrade_SubProcessChange(work, WT_SUB_BOX, work->sub_process_mode);
  return WT_SEQ_END;
}

int WorldTrade_Status_End(WorldTradeWork *work, int) {
  VStatusParam *p = (VStatusParam *)work->child_param;
  if (p) {
    // The index is read back before the block is freed, so the Box cursor follows a change the
    // child made to it.
    work->box_pos = p->index;
    QJL_HeapFree(p);
  }
  work->child_param = nullptr;
  WorldTrade_InitGraphics(work);
  WorldTrade_SubProcessUpdate(work);
  return WT_STEP_INIT;
}

} // namespace QZ_NS
