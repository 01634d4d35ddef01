// The player's client playing out an experience gain, one step a frame: the
// gauge fills, and at each level gained the stats, the level-up effect,
// message, jingle and window, then the moves of that level, with the
// question to forget an old move when four are known.

#include "m2/btl_client_exp.h"

#include "base/machine_mem.h"

#include "m2/btl_client.h"
#include "m2/btl_string.h"
#include "m2/btl_main.h"
#include "m2/btl_vren.h"
#include "m2/btlv_core.h"
#include "m2/btlv_core_ops.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scu.h"
#include "m2/dide_dovuvi.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/vsk_data.h"

namespace QZ_NS {

// One experience command runs at a time: its work is the program's.
QZ_MACHBSS static u32 sRemaining;
QZ_MACHBSS static u32 sCounter;  // frames, then the learning sequence's step
QZ_MACHBSS static BattleVrenLevelUp sLevelUp;
QZ_MACHBSS static u32 sLearnCursor;
QZ_MACHBSS static u16 sLearnMove;
QZ_MACHBSS static u8 sJingle;  // the level-up jingle was started over the pushed music
QZ_MACHBSS static u8 sAsked;   // the question of the running step is on screen
QZ_MACHBSS static u8 sAnswer;
QZ_MACHBSS static u8 sSlot;

namespace {

enum : u32 { P_MOVE = 54, NO_VIEW = 255 };

// A or B, or a touch. Without an input layer no key can come: the windows
// don't wait for one.
BOOL Pressed() {
  if (!GCTX_HIDGetInstance()) return TRUE;
  return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) || QJL_HIDIsTouchPressed();
}

// The jingle over the paused music, once, in the frame the text is complete.
void StartJingleWhenPrinted(BtlvCore *core) {
  if (sJingle || !BtlvCore_IsMsgJustDone(core)) return;
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  QJL_SndBGMPlay(EXP_JINGLE_LEVEL_UP, 0xFFFF);
  sJingle = 1;
}
// The music back once the jingle is over; true when nothing is left to wait for.
BOOL EndJingle() {
  if (!sJingle) return TRUE;
  if (QJL_SndBGMIsPlaying()) return FALSE;
  QJL_SndBGMPop();
  QJL_SndBGMSetPaused(FALSE);
  sJingle = 0;
  return TRUE;
}

void LearnMsg(BtlvCore *core, u32 id, u32 vrenId, u32 move, u8 wait, u32 (*callback)(u32) = nullptr) {
  Btlv_StringParam p;
  Btlv_StringParam_Setup(&p, BTLV_STR_LEARN, (u16)id);
  Btlv_StringParam_AddArg(&p, (s32)vrenId);
  Btlv_StringParam_AddArg(&p, (s32)move);
  Btlv_StringParam_SetWait(&p, wait);
  if (callback) BtlvCore_StartMsgCallback(core, &p, callback);
  else BtlvCore_StartMsg(core, &p);
}

// The question under the message, shown once its text is complete (or the
// message is over without that frame, as in a skip).
void AskWhenPrinted(BtlvCore *core, u32 yes, u32 no, s32 move) {
  if (sAsked || !(BtlvCore_IsMsgJustDone(core) || BtlvCore_WaitMsg(core))) return;
  Btlv_StringParam first, second;
  Btlv_StringParam_Setup(&first, BTLV_STR_YESNO, (u16)yes);
  Btlv_StringParam_Setup(&second, BTLV_STR_YESNO, (u16)no);
  if (move >= 0) {
    Btlv_StringParam_AddArg(&first, move);
    Btlv_StringParam_AddArg(&second, move);
  }
  BtlvCore_ShowYesNo(core, &first, &second, FALSE);
  sAsked = 1;
}

// The answer once the question is up and the message over; 1 is no.
BOOL Answered(BtlvCore *core) {
  if (!sAsked || !BtlvCore_WaitMsg(core) || !BtlvCore_PollYesNo(core, &sAnswer)) return FALSE;
  sAsked = 0;
  return TRUE;
}

} // namespace

u32 BattleClient_ForgetMoveSECallback(u32 event) {
  if (event == 3) {
    QJL_SndSEPlay(EXP_SE_FORGET);
    return FALSE;
  }
  if (event == 5) return QJL_SndIsPlaying(EXP_SE_FORGET);
  return FALSE;
}

BOOL BattleClient_LearnMoveSeq(BattleClient *client, u32 *step, BattleVren *creature) {
  BtlvCore *core = client->viewCore;
  PartyVsk *source = GetSrcData(creature);
  const u32 id = GetVrenID(creature);
  switch (*step) {
  case 0:
    sLearnCursor = 0;
    sLearnMove = 0;
    sJingle = sAsked = 0;
    *step = 1;
    [[fallthrough]];
  case 1: {
    const u32 next = VoskParty_LearnNextLevelMove(source, &sLearnCursor, (HeapID)client->heapId);
    if (next == 0) return TRUE;
    if (next == LEARN_MOVE_KNOWN) return FALSE;  // the next one, next frame
    if (next & LEARN_MOVE_NO_SLOT) {
      sLearnMove = (u16)(next & 0x7FFF);
      *step = 5;
    } else {
      sLearnMove = (u16)next;
      *step = 2;
    }
    return FALSE;
  }
  case 2:
    BattleVren_ReloadSrcData(creature);
    LearnMsg(core, LEARN_MSG_LEARNED, id, sLearnMove, BTLV_STR_WAIT_DEFAULT);
    *step = 3;
    return FALSE;
  case 3:
    StartJingleWhenPrinted(core);
    if (BtlvCore_WaitMsg(core)) *step = 4;
    return FALSE;
  case 4:
    if (EndJingle()) *step = 1;
    return FALSE;
  case 5:
    LearnMsg(core, LEARN_MSG_TOO_MANY, id, sLearnMove, EXP_MSG_WAIT_HOLD);
    sAsked = 0;
    *step = 6;
    return FALSE;
  case 6:
    AskWhenPrinted(core, LEARN_YESNO_FORGET, LEARN_YESNO_KEEP, -1);
    if (sAsked && BtlvCore_WaitMsg(core)) *step = 7;
    return FALSE;
  case 7: {
    if (!Answered(core)) return FALSE;
    if (sAnswer != 0) {
      *step = 10;
      return FALSE;
    }
    const s32 index = BattleParty_FindVrenID(client->party, id);
    BtlvCore_StartForgetMoveSelect(core, index < 0 ? 0u : (u32)index, sLearnMove);
    *step = 8;
    return FALSE;
  }
  case 8: {
    if (!BtlvCore_WaitForgetMoveSelect(core, &sSlot)) return FALSE;
    if (sSlot >= LEARN_SLOT_CANCEL) {
      *step = 5;
      return FALSE;
    }
    const u32 old = VoskParty_GetParam(source, P_MOVE + sSlot, nullptr);
    VoskParty_SetMove(source, sLearnMove, sSlot);
    LearnMsg(core, LEARN_MSG_FORGOT, id, old, BTLV_STR_WAIT_DEFAULT, BattleClient_ForgetMoveSECallback);
    *step = 9;
    return FALSE;
  }
  case 9:
    if (BtlvCore_WaitMsg(core)) *step = 2;
    return FALSE;
  case 10:
    LearnMsg(core, LEARN_MSG_STOP, id, sLearnMove, EXP_MSG_WAIT_HOLD);
    sAsked = 0;
    *step = 11;
    return FALSE;
  case 11:
    AskWhenPrinted(core, LEARN_YESNO_STOP, LEARN_YESNO_GO_ON, sLearnMove);
    if (sAsked && BtlvCore_WaitMsg(core)) *step = 12;
    return FALSE;
  case 12:
    if (!Answered(core)) return FALSE;
    if (sAnswer != 0) {
      *step = 5;
      return FALSE;
    }
    LearnMsg(core, LEARN_MSG_GAVE_UP, id, sLearnMove, BTLV_STR_WAIT_DEFAULT);
    *step = 13;
    return FALSE;
  default:
    if (BtlvCore_WaitMsg(core)) *step = 1;
    return FALSE;
  }
}

BOOL BattleClient_ScExpGain(BattleClient *client, u32 *step, const s32 *args) {
  if (args[0] < 0 || args[0] >= (s32)BTL_VRENS) return TRUE;
  const u32 id = (u32)args[0];
  BattleVren *v = GetVoskParam(client->container, id);
  if (!v) return TRUE;
  BtlvCore *core = client->viewCore;
  const u32 view = VrenIDToViewPos(client->mainModule, client->container, id);
  const BOOL gauge = view != NO_VIEW && BtlvEffect_CheckGaugeExist(view);
  switch (*step) {
  case 0:
    sRemaining = (u32)args[1];
    sCounter = 0;
    sJingle = 0;
    *step = 1;
    [[fallthrough]];
  case 1: {
    if (sRemaining == 0) {
      *step = 13;
      return FALSE;
    }
    u32 rest = sRemaining;
    if (BattleVren_AddExp(v, &rest, &sLevelUp)) {
      sRemaining = rest;
      *step = 3;
      return FALSE;
    }
    // No level reached (or, at level 100, none can be): the gauge for what was added.
    if (gauge) BtlvEffect_CalcGaugeExp(view, sRemaining, v);
    sRemaining = 0;
    *step = gauge ? 2 : 13;
    return FALSE;
  }
  case 2:
    if (!BtlvEffect_CheckExecuteGauge()) *step = 13;
    return FALSE;
  case 3:
    BattleVren_RecalcStats(v);
    DideDovuvi_RecordActivity(EXP_AVENUE_LEVEL_UP);
    BattleVren_ReloadSrcData(v);
    if (gauge) {
      BtlvEffect_CalcGaugeExpLevelUp(view, v);
      *step = 4;
    } else {
      *step = 6;
    }
    return FALSE;
  case 4:
    if (BtlvEffect_CheckExecuteGauge() || QJL_SndPlayerIsActiveAny()) return FALSE;
    BtlvCore_StartPosEffect(core, view, EXP_EFFECT_LEVEL_UP);
    *step = 5;
    return FALSE;
  case 5:
    if (BtlvCore_WaitPosEffect(core)) *step = 6;
    return FALSE;
  case 6: {
    const s32 msg[BTLSTR_ARGS] = {(s32)id, (s32)sLevelUp.level};
    BtlvCore_StartMsgStd(core, EXP_MSG_LEVEL_UP, msg);
    sJingle = 0;
    *step = 7;
    return FALSE;
  }
  case 7:
    StartJingleWhenPrinted(core);
    if (!BtlvCore_WaitMsg(core) || !EndJingle()) return FALSE;
    sCounter = 0;
    *step = 8;
    return FALSE;
  case 8:
    if (!Pressed() && ++sCounter <= EXP_AUTO_CLOSE_FRAMES) return FALSE;
    sCounter = 0;
    NotifyVrenLevelUp(client->mainModule, v);
    {
      // The window takes the level and the six gains as one row of values.
      const u16 gains[BTLV_SCU_LEVELUP_VALUES] = {sLevelUp.level,    sLevelUp.maxHP,     sLevelUp.attack,
                                                  sLevelUp.defense,  sLevelUp.spAttack, sLevelUp.spDefense,
                                                  sLevelUp.speed};
      BtlvCore_StartLevelUpWin(core, v, gains);
    }
    *step = 9;
    return FALSE;
  case 9:
    if (!BtlvCore_WaitLevelUpWin(core) || !Pressed()) return FALSE;
    BtlvCore_StartLevelUpStats(core);
    *step = 10;
    return FALSE;
  case 10:
    if (!BtlvCore_WaitLevelUpStats(core) || !Pressed()) return FALSE;
    BtlvCore_StartCloseLevelUpWin(core);
    *step = 11;
    return FALSE;
  case 11:
    if (!BtlvCore_WaitCloseLevelUpWin(core)) return FALSE;
    sCounter = 0;
    *step = 12;
    return FALSE;
  case 12:
    if (BattleClient_LearnMoveSeq(client, &sCounter, v)) *step = 1;
    return FALSE;
  default:
    SyncServerVrenMoves(client->mainModule, id);
    return TRUE;
  }
}

} // namespace QZ_NS
