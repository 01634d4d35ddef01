// The battle's entry sequences on the upper screen, one step a frame in the
// unit's sub-procedure slot. The wild single, trainer single and wild
// double are written out; the others run shared steps from tables, each
// step a small machine on the unit's sub-sequence.

#include "m2/btlv_scu_encount.h"

#include <cstring>
#include <initializer_list>

#include "gx/gx_disp.h"
#include "host/asset.h"

#include "base/machine_mem.h"

#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_string.h"
#include "m2/btlv_effect.h"
#include "m2/btlv_scu.h"
#include "m2/fade.h"

namespace QZ_NS {

// The first three are the lengths of the position lists below; VIEW_POSITIONS is the bound a view
// position must stay under before a sprite is added for it.
enum : u32 { SINGLE_VIEWS = 2, DOUBLE_VIEWS = 4, TRIPLE_VIEWS = 6, VIEW_POSITIONS = 8 };

// The view positions of each battle style's creatures, shown at once when
// the entry is skipped.
QZ_MACHDATA static u8 sSingleViewPos[SINGLE_VIEWS] = {};
QZ_MACHDATA static u8 sDoubleViewPos[DOUBLE_VIEWS] = {};
QZ_MACHDATA static u8 sTripleViewPos[TRIPLE_VIEWS] = {};
QZ_ASSET(QZ_GAME_CODE, "btlv_scu_encount_sSingleViewPos", sSingleViewPos, "u8")
QZ_ASSET(QZ_GAME_CODE, "btlv_scu_encount_sDoubleViewPos", sDoubleViewPos, "u8")
QZ_ASSET(QZ_GAME_CODE, "btlv_scu_encount_sTripleViewPos", sTripleViewPos, "u8")

namespace {

// A step is called once a frame and returns TRUE when it is done. It counts its own progress in
// seq, which must be 0 on its first call; RunTable sets it back between steps.
typedef BOOL (*EncountStep)(BtlvScu *unit, s32 *seq);

BtlMainWork *Main(BtlvScu *u) { return u->main; }
BtlvScuEntryWork &Work(BtlvScu *u) { return u->op.entry; }
u32 Type(BtlvScu *u) { return BtlSetup_GetBattleType(Main(u)); }
BOOL Comm(BtlvScu *u) { return Type(u) == BTL_KIND_COMM; }
BOOL Idle() { return !BtlvEffect_IsBusy(); }

void Hide(BtlvScu *u) { BtlvScu_StartMsgWinHide(u); }
BOOL Hidden(BtlvScu *u) { return BtlvScu_WaitMsgWinHide(u); }

// Formats into the unit's one text buffer and starts printing. The sequences let MsgDone return
// TRUE before the next message, because a new start replaces both the text and the stream of the
// one before.
void Msg(BtlvScu *u, u32 id, s32 a = 0, s32 b = 0, s32 c = 0, s32 d = 0) {
  const s32 args[BTLSTR_ARGS] = {a, b, c, d};
  BtlString_FormatStdMsgArgs(u->text, id, args);
  BtlvScu_StartMsg(u, u->text, ENC_MSG_WAIT, nullptr);
}
BOOL MsgDone(BtlvScu *u) { return BtlvScu_WaitMsg(u); }

// Slot i of the work takes the creature at a battle position (none there: id 31).
void TakePos(BtlvScu *u, u32 i, u32 pos) {
  BtlvScuEntryWork &w = Work(u);
  BattleVren *v = pos < BTL_POSITIONS ? VoskCon_GetPosVren(u->container, pos) : nullptr;
  w.vren[i] = v;
  w.battlePos[i] = (u8)pos;
  w.viewPos[i] = (u8)(pos < BTL_POSITIONS ? BattlePosToViewPos(Main(u), pos) : (u32)BTL_VIEW_NONE);
  w.vrenId[i] = (u8)(v ? GetVrenID(v) : (u32)BTLV_SCU_VREN_ID_NONE);
}
// In the steps here even view positions belong to the player's side and odd ones to the foe's: 0
// and 1 in a single, 2, 4 and 3, 5 in a double, and 2, 4, 6 and 3, 5, 7 in a triple.
void TakeView(BtlvScu *u, u32 i, u32 view) { TakePos(u, i, ViewPosToBattlePos(Main(u), view)); }
// Slots 0 to n-1 at the view positions, counting the creatures able to fight.
void TakeViews(BtlvScu *u, std::initializer_list<u32> views) {
  u32 i = 0, able = 0;
  for (u32 view : views) {
    TakeView(u, i, view);
    if (Work(u).vren[i] && CanVoskelBattle(Work(u).vren[i])) able++;
    i++;
  }
  Work(u).ableCount = (u8)able;
}
s32 Id(BtlvScu *u, u32 i) { return Work(u).vrenId[i]; }

// Both tests are needed: a slot may have no creature, and its view position may be the none value.
void AddSprite(BtlvScu *u, u32 i) {
  BtlvScuEntryWork &w = Work(u);
  if (w.vren[i] && w.viewPos[i] < VIEW_POSITIONS) BtlvEffect_AddVoskel(BattleVren_GetViewSrcData(w.vren[i]), w.viewPos[i]);
}
void ShowGauge(BtlvScu *u, u32 i) {
  if (Work(u).vren[i]) BtlvScu_ShowGauge(u, Work(u).battlePos[i]);
}
// The first n of the slots' sprites or gauges.
void AddSprites(BtlvScu *u, u32 n) {
  for (u32 i = 0; i < n; i++) AddSprite(u, i);
}
void ShowGauges(BtlvScu *u, u32 n) {
  for (u32 i = 0; i < n; i++) ShowGauge(u, i);
}
// One sprite, then more only while that many are able to fight.
u32 ShownCount(BtlvScu *u, u32 slots) {
  const u32 able = Work(u).ableCount;
  return able < 2 ? 1 : able < slots ? able : slots;
}

// The trainer is placed with an animation speed of 0, before the step that starts the entrance
// effect for its position.
void PutTrainer(BtlvScu *u, u32 client, u32 slot) {
  BtlvEffect_SetTrainer(GetClientTrainerClass(Main(u), client), slot, 0, 0, 0);
  BtlvEffect_SetVoskAnimeSpeed(slot, 0);
}
void BallGauge(BtlvScu *u, u32 a, u32 b, u32 side) {
  BtlvScuBallGauge request;
  BtlvScu_SetupBallGauge(u, &request, a, b, side);
  BtlvEffect_AddBallGauge(&request);
}

u32 Player(BtlvScu *u) { return u->clientId; }
u32 Foe(BtlvScu *u, u32 n) { return GetOpponentClientID(Main(u), Player(u), n); }

// ---- skipping: every creature of the style at once, then the end

BOOL Skip(BtlvScu *u, s32 *seq) {
  if (*seq != 0) return TRUE;
  const u8 *views = sSingleViewPos;
  u32 count = SINGLE_VIEWS;
  switch (BtlSetup_GetBattleStyle(Main(u))) {
  case BTL_STYLE_SINGLE: break;
  case BTL_STYLE_DOUBLE: views = sDoubleViewPos, count = DOUBLE_VIEWS; break;
  default: views = sTripleViewPos, count = TRIPLE_VIEWS; break;
  }
  for (u32 i = 0; i < count; i++) {
    if (views[i] >= VIEW_POSITIONS) continue;  // a position past the range shows nothing
    // Slot 0 is reused for each creature, which works because its sprite and gauge are both
    // requested before the next one is taken.
    TakeView(u, 0, views[i]);
    AddSprite(u, 0);
    ShowGauge(u, 0);
  }
  *seq = 1;
  return FALSE;
}

// ---- the sequences written out

BOOL WildSingle(s32 *seq, void *arg) {
  BtlvScu *u = (BtlvScu *)arg;
  if (u->skipping) return Skip(u, seq);
  switch (*seq) {
  case 0:
    TakeView(u, 0, 1);
    Hide(u);
    break;
  case 1:
    if (!Hidden(u)) return FALSE;
    AddSprite(u, 0);
    break;
  case 2:
    BtlvEffect_StartPos(1, ENC_EFFECT_WILD_IN);
    // The fade-in starts only after the sprite has been added and its effect begun, so the picture
    // does not come up without the creature.
    BtlvScu_EncountFadeIn(ENC_FADE_SPEED);
    break;
  case 3:
    if (!Idle()) return FALSE;
    Msg(u, BtlvScu_GetWildEncountMsg(u), Id(u, 0));
    break;
  case 4:
    if (!MsgDone(u)) return FALSE;
    ShowGauge(u, 0);
    Hide(u);
    break;
  case 5:
    if (!Hidden(u)) return FALSE;
    BtlvEffect_Start(Type(u) == BTL_KIND_CAPTURE_DEMO ? ENC_EFFECT_DEMO_THROW : ENC_EFFECT_THROW);
    break;
  case 6:
    if (!Idle()) return FALSE;
    // Slot 0 now passes from the foe to the player's creature. The foe's message, sprite and gauge
    // must be requested before this point, as the slot no longer knows it.
    TakeView(u, 0, 0);
    AddSprite(u, 0);
    BtlvEffect_Start(ENC_EFFECT_PLAYER_OUT);
    Msg(u, 11, Id(u, 0));
    break;
  case 7:
    if (!MsgDone(u)) return FALSE;
    Hide(u);
    break;
  case 8:
    if (!Hidden(u)) return FALSE;
    break;
  default:
    if (!Idle()) return FALSE;
    ShowGauge(u, 0);
    return TRUE;
  }
  ++*seq;
  return FALSE;
}

// The foe stays in slot 0 and the player's creature takes slot 1, so the foe's gauge can still be
// shown in case 7, after its sprite went out in case 5. The foe's client id is kept in the work
// between frames.
BOOL TrainerSingle(s32 *seq, void *arg) {
  BtlvScu *u = (BtlvScu *)arg;
  if (u->skipping) return Skip(u, seq);
  BtlvScuEntryWork &w = Work(u);
  switch (*seq) {
  case 0:
    w.client[0] = (u8)BattlePosToClientID(Main(u), ViewPosToBattlePos(Main(u), 1));
    w.trainerSlot[0] = ENC_TRAINER_SLOT;
    PutTrainer(u, w.client[0], ENC_TRAINER_SLOT);
    Hide(u);
    break;
  case 1:
    if (!Hidden(u)) return FALSE;
    BtlvEffect_StartPos(1, ENC_EFFECT_TRAINER_IN);
    BtlvScu_EncountFadeIn(ENC_FADE_SPEED);
    break;
  case 2:
    if (!Idle()) return FALSE;
    BallGauge(u, w.client[0], ENC_CLIENT_NONE, ENC_SIDE_FOE);
    Msg(u, 7, w.client[0]);
    break;
  case 3:
    if (!MsgDone(u)) return FALSE;
    BtlvEffect_StartPos(1, ENC_EFFECT_TRAINER_OUT);
    Hide(u);
    break;
  case 4:
    if (!Hidden(u) || !Idle()) return FALSE;
    TakeView(u, 0, 1);
    Msg(u, 14, w.client[0], Id(u, 0));
    break;
  case 5:
    if (!MsgDone(u)) return FALSE;
    AddSprite(u, 0);
    BtlvEffect_StartPos(1, ENC_EFFECT_FOES_OUT);
    BtlvEffect_DelBallGauge(ENC_SIDE_FOE);
    Hide(u);
    break;
  case 6:
    if (!Hidden(u) || !Idle()) return FALSE;
    BallGauge(u, Player(u), ENC_CLIENT_NONE, ENC_SIDE_PLAYER);
    break;
  case 7:
    ShowGauge(u, 0);
    BtlvEffect_Start(ENC_EFFECT_THROW);
    break;
  case 8:
    // The player's creature waits for the throw and for the ball gauge, as IsBallGaugeBusy is
    // asked separately from the effect system's own busy state.
    if (!Idle() || BtlvEffect_IsBallGaugeBusy(ENC_SIDE_PLAYER)) return FALSE;
    TakeView(u, 1, 0);
    AddSprite(u, 1);
    BtlvEffect_Start(ENC_EFFECT_PLAYER_OUT);
    Msg(u, 11, Id(u, 1));
    break;
  case 9:
    if (!MsgDone(u)) return FALSE;
    BtlvEffect_DelBallGauge(ENC_SIDE_PLAYER);
    Hide(u);
    break;
  case 10:
    if (!Hidden(u)) return FALSE;
    if (u->msgWin) {
      // The same clear values as the message window uses elsewhere: 0 in studio mode 2, otherwise
      // 12.
      QJL_BitmapFill(BmpWin_GetBitmap(u->msgWin), GetStudioMode(Main(u)) == 2 ? 0 : 12);
      BmpWin_FlushChar(u->msgWin);
    }
    break;
  default:
    if (!Idle()) return FALSE;
    ShowGauge(u, 1);
    return TRUE;
  }
  ++*seq;
  return FALSE;
}

// The wild pair comes into view; the whole wild double goes on to the
// player's pair, the pair's own step ends with the window hidden.
BOOL WildDoubleSteps(BtlvScu *u, s32 *seq, bool pairOnly) {
  switch (*seq) {
  case 0: {
    const u32 own = GetClientBattlePos(Main(u), Player(u), 0);
    // The wild pair is found from the player's own first battle position, and its view positions
    // follow from that.
    TakePos(u, 0, GetOpposingPos(Main(u), own, 0));
    TakePos(u, 1, GetOpposingPos(Main(u), own, 1));
    Hide(u);
    break;
  }
  case 1:
    if (!Hidden(u)) return FALSE;
    AddSprite(u, 0);
    break;
  case 2:
    if (!Idle()) return FALSE;
    AddSprite(u, 1);
    BtlvEffect_StartPos(Work(u).viewPos[1], ENC_EFFECT_WILD_IN);
    BtlvScu_EncountFadeIn(ENC_FADE_SPEED);
    break;
  case 3:
    if (!Idle()) return FALSE;
    Msg(u, 2, Id(u, 0), Id(u, 1));
    break;
  case 4:
    if (!MsgDone(u)) return FALSE;
    ShowGauges(u, 2);
    Hide(u);
    break;
  case 5:
    if (!Hidden(u)) return FALSE;
    if (pairOnly) return TRUE;
    BtlvEffect_Start(ENC_EFFECT_THROW);
    break;
  case 6:
    if (!Idle()) return FALSE;
    // The player's pair takes over slots 0 and 1. That is possible because the wild pair's gauges
    // were requested in case 4.
    TakeViews(u, {2, 4});
    AddSprites(u, 2);
    BtlvEffect_Start(ENC_EFFECT_PLAYER_OUT);
    Msg(u, 12, Id(u, 0), Id(u, 1));
    break;
  case 7:
    if (!MsgDone(u)) return FALSE;
    Hide(u);
    break;
  case 8:
    if (!Hidden(u) || !Idle()) return FALSE;
    ShowGauges(u, 2);
    break;
  default: return Idle();
  }
  ++*seq;
  return FALSE;
}

BOOL WildDouble(s32 *seq, void *arg) {
  BtlvScu *u = (BtlvScu *)arg;
  if (u->skipping) return Skip(u, seq);
  return WildDoubleSteps(u, seq, false);
}

// ---- the shared steps

BOOL StepTrainerAppearOf(BtlvScu *u, s32 *seq, u32 client) {
  switch (*seq) {
  case 0:
    Work(u).client[0] = (u8)client;
    Work(u).trainerSlot[0] = ENC_TRAINER_SLOT;
    PutTrainer(u, client, ENC_TRAINER_SLOT);
    Hide(u);
    break;
  case 1:
    if (!Hidden(u)) return FALSE;
    BtlvEffect_StartPos(ENC_TRAINER_SLOT, ENC_EFFECT_TRAINER_IN);
    BtlvScu_EncountFadeIn(ENC_FADE_SPEED);
    break;
  case 2:
    if (!Idle()) return FALSE;
    BallGauge(u, client, ENC_CLIENT_NONE, ENC_SIDE_FOE);
    // A link battle takes message 8, other battles message 7.
    Msg(u, Comm(u) ? 8 : 7, (s32)client);
    break;
  case 3:
    if (!MsgDone(u)) return FALSE;
    BtlvEffect_StartPos(ENC_TRAINER_SLOT, ENC_EFFECT_TRAINER_OUT);
    Hide(u);
    break;
  // The end waits for both the hidden window and the effect, since the next step may start a
  // message at once.
  default: return Hidden(u) && Idle();
  }
  ++*seq;
  return FALSE;
}

} // namespace

BOOL BtlvScu_StepTrainerAppear(BtlvScu *u, s32 *seq) {
  return StepTrainerAppearOf(u, seq, GetPlayerOpponentClientID(Main(u), 0));
}

BOOL BtlvScu_StepTrainersAppear(BtlvScu *u, s32 *seq) {
  // The two ids are looked up again on each call instead of being kept. If both are the same there
  // is a single opponent, and the step for one trainer does the work from the same seq.
  const u32 a = GetPlayerOpponentClientID(Main(u), 0), b = GetPlayerOpponentClientID(Main(u), 1);
  if (a == b) return StepTrainerAppearOf(u, seq, a);
  switch (*seq) {
  case 0:
    Work(u).client[0] = (u8)a, Work(u).client[1] = (u8)b;
    Work(u).trainerSlot[0] = ENC_TRAINER_SLOT_A, Work(u).trainerSlot[1] = ENC_TRAINER_SLOT_B;
    PutTrainer(u, a, ENC_TRAINER_SLOT_A);
    PutTrainer(u, b, ENC_TRAINER_SLOT_B);
    Hide(u);
    break;
  case 1:
    if (!Hidden(u)) return FALSE;
    // One entrance effect is started, at the first slot, for the pair of trainers; the exit in
    // case 3 is done the same way.
    BtlvEffect_StartPos(ENC_TRAINER_SLOT_A, ENC_EFFECT_TRAINER_IN);
    BtlvScu_EncountFadeIn(ENC_FADE_SPEED);
    break;
  case 2:
    if (!Idle()) return FALSE;
    BallGauge(u, a, b, ENC_SIDE_FOE);
    Msg(u, Comm(u) ? 10 : 9, (s32)a, (s32)b);
    break;
  case 3:
    if (!MsgDone(u)) return FALSE;
    BtlvEffect_StartPos(ENC_TRAINER_SLOT_A, ENC_EFFECT_TRAINER_OUT);
    Hide(u);
    break;
  default: return Hidden(u) && Idle();
  }
  ++*seq;
  return FALSE;
}

BOOL BtlvScu_StepWildDoubleAppear(BtlvScu *u, s32 *seq) { return WildDoubleSteps(u, seq, true); }

// Expects the foe's ball gauge to be up already and removes it. The sprite goes out in case 2
// while the window may still be fading, and case 3 waits for both before the gauge is shown.
BOOL BtlvScu_StepEnemySendOutSingle(BtlvScu *u, s32 *seq) {
  switch (*seq) {
  case 0:
    Work(u).client[0] = (u8)Foe(u, 0);
    TakeView(u, 0, 1);
    Msg(u, BtlvScu_GetSendOutMsg(u, 1), Work(u).client[0], Id(u, 0));
    break;
  case 1:
    if (!MsgDone(u)) return FALSE;
    Hide(u);
    break;
  case 2:
    AddSprite(u, 0);
    BtlvEffect_StartPos(1, ENC_EFFECT_FOES_OUT);
    BtlvEffect_DelBallGauge(ENC_SIDE_FOE);
    break;
  case 3:
    if (!Hidden(u) || !Idle()) return FALSE;
    ShowGauge(u, 0);
    break;
  default: return TRUE;
  }
  ++*seq;
  return FALSE;
}

BOOL BtlvScu_StepPlayerSendOutSingle(BtlvScu *u, s32 *seq) {
  switch (*seq) {
  case 0: BallGauge(u, Player(u), ENC_CLIENT_NONE, ENC_SIDE_PLAYER); break;
  case 1:
    if (!Idle()) return FALSE;
    BtlvEffect_Start(ENC_EFFECT_THROW);
    break;
  case 2:
    // The player's ball gauge was asked for in case 0 and stays up during the throw; it must have
    // settled before the creature comes out, and it is removed once the message is over.
    if (!Idle() || BtlvEffect_IsBallGaugeBusy(ENC_SIDE_PLAYER)) return FALSE;
    TakeView(u, 0, 0);
    AddSprite(u, 0);
    BtlvEffect_Start(ENC_EFFECT_PLAYER_OUT);
    Msg(u, 11, Id(u, 0));
    break;
  case 3:
    if (!MsgDone(u)) return FALSE;
    BtlvEffect_DelBallGauge(ENC_SIDE_PLAYER);
    Hide(u);
    break;
  case 4:
    if (!Hidden(u) || !Idle()) return FALSE;
    ShowGauge(u, 0);
    break;
  default: return TRUE;
  }
  ++*seq;
  return FALSE;
}

// One opponent sends out both creatures with one message. Two opponents each get a message of
// their own, but the sprites come out together in case 4, after the second message has gone.
BOOL BtlvScu_StepEnemySendOutDouble(BtlvScu *u, s32 *seq) {
  const u32 a = Foe(u, 0), b = Foe(u, 1);
  if (a == b) {
    switch (*seq) {
    case 0:
      Work(u).client[0] = (u8)a;
      TakeViews(u, {3, 5});
      Msg(u, BtlvScu_GetSendOutMsg(u, Work(u).ableCount), (s32)a, Id(u, 0), Id(u, 1));
      break;
    case 1:
      if (!MsgDone(u)) return FALSE;
      Hide(u);
      break;
    case 2:
      AddSprites(u, ShownCount(u, 2));
      BtlvEffect_StartPos(3, ENC_EFFECT_FOES_OUT);
      BtlvEffect_DelBallGauge(ENC_SIDE_FOE);
      break;
    case 3:
      if (!Hidden(u) || !Idle()) return FALSE;
      ShowGauges(u, ShownCount(u, 2));
      break;
    default: return TRUE;
    }
    ++*seq;
    return FALSE;
  }
  switch (*seq) {
  case 0:
    Work(u).client[0] = (u8)a, Work(u).client[1] = (u8)b;
    TakePos(u, 0, GetClientBattlePos(Main(u), a, 0));
    TakePos(u, 1, GetClientBattlePos(Main(u), b, 0));
    Msg(u, BtlvScu_GetSendOutMsg(u, 1), (s32)a, Id(u, 0));
    break;
  // Both messages are waited for and hidden in the same way; seq still tells them apart, so 1 goes
  // on to the second message and 3 to the sprites.
  case 1:
  case 3:
    if (!MsgDone(u)) return FALSE;
    Hide(u);
    break;
  case 2:
    if (!Hidden(u)) return FALSE;
    Msg(u, BtlvScu_GetSendOutMsg(u, 1), (s32)b, Id(u, 1));
    break;
  case 4:
    if (!Hidden(u)) return FALSE;
    AddSprites(u, 2);
    BtlvEffect_StartPos(3, ENC_EFFECT_FOES_OUT);
    BtlvEffect_DelBallGauge(ENC_SIDE_FOE);
    Hide(u);
    break;
  case 5:
    if (!Hidden(u) || !Idle()) return FALSE;
    ShowGauges(u, 2);
    break;
  default: return TRUE;
  }
  ++*seq;
  return FALSE;
}

// Without an ally the player sends out both creatures. With one, the ally's creature is named
// first and the player's own second, while the two sprites are added together between the
// messages.
BOOL BtlvScu_StepPlayerSendOutDouble(BtlvScu *u, s32 *seq) {
  const u32 ally = GetPlayerAllyClientID(Main(u));
  if (ally == ENC_CLIENT_NONE) {
    switch (*seq) {
    case 0: BallGauge(u, Player(u), ENC_CLIENT_NONE, ENC_SIDE_PLAYER); break;
    case 1:
      if (!Idle()) return FALSE;
      BtlvEffect_Start(ENC_EFFECT_THROW);
      break;
    case 2:
      if (!Idle() || BtlvEffect_IsBallGaugeBusy(ENC_SIDE_PLAYER)) return FALSE;
      TakeViews(u, {2, 4});
      AddSprites(u, ShownCount(u, 2));
      BtlvEffect_Start(ENC_EFFECT_PLAYER_OUT);
      Msg(u, Work(u).ableCount >= 2 ? 12 : 11, Id(u, 0), Id(u, 1));
      break;
    case 3:
      if (!MsgDone(u)) return FALSE;
      BtlvEffect_DelBallGauge(ENC_SIDE_PLAYER);
      Hide(u);
      break;
    case 4:
      if (!Hidden(u) || !Idle()) return FALSE;
      ShowGauges(u, ShownCount(u, 2));
      break;
    default: return TRUE;
    }
    ++*seq;
    return FALSE;
  }
  // The lowest bit of the trainer index gives the player's slot and the other slot is the
  // partner's: index 3 gives own 1 and partner 0. The slots are those filled from views 2 and 4.
  const u32 own = GetPlayerMultiTrainerIndex(Main(u)) & 1, partner = own ^ 1;
  switch (*seq) {
  case 0: {
    const u32 p = Player(u);
    // The lower client id is passed first, whichever of the two is the player. For player 2 and
    // ally 0 the gauge gets 0 and then 2, so client 0's balls fill the first three places.
    BallGauge(u, p < ally ? p : ally, p < ally ? ally : p, ENC_SIDE_PLAYER);
    break;
  }
  case 1:
    if (!Idle()) return FALSE;
    BtlvEffect_Start(ENC_EFFECT_THROW_PAIR);
    break;
  case 2:
    if (!Idle() || BtlvEffect_IsBallGaugeBusy(ENC_SIDE_PLAYER)) return FALSE;
    TakeViews(u, {2, 4});
    // An ally run by the computer takes message 14, another player message 17.
    Msg(u, IsClientNPCTrainer(Main(u), ally) ? 14 : 17, (s32)ally, Id(u, partner));
    break;
  case 3:
    if (!MsgDone(u)) return FALSE;
    BtlvEffect_DelBallGauge(ENC_SIDE_PLAYER);
    Hide(u);
    break;
  case 4:
    if (!Hidden(u)) return FALSE;
    AddSprites(u, 2);
    BtlvEffect_Start(ENC_EFFECT_PLAYER_OUT);
    Msg(u, 11, Id(u, own));
    break;
  case 5:
    if (!MsgDone(u)) return FALSE;
    Hide(u);
    break;
  case 6:
    if (!Hidden(u) || !Idle()) return FALSE;
    ShowGauges(u, 2);
    break;
  default: return TRUE;
  }
  ++*seq;
  return FALSE;
}

// One client sends out all three, so unlike the double there is no branch for a second opponent.
// The count of able creatures picks the message first and then the number of sprites and gauges.
BOOL BtlvScu_StepEnemySendOutTriple(BtlvScu *u, s32 *seq) {
  switch (*seq) {
  case 0:
    Work(u).client[0] = (u8)Foe(u, 0);
    TakeViews(u, {3, 5, 7});
    Msg(u, BtlvScu_GetSendOutMsg(u, Work(u).ableCount), Work(u).client[0], Id(u, 0), Id(u, 1), Id(u, 2));
    break;
  case 1:
    if (!MsgDone(u)) return FALSE;
    Hide(u);
    break;
  case 2:
    AddSprites(u, ShownCount(u, 3));
    BtlvEffect_StartPos(3, ENC_EFFECT_FOES_OUT);
    BtlvEffect_DelBallGauge(ENC_SIDE_FOE);
    break;
  case 3:
    if (!Hidden(u) || !Idle()) return FALSE;
    ShowGauges(u, ShownCount(u, 3));
    break;
  default: return TRUE;
  }
  ++*seq;
  return FALSE;
}

BOOL BtlvScu_StepPlayerSendOutTriple(BtlvScu *u, s32 *seq) {
  switch (*seq) {
  case 0: BallGauge(u, Player(u), ENC_CLIENT_NONE, ENC_SIDE_PLAYER); break;
  case 1:
    if (!Idle()) return FALSE;
    BtlvEffect_Start(ENC_EFFECT_THROW);
    break;
  case 2: {
    if (!Idle() || BtlvEffect_IsBallGaugeBusy(ENC_SIDE_PLAYER)) return FALSE;
    TakeViews(u, {2, 4, 6});
    AddSprites(u, ShownCount(u, 3));
    BtlvEffect_Start(ENC_EFFECT_PLAYER_OUT);
    const u32 able = Work(u).ableCount;
    // The message follows the number able to fight: 13 for three, 12 for two, 11 for one or none.
    // Three ids are passed in each case.
    Msg(u, able >= 3 ? 13 : able == 2 ? 12 : 11, Id(u, 0), Id(u, 1), Id(u, 2));
    break;
  }
  case 3:
    if (!MsgDone(u)) return FALSE;
    BtlvEffect_DelBallGauge(ENC_SIDE_PLAYER);
    Hide(u);
    break;
  case 4:
    if (!Hidden(u) || !Idle()) return FALSE;
    ShowGauges(u, ShownCount(u, 3));
    break;
  default: return TRUE;
  }
  ++*seq;
  return FALSE;
}

namespace {

// ---- the tables: entries in order, a column per player client id where
// a link battle shows client 1's creatures first on both machines

struct StepRow {
  EncountStep steps[2];
};
struct StepTable {
  const StepRow *rows;
  u32 count;
};

#define SAME(step) {{step, step}}
// Client 0 takes the left column and sees the foe, client 1, send out first. Client 1 takes the
// right column and sends out its own first, so both screens show the same order.
QZ_MACHDATA StepRow sSingleCommSteps[3] = {
    SAME(BtlvScu_StepTrainerAppear),
    {{BtlvScu_StepEnemySendOutSingle, BtlvScu_StepPlayerSendOutSingle}},
    {{BtlvScu_StepPlayerSendOutSingle, BtlvScu_StepEnemySendOutSingle}},
};
QZ_MACHDATA StepRow sDoubleWildMultiSteps[2] = {
    SAME(BtlvScu_StepWildDoubleAppear),
    SAME(BtlvScu_StepPlayerSendOutDouble),
};
QZ_MACHDATA StepRow sDoubleTrainerSteps[3] = {
    SAME(BtlvScu_StepTrainerAppear),
    SAME(BtlvScu_StepEnemySendOutDouble),
    SAME(BtlvScu_StepPlayerSendOutDouble),
};
QZ_MACHDATA StepRow sDoubleTrainerMultiSteps[3] = {
    SAME(BtlvScu_StepTrainersAppear),
    SAME(BtlvScu_StepEnemySendOutDouble),
    SAME(BtlvScu_StepPlayerSendOutDouble),
};
QZ_MACHDATA StepRow sDoubleCommSteps[3] = {
    SAME(BtlvScu_StepTrainerAppear),
    {{BtlvScu_StepEnemySendOutDouble, BtlvScu_StepPlayerSendOutDouble}},
    {{BtlvScu_StepPlayerSendOutDouble, BtlvScu_StepEnemySendOutDouble}},
};
QZ_MACHDATA StepRow sDoubleCommMultiSteps[3] = {
    SAME(BtlvScu_StepTrainersAppear),
    SAME(BtlvScu_StepEnemySendOutDouble),
    SAME(BtlvScu_StepPlayerSendOutDouble),
};
QZ_MACHDATA StepRow sTripleSteps[3] = {
    SAME(BtlvScu_StepTrainerAppear),
    SAME(BtlvScu_StepEnemySendOutTriple),
    SAME(BtlvScu_StepPlayerSendOutTriple),
};
QZ_MACHDATA StepRow sTripleCommSteps[3] = {
    SAME(BtlvScu_StepTrainerAppear),
    {{BtlvScu_StepEnemySendOutTriple, BtlvScu_StepPlayerSendOutTriple}},
    {{BtlvScu_StepPlayerSendOutTriple, BtlvScu_StepEnemySendOutTriple}},
};
#undef SAME

// The rows must stay in the order of the T_ values below, because sTable indexes this array
// directly. Each count must match the length of its step list, as RunTable has no other end mark.
QZ_MACHDATA StepTable sTables[8] = {
    {sSingleCommSteps, 3},    {sDoubleWildMultiSteps, 2}, {sDoubleTrainerSteps, 3}, {sDoubleTrainerMultiSteps, 3},
    {sDoubleCommSteps, 3},    {sDoubleCommMultiSteps, 3}, {sTripleSteps, 3},        {sTripleCommSteps, 3},
};
enum : u8 {
  T_SINGLE_COMM,
  T_DOUBLE_WILD_MULTI,
  T_DOUBLE_TRAINER,
  T_DOUBLE_TRAINER_MULTI,
  T_DOUBLE_COMM,
  T_DOUBLE_COMM_MULTI,
  T_TRIPLE,
  T_TRIPLE_COMM,
};
// There is one such value for the whole program, not one per unit, so two table entries cannot run
// side by side.
QZ_MACHBSS u8 sTable;  // the table the running entry follows

// Calls the current step until it returns TRUE, then moves to the next row with seq back at 0. The
// next step starts on the following frame, but the end of the last row is reported in the same
// call.
BOOL RunTable(s32 *seq, void *arg) {
  BtlvScu *u = (BtlvScu *)arg;
  if (u->skipping) return Skip(u, seq);
  const StepTable &t = sTables[sTable];
  if (u->entryStep >= t.count) return TRUE;
  // Only client 1 takes the second column; the other ids use the first.
  const u32 column = Player(u) == 1 ? 1 : 0;
  if (!t.rows[u->entryStep].steps[column](u, seq)) return FALSE;
  u->entryStep++;
  *seq = 0;
  return u->entryStep >= t.count;
}

// The sequence for the battle's style and type; none for a double of type 4 and above.
BtlvScuProc ChooseSequence(BtlvScu *u) {
  const u32 type = Type(u);
  const BOOL multi = IsMultiMode(Main(u));
  // Choosing a table also stores its number in sTable, so ChooseSequence changes state and should
  // be called only when an entry is about to start.
  auto table = [](u8 t) {
    sTable = t;
    return (BtlvScuProc)RunTable;
  };
  switch (BtlSetup_GetBattleStyle(Main(u))) {
  case BTL_STYLE_SINGLE:
    if (type == BTL_KIND_TRAINER || type == BTL_KIND_FACILITY) return TrainerSingle;
    if (type == BTL_KIND_COMM) return table(T_SINGLE_COMM);
    // In a single battle whatever is not a trainer, facility or link battle counts as wild, which
    // includes the capture demo that WildSingle tests for.
    return WildSingle;
  case BTL_STYLE_DOUBLE:
    switch (type) {
    case BTL_KIND_WILD: return multi ? table(T_DOUBLE_WILD_MULTI) : (BtlvScuProc)WildDouble;
    case BTL_KIND_TRAINER:
    case BTL_KIND_FACILITY: return table(multi ? T_DOUBLE_TRAINER_MULTI : T_DOUBLE_TRAINER);
    case BTL_KIND_COMM: return table(multi ? T_DOUBLE_COMM_MULTI : T_DOUBLE_COMM);
    default: return nullptr;
    }
  default: return table(type == BTL_KIND_COMM ? T_TRIPLE_COMM : T_TRIPLE);
  }
}

} // namespace

// Trainer and link battles have three messages each, for one, two and more creatures; with a count
// of 0 the last of them is taken. Other types know just one or two.
u32 BtlvScu_GetSendOutMsg(BtlvScu *u, u32 count) {
  switch (Type(u)) {
  case BTL_KIND_TRAINER:
  case BTL_KIND_FACILITY: return count == 1 ? 14 : count == 2 ? 15 : 16;
  case BTL_KIND_COMM: return count == 1 ? 17 : count == 2 ? 18 : 19;
  default: return count == 1 ? 1 : 2;
  }
}

// The flags are tested in a fixed order and the first one set wins, so a battle with both the
// message 6 and message 3 flags gets 6. Message 1 is the fallback.
u32 BtlvScu_GetWildEncountMsg(BtlvScu *u) {
  BtlMainWork *w = Main(u);
  if (BtlSetup_IsBattleType(w, ENC_FLAG_WILD_MSG_6)) return 6;
  if (BtlSetup_IsBattleType(w, ENC_FLAG_WILD_MSG_3)) return 3;
  if (BtlSetup_IsBattleType(w, ENC_FLAG_WILD_MSG_200)) return 200;
  if (BtlSetup_IsBattleType(w, ENC_FLAG_WILD_MSG_4)) return 4;
  if (BtlSetup_IsBattleType(w, ENC_FLAG_WILD_MSG_5)) return 5;
  return 1;
}

void BtlvScu_SetupBallGauge(BtlvScu *u, BtlvScuBallGauge *request, u32 clientA, u32 clientB, u32 side) {
  std::memset(request, 0, sizeof *request);
  request->side = (u8)side;
  request->studioMode = GetStudioMode(Main(u));
  // A clientB outside the client range means one party, which then fills all the places.
  const BOOL two = clientB < BTL_CLIENTS;
  for (u32 slot = 0; slot < BTL_PARTY_MAX; slot++) {
    // With two clients each gets three places: place 4 is member 1 of clientB, place 2 is member 2
    // of clientA. Members past the third are not shown then.
    const u32 client = two && slot >= 3 ? clientB : clientA;
    const u32 member = two && slot >= 3 ? slot - 3 : slot;
    if (client >= BTL_CLIENTS) continue;
    const BattleVren *v = GetClientVrenData(u->container, client, member);
    u8 state = 0;
    // A fainted creature is marked as such before it counts as unable.
    if (!v) state = 0;
    else if (IsFainted(v)) state = 2;
    else if (!CanVoskelBattle(v)) state = 0;
    else if (GetBattleVrenStatus(v)) state = 3;
    else state = 1;
    request->ballState[slot] = state;
  }
}

void BtlvScu_EncountFadeIn(u32 speed) {
  // The fade begins from the colour the screen already has: a brightness above 0 is a whitened
  // screen, anything else goes from black. A fixed colour would make the picture jump at the first
  // frame.
  const u32 mode = GX_GetMasterBrightness() > 0 ? (u32)(FADE_MAIN_WHITE | FADE_SUB_WHITE)
                                                : (u32)(FADE_MAIN_BLACK | FADE_SUB_BLACK);
  QJL_FadeSet(mode, 16, 0, (s32)speed);
}

// The work is cleared so that the slots hold no creatures from an earlier use. Setting the
// procedure puts the sequence at 0, which the first case of each sequence and Skip rely on.
void BtlvScu_StartEncount(BtlvScu *u, BOOL skipping) {
  u->entryStep = 0;
  u->skipping = skipping ? 1 : 0;
  std::memset(&u->op.entry, 0, sizeof u->op.entry);
  // No sequence leaves the slot empty: the wait reports the end at once.
  BtlvScu_SetSubProc(u, ChooseSequence(u));
}

BOOL BtlvScu_WaitEncount(BtlvScu *u) { return BtlvScu_RunSubProc(u); }

} // namespace QZ_NS
