// The player's client at the end of a battle: each exit command's closing
// messages, the trainers' lines, the music and the money, one step a frame.

#include "m2/btl_client_exit.h"

#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btl_client_studio.h"
#include "m2/btl_main.h"
#include "m2/btl_string.h"
#include "m2/btlv_core_ops.h"
#include "m2/heap.h"
#include "m2/qms_data.h"
#include "m2/snd.h"
#include "m2/strbuf.h"

namespace QZ_NS {

namespace {

enum : u32 { LINE_CHARS = 256 };

BtlMainWork *Main(BattleClient *client) { return client->mainModule; }
u32 Self(BattleClient *client) { return client->clientId; }
u32 Player(BattleClient *client) { return GetPlayerClientID(Main(client)); }
u32 Opponent(BattleClient *client, u32 n) { return GetOpponentClientID(Main(client), Self(client), n); }
// With a single opponent, indexes 0 and 1 are expected to give the same client ID, so a difference
// means two trainers to show.
BOOL TwoOpponents(BattleClient *client) { return Opponent(client, 1) != Opponent(client, 0); }

void Msg(BattleClient *client, u32 id, s32 a = 0, s32 b = 0) {
  // A message's tags may name any of its arguments: the rest read 0.
  const s32 args[BTLSTR_ARGS] = {a, b};
  BtlvCore_StartMsgStd(client->viewCore, id, args);
}
BOOL MsgDone(BattleClient *client) { return BtlvCore_WaitMsg(client->viewCore); }

void PlayWinBgm(BattleClient *client) { QJL_SndBGMPlay(GetWinBGM(Main(client)), 0xFFFF); }

// The opponent of that index steps in to speak.
void TrainerEnters(BattleClient *client, u32 opponent) {
  // The slot gets its trainer before the animation is set on that slot, and the effect that brings
  // the slot in starts last.
  BtlvEffect_SetTrainer(GetClientTrainerClass(Main(client), Opponent(client, opponent)), EXIT_TRAINER_SLOT, 0, 0,
                        0);
  BtlvMcss_SetAnimation(BtlvEffect_GetMcss(), EXIT_TRAINER_SLOT, EXIT_TRAINER_ANIM);
  BtlvEffect_Start(EXIT_EFFECT_TRAINER_IN);
}

// The opponent's farewell line, when it has one; none shown is skipped.
void TrainerLine(BattleClient *client, u32 opponent) {
  BtlvCore_StartMsgTrainer(client->viewCore, GetClientTrainerID(Main(client), Opponent(client, opponent)),
                           EXIT_TRAINER_LINE);
}

} // namespace

// The report is two little-endian 16-bit values, the sender's client ID and the result as that
// sender saw it, where 1 is a win and 0 a loss. Bytes 02 00 01 00 mean client 2 won: an ally of
// client 2 gets 1, an opponent gets 1 - 1 = 0.
u32 GetBattleResultForClient(BattleClient *client) {
  const void *data = nullptr;
  const u32 length = BtlAdapter_GetRecvData(client->adapter, &data);
  if (!data || length < 4) return BTL_RES_DRAW;  // no report: neither side won
  const u8 *d = (const u8 *)data;
  const u32 sender = (u32)d[0] | (u32)d[1] << 8, result = (u32)d[2] | (u32)d[3] << 8;
  // Just 0 and 1 swap between the sides; a draw or any higher code reads the same from both.
  if (result <= 1 && !IsAllyClientID(sender, Self(client))) return 1 - result;
  return result;
}

// Prepares the text without showing it: the caller starts it later with BtlvCore_StartMadeMsg.
// FALSE means no line was prepared, so the caller must skip that step.
BOOL ShowTrainerWinLoseMsg(BattleClient *client, u32 result, u32 opponent) {
  const u32 foe = GetPlayerOpponentClientID(Main(client), opponent);
  // A message carried by the client itself takes precedence over the line stored for its trainer
  // ID.
  const QMSData *own = GetClientTrainerMsg(Main(client), foe, (s32)result);
  if (own && QMSData_IsNotEmpty(own)) {
    QJL_StrBuf *text = QMSData_ToString(own, (HeapID)(client->heapId | 0x8000));
    BtlvCore_CopyMsgStr(client->viewCore, text);
    QJL_StrBufFree(text);
    return TRUE;
  }
  const u32 trainer = GetClientTrainerID(Main(client), foe);
  // Leaves before the buffer is created, so there is nothing to free on this path.
  if (!trainer) return FALSE;
  QJL_StrBuf *text = QJL_StrBufCreate(LINE_CHARS, (HeapID)client->heapId);
  BtlString_LoadTrainerWinLoseMsg(text, trainer, result == 1);
  BtlvCore_CopyMsgStr(client->viewCore, text);
  QJL_StrBufFree(text);
  return TRUE;
}

// Returns TRUE once finished; until then the caller keeps *step between frames. A win runs 0, 1,
// 2, 3, then 4 to 6 for a second opponent, then 7, 8 if there is a bonus, and 13. A loss runs 0,
// 9, 10, 13.
BOOL BattleClient_ExitTrainerBattle(BattleClient *client, u32 *step) {
  // The film studio closes its battles its own way, on the player's client.
  if (GetStudioMode(Main(client))) return Self(client) == 0 ? Studio_ExitBattle(client, step) : TRUE;
  switch (*step) {
  case 0:
    if (GetBattleResultForClient(client) == 1) {
      PlayWinBgm(client);
      if (TwoOpponents(client)) Msg(client, EXIT_MSG_WIN_TWO, (s32)Opponent(client, 0), (s32)Opponent(client, 1));
      else Msg(client, EXIT_MSG_WIN_ONE, (s32)Opponent(client, 0));
      *step = 1;
    } else {
      // Anything but a win lands here, a draw included. For this battle type the exit ends at
      // once, with no message and no money taken.
      if (BtlSetup_IsBattleType(Main(client), EXIT_TYPE_NO_LOSS_SCENE)) return TRUE;
      Msg(client, EXIT_MSG_LOST, (s32)Player(client), (s32)Player(client));
      *step = 9;
    }
    return FALSE;
  // Steps 1 to 3 serve the first opponent and 4 to 6 repeat them for the second, hence the index
  // chosen from *step.
  case 1:
  case 4:
    if (!MsgDone(client)) return FALSE;
    TrainerEnters(client, *step == 1 ? 0 : 1);
    *step += 1;
    return FALSE;
  case 2:
  case 5:
    // The line waits for the entrance effect to finish.
    if (BtlvEffect_IsBusy()) return FALSE;
    TrainerLine(client, *step == 2 ? 0 : 1);
    *step += 1;
    return FALSE;
  case 3:
    if (!MsgDone(client)) return FALSE;
    if (TwoOpponents(client)) {
      BtlvEffect_Start(EXIT_EFFECT_TRAINER_OUT);
      *step = 4;
    } else {
      *step = 7;
    }
    return FALSE;
  case 6:
    if (!MsgDone(client)) return FALSE;
    *step = 7;
    [[fallthrough]];
  case 7: {
    // The step moves on in this same frame whether or not there is a prize, so FixPrizeMoney runs
    // once per exit.
    const s32 prize = FixPrizeMoney(Main(client));
    if (prize) Msg(client, EXIT_MSG_PRIZE, (s32)Player(client), prize);
    *step = GetBonusMoney(Main(client)) ? 8 : 13;
    return FALSE;
  }
  case 8: {
    // The prize message must be over before the bonus message replaces it.
    if (!MsgDone(client)) return FALSE;
    const s32 bonus = GetBonusMoney(Main(client));
    if (bonus) Msg(client, EXIT_MSG_BONUS, (s32)Player(client), bonus);
    *step = 13;
    return FALSE;
  }
  case 9: {
    if (!MsgDone(client)) return FALSE;
    // As with the prize, leaving the step at once keeps the loss from being calculated twice.
    const s32 loss = CalcLossMoney(Main(client));
    if (loss) Msg(client, EXIT_MSG_LOSS_MONEY, (s32)Self(client), loss);
    *step = 10;
    return FALSE;
  }
  case 10:
    if (!MsgDone(client)) return FALSE;
    Msg(client, EXIT_MSG_BLACKED_OUT, (s32)Self(client));
    *step = 13;
    return FALSE;
  // Step 13 has no case of its own: it waits here for the last message started.
  default: return MsgDone(client);
  }
}

BOOL BattleClient_ExitFacilityBattle(BattleClient *client, u32 *step) {
  // Tested every frame, so a canceled recording ends the exit at whatever step it has reached.
  if (client->flags & CLIENTFLAG_REC_CANCELED) return TRUE;
  // Read again each frame, because step 3 needs it for the second opponent; the received report
  // must stay in place until then.
  const u32 result = GetBattleResultForClient(client);
  switch (*step) {
  // Steps 0 and 3 bring in the first and second opponent. With a line they go on to 1 and 4;
  // without one they jump to 2 and 5, past the start of the text.
  case 0:
  case 3: {
    const u32 opponent = *step == 0 ? 0 : 1;
    if (*step == 0) {
      SetBattleResult(Main(client), (s32)result);
      if (result == 1) PlayWinBgm(client);
      // A draw or higher code has no trainer line, but its result has already been stored above.
      if (result > 1) return TRUE;
    }
    TrainerEnters(client, opponent);
    // A trainer with no line says nothing: the stale text isn't shown again.
    *step += ShowTrainerWinLoseMsg(client, result, opponent) ? 1 : 2;
    return FALSE;
  }
  case 1:
  case 4:
    if (BtlvEffect_IsBusy()) return FALSE;
    // Shows the text that ShowTrainerWinLoseMsg left in the view during the step before.
    BtlvCore_StartMadeMsg(client->viewCore);
    *step += 1;
    return FALSE;
  case 2:
    if (!MsgDone(client)) return FALSE;
    if (!TwoOpponents(client)) return TRUE;
    BtlvEffect_Start(EXIT_EFFECT_TRAINER_OUT);
    *step = 3;
    return FALSE;
  default: return MsgDone(client);
  }
}

BOOL BattleClient_ExitWildBattleWin(BattleClient *client, u32 *step) {
  if (*step == 0) {
    const s32 bonus = GetBonusMoney(Main(client));
    // Without a bonus message the step still advances, and the exit ends on the next call that
    // finds no message running.
    if (!BtlSetup_IsBattleType(Main(client), EXIT_TYPE_NO_BONUS) && bonus)
      Msg(client, EXIT_MSG_BONUS, (s32)Player(client), bonus);
    *step = 1;
    return FALSE;
  }
  return MsgDone(client);
}

BOOL BattleClient_ExitWildBattleLose(BattleClient *client, u32 *step) {
  switch (*step) {
  case 0:
    Msg(client, EXIT_MSG_LOST, (s32)Self(client));
    *step = 1;
    return FALSE;
  case 1: {
    if (!MsgDone(client)) return FALSE;
    // Calculated in the one frame that leaves this step, so the loss is worked out once.
    const s32 loss = CalcLossMoney(Main(client));
    if (loss) Msg(client, EXIT_MSG_WILD_LOSS_MONEY, (s32)Self(client), loss);
    *step = 2;
    return FALSE;
  }
  case 2:
    if (!MsgDone(client)) return FALSE;
    Msg(client, EXIT_MSG_BLACKED_OUT, (s32)Self(client));
    *step = 3;
    return FALSE;
  default: return MsgDone(client);
  }
}

BOOL BattleClient_ExitCommBattle(BattleClient *client, u32 *step) {
  switch (*step) {
  case 0: {
    if (client->flags & CLIENTFLAG_REC_CANCELED) return TRUE;
    const u32 result = GetBattleResultForClient(client);
    SetBattleResult(Main(client), (s32)result);
    static constexpr u32 kMessages[3] = {EXIT_MSG_COMM_LOSE, EXIT_MSG_COMM_WIN, EXIT_MSG_COMM_DRAW};
    // Must come before the table is indexed: it holds entries for results 0, 1 and 2.
    if (result > 2) return TRUE;
    const BOOL multi = IsMultiMode(Main(client));
    // Each multi battle message must directly follow its single battle one in the message IDs. A
    // multi draw, result 2, shows EXIT_MSG_COMM_DRAW + 1 and names both opponents.
    Msg(client, kMessages[result] + (multi ? 1 : 0), (s32)Opponent(client, 0), multi ? (s32)Opponent(client, 1) : 0);
    if (result == 1) {
      PlayWinBgm(client);
      *step = 1;
    } else {
      // A loss or draw fades the current music, and step 2 stops it once both message and fade are
      // over. After a win, step 1 leaves the winning music playing.
      QJL_SndBGMFadeOut(EXIT_BGM_FADE_FRAMES);
      *step = 2;
    }
    return FALSE;
  }
  case 1: return MsgDone(client);
  default:
    if (!MsgDone(client) || QJL_SndBGMIsFading()) return FALSE;
    QJL_SndBGMStopImmediate();
    return TRUE;
  }
}

BOOL BattleClient_ShowTimeUpMsg(BattleClient *client, u32 *step) {
  if (*step == 0) {
    Msg(client, EXIT_MSG_TIME_UP);
    *step = 1;
    return FALSE;
  }
  return MsgDone(client);
}

// A playback skipped forward has no view: nothing to show.
BOOL BattleClient_RecPlayExitTrainerBattle(BattleClient *client, u32 *step) {
  // The check comes first because the exit steps pass viewCore straight to the message calls.
  return client->viewCore ? BattleClient_ExitTrainerBattle(client, step) : TRUE;
}
BOOL BattleClient_RecPlayExitFacilityBattle(BattleClient *client, u32 *step) {
  return client->viewCore ? BattleClient_ExitFacilityBattle(client, step) : TRUE;
}
BOOL BattleClient_RecPlayExitCommBattle(BattleClient *client, u32 *step) {
  return client->viewCore ? BattleClient_ExitCommBattle(client, step) : TRUE;
}

} // namespace QZ_NS
