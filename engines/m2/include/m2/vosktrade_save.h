// The trade's completion: the trade-end messages, the summary for the
// survey, where the received creature goes, the evolution check, writing
// the trade into the game data, the save both consoles run in step with its
// rollback, and the rebuild for the next trade.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct VoskelTradeWork;
struct VoskParty;
struct PartyVsk;

enum : u32 {
  VOSKTRADESAVE_SYNC_SUMMARY = 23,
  VOSKTRADESAVE_SYNC_SAVE = 24,
  VOSKTRADESAVE_MEDAL = 165,
  VOSKTRADESAVE_VOICE_SPECIES = 441,
  VOSKTRADESAVE_FORM_SPECIES = 492,
};

void VosktradeSave_ResetClactAndBeginEvent(VoskelTradeWork *work);
void VosktradeSave_StepEventMessage1(VoskelTradeWork *work);
void VosktradeSave_StepEventMessage2(VoskelTradeWork *work);
void VosktradeSave_StepWaitFade1(VoskelTradeWork *work);
void VosktradeSave_StepWaitFade2(VoskelTradeWork *work);
void VosktradeSave_StepAfterTrade(VoskelTradeWork *work);
void VosktradeSave_SendTradeSummary(VoskelTradeWork *work);
void VosktradeSave_StepWaitSyncRange(VoskelTradeWork *work);
void VosktradeSave_StepRegisterReceived(VoskelTradeWork *work);
void VosktradeSave_StepWaitEvolutionMessage(VoskelTradeWork *work);
void VosktradeSave_StepCheckEvolution(VoskelTradeWork *work);
void VosktradeSave_StepBeginSyncRange24(VoskelTradeWork *work);
void VosktradeSave_StepWaitSyncRange24(VoskelTradeWork *work);
void VosktradeSave_StepStartSave(VoskelTradeWork *work);
void VosktradeSave_StepWaitSaveDone(VoskelTradeWork *work);
void VosktradeSave_StepBeginWipeOut(VoskelTradeWork *work);
void VosktradeSave_StepRebuildSceneAfterWipe(VoskelTradeWork *work);

// The 40-byte summary record of the trade for the partner's survey.
void VosktradeSave_BuildTradeSummary(VoskelTradeWork *work, u8 *out);
void VosktradeSave_ApplyTradeResult(VoskelTradeWork *work);
u32 VosktradeSave_ConsumeTriarVoice(VoskelTradeWork *work, VoskParty *party, u32 slot);
void VosktradeSave_FreeBackups(void *work);
void VosktradeSave_RestoreBackups(VoskelTradeWork *work);

void VosktradeSave_PopBgmFadeIn60(VoskelTradeWork *work);
void VosktradeSave_PopBgmFadeIn24(VoskelTradeWork *work);
void VosktradeSave_PopBgm(VoskelTradeWork *work);
void VosktradeSave_SetWaitCounter(VoskelTradeWork *work, s32 frames);

void *VosktradeSave_BackupSurvey(VoskelTradeWork *work);
void *VosktradeSave_BackupVoskzuv(VoskelTradeWork *work);
void *VosktradeSave_BackupPlayersMet(VoskelTradeWork *work);
void VosktradeSave_RestoreSaveControl(VoskelTradeWork *work);
void VosktradeSave_RestoreVoskzuv(VoskelTradeWork *work);
void VosktradeSave_RestoreBlock1F(VoskelTradeWork *work);

// The received creature's copy the trade writes (the evolution party's first).
PartyVsk *VosktradeSave_GetReceived(VoskelTradeWork *work);

}  // namespace QZ_NS
