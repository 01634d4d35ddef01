// Script command 808: a battle against a trainer house set. The battle's
// set-up lives in an overlay of its own, loaded only for the call; the
// script waits while the battle task runs.
#include "e/overlay_manager.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/trainer_house.h"

namespace QZ_NS {

namespace {
constexpr s32 TRAINER_HOUSE_OVERLAY = 25;
constexpr u32 OVERLAY_MODE = 2;
} // namespace

BOOL ScrCmd_808(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  HandleLoadOverlay(TRAINER_HOUSE_OVERLAY, OVERLAY_MODE);
  TrainerHouse_StartBattle(context->fieldSystem, slot);
  UnloadOverlayByID(TRAINER_HOUSE_OVERLAY);
  return TRUE;
}

} // namespace QZ_NS
