// The lead-in of the infrared, deposit and full trade scenes: the trade
// screen clears away, the screen darkens around the two creature sprites,
// the outgoing creature hops while a message names it and its new trainer.
// Each scene has its own set of steps; they differ only by the scene's table.
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/bg_sys.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/msgdata.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/strbuf.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_demo.h"
#include "m2/vosktrade_3d_cube.h"
#include "m2/voskel_trade_views.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
// SLIDE_FIRST is both the length of the first slide and the frame after which Moves goes on.
// MESSAGE_AT, SWAP_AT and MESSAGE_FRAMES count from the start of the hop, where the clock is set
// back to 0.
enum : u32 {
  HOP_ROWS = 18,
  LONG_HOP_ROWS = 40,
  SCENE_ROWS = 20,
  P_SPECIES = 5,
  P_EGG = 76,
  P_FORM = 111,
  PERSONAL_NO_HOP = 16,
  SYNC_NUMBER = 17,
  SLIDE_FIRST = 42,
  SLIDE_SECOND = 84,
  MESSAGE_AT = 10,
  SWAP_AT = 6,
  MESSAGE_FRAMES = 200,
  MSG_IN_DEPOSIT = 153,
  MSG_IN_TRADE = 156,
  MSG_GOES_HOME = 131,
  MSG_GOES = 130,
  MAIN_SPRITES_3D = 17,
  SUB_LAYER2_SPRITES = 20,
  MAIN_BLEND_PLANES = 30,
  SUB_BLEND_PLANES = 31,
  LAYER_MSG_BACK = 4,
  CRY_PAN = 64,
};
enum Kind : u32 { IRC, DEPOSIT, FULL };

// Everything in which the scenes differ. The vectors are pointers to the static tables below, so a
// LeadIn can be returned by value and dropped after each step. The step pointers let one shared
// function move on to the right scene's next state.
struct LeadIn {
  Kind kind;
  const VEC_Vec *posFirst, *posSecond, *hop, *longHop, *scene;
  VoskelTradeStep waitDemo, waitSync, setUpMoves, moves, message, next;
};
} // namespace

// Target of the slide of slot 0, 42 frames long. Its Second counterpart is the target for slot 1,
// whose slide is given 84 frames. Each scene has its own pair.
QZ_MACHDATA static VEC_Vec sIrcDemoPosFirst = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sIrcDemoPosFirst", sIrcDemoPosFirst, "s32")
QZ_MACHDATA static VEC_Vec sIrcDemoPosSecond = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sIrcDemoPosSecond", sIrcDemoPosSecond, "s32")
QZ_MACHDATA static VEC_Vec sIrcDemoHopPath[HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sIrcDemoHopPath", sIrcDemoHopPath, "s32")
QZ_MACHDATA static VEC_Vec sIrcDemoLongHopPath[LONG_HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sIrcDemoLongHopPath", sIrcDemoLongHopPath, "s32")
QZ_MACHDATA static VEC_Vec sIrcDemoStartPos = {};
// Used just in the field demo mode, where Start places the sprite here before anything moves.
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sIrcDemoStartPos", sIrcDemoStartPos, "s32")
QZ_MACHDATA static VEC_Vec sTradeDemoCommonPosFirst = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sTradeDemoCommonPosFirst", sTradeDemoCommonPosFirst, "s32")
QZ_MACHDATA static VEC_Vec sTradeDemoCommonPosSecond = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sTradeDemoCommonPosSecond", sTradeDemoCommonPosSecond, "s32")
QZ_MACHDATA static VEC_Vec sTradeDemoCommonHopPath[HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sTradeDemoCommonHopPath", sTradeDemoCommonHopPath, "s32")
QZ_MACHDATA static VEC_Vec sTradeDemoCommonLongHopPath[LONG_HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sTradeDemoCommonLongHopPath", sTradeDemoCommonLongHopPath, "s32")
QZ_MACHDATA static VEC_Vec sPosFirst = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sPosFirst", sPosFirst, "s32")
QZ_MACHDATA static VEC_Vec sPosSecond = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sPosSecond", sPosSecond, "s32")
QZ_MACHDATA static VEC_Vec sTradeDemoMiddleHopPath[HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sTradeDemoMiddleHopPath", sTradeDemoMiddleHopPath, "s32")
QZ_MACHDATA static VEC_Vec sTradeDemoMiddleLongHopPath[LONG_HOP_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskel_trade_demo_lead_in_sTradeDemoMiddleLongHopPath", sTradeDemoMiddleLongHopPath, "s32")

// Never written: a creature that does not hop stands still for 20 frames.
QZ_MACHDATA static VEC_Vec sIrcDemoScenePath[SCENE_ROWS] = {};
QZ_MACHDATA static VEC_Vec sTradeDemoCommonScenePath[SCENE_ROWS] = {};
QZ_MACHDATA static VEC_Vec sTradeDemoMiddleScenePath[SCENE_ROWS] = {};

const VEC_Vec *VoskelTradeIrcDemo_LongHopPath(void) { return sIrcDemoLongHopPath; }
// The full scene's arrival replays this path for an incoming creature that does not return home.
// StartMove reads it with its own LONG_HOP_ROWS, so that constant has to stay equal to the one in
// this file.
const VEC_Vec *VoskelTradeDemoMiddle_LongHopPath(void) { return sTradeDemoMiddleLongHopPath; }

// The initialisers are positional and must follow the field order of LeadIn; two steps in the
// wrong order would still compile, as they have the same type.
static LeadIn Of(Kind kind) {
  switch (kind) {
  case IRC:
    return {IRC,
            &sIrcDemoPosFirst,
            &sIrcDemoPosSecond,
            sIrcDemoHopPath,
            sIrcDemoLongHopPath,
            sIrcDemoScenePath,
            VoskelTradeIrcDemo_StateWaitDemo,
            VoskelTradeIrcDemo_StateWaitSync,
            VoskelTradeIrcDemo_StateSetUpMoves,
            VoskelTradeIrcDemo_StateMoves,
            VoskelTradeIrcDemo_StateMessage,
            VoskelTradeIrcDemo_Init};
  case DEPOSIT:
    return {DEPOSIT,
            &sTradeDemoCommonPosFirst,
            &sTradeDemoCommonPosSecond,
            sTradeDemoCommonHopPath,
            sTradeDemoCommonLongHopPath,
            sTradeDemoCommonScenePath,
            VoskelTradeDemoCommon_StateWaitDemo,
            VoskelTradeDemoCommon_StateWaitSync,
            VoskelTradeDemoCommon_StateSetUpMoves,
            VoskelTradeDemoCommon_StateMoves,
            VoskelTradeDemoCommon_StateMessage,
            VoskelTradeDemoUp_Start};
  default:
    return {FULL,
            &sPosFirst,
            &sPosSecond,
            sTradeDemoMiddleHopPath,
            sTradeDemoMiddleLongHopPath,
            sTradeDemoMiddleScenePath,
            VoskelTradeDemoMiddle_StateWaitDemo,
            VoskelTradeDemoMiddle_StateWaitSync,
            VoskelTradeDemoMiddle_StateSetUpMoves,
            VoskelTradeDemoMiddle_StateMoves,
            VoskelTradeDemoMiddle_StateMessage,
            VoskelTradeDemoMiddle_Init};
  }
}

// With no creature this gives 0, so InitSide then looks up species 0, form 0.
static u32 Param(PartyVsk *creature, u32 id) { return creature ? VoskParty_GetParam(creature, id, nullptr) : 0; }

// A flag of 1 asks for the outgoing creature's side, 0 for the incoming one's. In a negotiated
// trade the outgoing creature is on side 1 and the incoming one on side 0; in other trades it is
// the reverse. The result is always 0 or 1 and fits VoskelTrade_GetVsk.
u32 VoskelTradeDemoCommon_GetSide(VoskelTradeWork *w, u32 flag) {
  return (flag != 0) == (VoskelTrade_IsNegoType(w) != 0) ? 1 : 0;
}

// ---------------------------------------------------------------- the steps, once for every scene

static void Start(VoskelTradeWork *w, const LeadIn &l) {
  // Brings the sprites to rest and into their starting places. The value 1 in spriteStopped[0] is
  // the one WaitDemo checks for before it goes on.
  w->bgmTimer = 1;
  w->spriteStopped[0] = 1;
  if (w->mcss[0]) MCSS_SetAnimation(w->mcss[0], 0);
  if (l.kind == IRC) {
    if (w->mcss[0]) MCSS_PauseAnimation(w->mcss[0]);
    if (w->tradeMode == TRADE_MODE_FIELD_DEMO && w->mcss[0]) MCSS_SetPosition(w->mcss[0], &sIrcDemoStartPos);
  } else if (l.kind == DEPOSIT) {
    // The point (0, -23, 10) in fixed point with 12 fraction bits, the same place at which an
    // arriving creature is shown in the trade scene.
    const VEC_Vec end = {0, -23 * 0x1000, 10 * 0x1000};
    if (w->tradeMode == TRADE_MODE_QXT_DEPOSIT && w->mcss[0]) MCSS_SetPosition(w->mcss[0], &end);
  } else {
    w->spriteStopped[1] = 1;
    if (w->mcss[1]) MCSS_SetAnimation(w->mcss[1], 0);
    // Slot 0 always holds the outgoing creature.
    if (VoskelTrade_IsNegoType(w)) {
      // Only the sprites change places. The creature data keep their sides, so later steps must
      // still ask VoskelTradeDemoCommon_GetSide for the outgoing creature while using slot 0 for
      // its picture. Running this twice would undo it.
      MCSS *s = w->mcss[0];
      w->mcss[0] = w->mcss[1];
      w->mcss[1] = s;
    }
  }
  w->frameCount = 0;
  VoskelTrade_SetState(w, l.waitDemo);
}

// Works out how one creature will move. An egg never hops, and that test comes first, so the
// species lookup is made for hatched creatures. The home flag needs both a creature and a trainer,
// the trainer being the one who is about to receive it.
static void InitSide(VoskelTradeWork *w, u8 *returnsHome, u8 *noHop, PlayerInfo *trainer, u32 flag) {
  PartyVsk *c = VoskelTrade_GetVsk(w, VoskelTradeDemoCommon_GetSide(w, flag));
  *noHop = Param(c, P_EGG) || QVL_PersonalGetParamSingle(Param(c, P_SPECIES), Param(c, P_FORM), PERSONAL_NO_HOP);
  *returnsHome = c && trainer && IsTrainerOT(VoskParty_GetBoxVsk(c), trainer) ? 1 : 0;
}

// Both pairs of flags are settled here, before any step that picks a path or a message. Networked
// trades then announce themselves and wait for the other side; the rest go straight to the moves.
static void WaitDemo(VoskelTradeWork *w, const LeadIn &l) {
  if (w->spriteStopped[0] != 1) return;
  Vosktrade3D_FadeTexturePalette(w);
  InitSide(w, &w->outgoingReturnsHome, &w->outgoingNoHop, w->peerStatus, 1);
  InitSide(w, &w->incomingReturnsHome, &w->incomingNoHop, w->ownStatus, 0);
  Vosktrade3D_RemoveCurrentUnit(w);
  if (VoskelTrade_IsNetwork(w)) {
    NetHandle_SendTimingPair(NetHandle_GetOwn(), SYNC_NUMBER, VOSKELTRADE_SYNC_GROUP);
    VoskelTrade_SetState(w, l.waitSync);
  } else {
    VoskelTrade_SetState(w, l.setUpMoves);
  }
}

static void WaitSync(VoskelTradeWork *w, const LeadIn &l) {
  // Polled on every call with the same number and group that WaitDemo sent. Until the pair has
  // been received the state is left unchanged, which holds the lead-in at this point.
  if (NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), SYNC_NUMBER, VOSKELTRADE_SYNC_GROUP))
    VoskelTrade_SetState(w, l.setUpMoves);
}

// Builds all that Moves updates: the darkening and the two slides. Leftovers from an earlier run
// are freed before their pointers are overwritten.
static void SetUpMoves(VoskelTradeWork *w, const LeadIn &l) {
  w->frameCount = 0;
  if (w->demoFade) QJL_HeapFree(w->demoFade);
  w->demoFade = (DemoFade *)QJL_HeapAlloc(w->heapId, sizeof(DemoFade), TRUE);
  *w->demoFade = {14, 0, 0, -16};
  TradeMcssMove_Free(w->spriteMoves[0]);
  w->spriteMoves[0] = TradeMcssMove_Create(w->mcss[0], SLIDE_FIRST, l.posFirst, w->heapId);
  TradeMcssMove_Free(w->spriteMoves[1]);
  w->spriteMoves[1] = TradeMcssMove_Create(w->mcss[1], SLIDE_SECOND, l.posSecond, w->heapId);
  // The work pointer travels as an integer, which is how the callback gets hold of it when the
  // animation reaches its end.
  if (w->mcss[0]) MCSS_SetAnimationEndCallback(w->mcss[0], (uintptr_t)w, TradeMcssMove_StopAnimation);
  // Slot 1 fades away while it slides. Its 84-frame move is updated only until Moves finishes
  // after frame 42, so it covers about half of its way.
  if (w->mcss[1]) MCSS_StartFade(w->mcss[1], 0, 16, 0, 0);
  VosktradeSave_CloseMessageWindow(w);
  QJL_BGSysResetStdPalette(1, 0);
  QJL_BGSysResetStdPalette(5, 0);
  w->frameCount = 0;
  VoskelTrade_SetState(w, l.moves);
}

// Advances the darkening by one step and then does nothing once the count has passed the length. A
// length of 0 is turned away because it is the divisor below.
static void UpdateFade(DemoFade *f) {
  if (!f || f->count > f->frames || f->frames == 0) return;
  f->count++;
  // The step is kept in 1/4096 units so that small changes are not lost to integer division. From
  // 0 to -16 in 14 frames it is -65536 / 14 = -4681; at count 7 that makes -32767 / 4096 = -7,
  // truncated towards zero.
  const s32 step = ((s32)(f->to - f->from) * 4096) / f->frames;
  const s32 b = step * f->count / 4096;
  // The 3D layer (the creature sprites) keeps its brightness.
  G2_SetBlendBrightness(MAIN_BLEND_PLANES, b);
  G2S_SetBlendBrightness(SUB_BLEND_PLANES, b);
}

static void Moves(VoskelTradeWork *w, const LeadIn &l) {
  UpdateFade(w->demoFade);
  TradeMcssMove_Update(w->spriteMoves[0], w);
  TradeMcssMove_Update(w->spriteMoves[1], w);
  // Passing this test takes frame 43, when the 42-frame slide of slot 0 is over. What follows
  // happens once, because the state changes at the end.
  if (w->frameCount <= (s32)SLIDE_FIRST) return;
  // The planes are switched over before the icons and list windows of the trade screen are
  // deleted.
  Vosktrade2D_ScheduleMainPlaneVisible(w, MAIN_SPRITES_3D);
  Vosktrade2D_ScheduleSubPlaneVisible(w, 0);
  Vosktrade2D_DeleteAllOfferIconActors(w);
  Vosktrade2D_DeleteAllBoxIcons(w);
  VosktradeSave_DeleteOfferListWindows(w);
  // From here on the clock counts frames of the hop, which is what Message expects.
  w->frameCount = 0;
  PartyVsk *out = VoskelTrade_GetVsk(w, VoskelTradeDemoCommon_GetSide(w, 1));
  // The pointer is tested by itself because Param gives 0 for a missing creature, which would pass
  // as "not an egg". Eggs stay silent.
  if (out && !Param(out, P_EGG)) {
    VoskChatterInfo chatter;
    VoskVoice_CreateChatterInfo(&chatter);
    VoskVoice_Play(Param(out, P_SPECIES), Param(out, P_FORM), CRY_PAN, FALSE, 0, 0, FALSE, &chatter);
  }
  TradeMcssMove_Free(w->spriteMoves[0]);
  w->spriteMoves[0] = nullptr;
  // The hop begins wherever the slide has left the sprite, not at a fixed point.
  VEC_Vec here = {0, 0, 0};
  if (w->mcss[0]) MCSS_GetPosition(w->mcss[0], &here);
  // A creature going back to its own trainer takes the 40-frame hop and keeps its sprite
  // throughout. Any other takes the 18-frame hop and changes sprites on the way. With
  // outgoingNoHop set, either one gets the 20 unwritten rows.
  if (w->outgoingReturnsHome) {
    w->spriteMoves[0] = w->outgoingNoHop
                            ? TradeMcssMove_CreateWithPath(w->mcss[0], SCENE_ROWS, &here, l.scene, w->heapId)
                            : TradeMcssMove_CreateWithPath(w->mcss[0], LONG_HOP_ROWS, &here, l.longHop, w->heapId);
  } else {
    w->spriteMoves[0] = w->outgoingNoHop
                            ? TradeMcssMove_CreateWithPath(w->mcss[0], SCENE_ROWS, &here, l.scene, w->heapId)
                            : TradeMcssMove_CreateWithPath(w->mcss[0], HOP_ROWS, &here, l.hop, w->heapId);
    // The short hop ends on a freshly made sprite.
    Vosktrade3D_AddVoskelMcssPlain(w, 2, 0, out, TRUE);
    // Kept hidden and still until Message swaps it in at SWAP_AT.
    if (w->mcss[2]) MCSS_PauseAnimation(w->mcss[2]), MCSS_Hide(w->mcss[2]);
  }
  VoskelTrade_SetState(w, l.message);
}

// The two modes tested first have fixed messages; for the others it depends on whether the
// creature returns home. An outgoing creature that does so in another mode gives MSG_GOES_HOME.
static void ShowMessage(VoskelTradeWork *w) {
  QJL_NetSetIconScreen(0, w->heapId);
  const u32 message = w->tradeMode == TRADE_MODE_QXT_DEPOSIT ? MSG_IN_DEPOSIT
                      : w->tradeMode == TRADE_MODE_QXT_TRADE ? MSG_IN_TRADE
                      : w->outgoingReturnsHome               ? MSG_GOES_HOME
                                                             : MSG_GOES;
  // The template is loaded into msgBufFmt and its expansion written to msgBuf, so the words have
  // to be registered in between: word 0 is the outgoing creature's nickname, word 1 the name of
  // the trainer receiving it. If one of the four objects is absent, the text is left as it was and
  // the window opens anyway.
  if (w->msgData && w->msgBuf && w->msgBufFmt && w->wordSet) {
    QJL_MsgDataLoadStrbuf(w->msgData, message, w->msgBufFmt);
    if (PartyVsk *out = VoskelTrade_GetVsk(w, VoskelTradeDemoCommon_GetSide(w, 1)))
      loadVoskelNicknameToStrbuf(w->wordSet, 0, out);
    if (w->peerStatus) QJL_WordSetLoadStr(w->wordSet, 1, GetPlayerName(w->peerStatus));
    QJL_WordSetFormatStrbuf(w->wordSet, w->msgBuf, w->msgBufFmt);
  }
  QJL_BGSysFillScr(LAYER_MSG_BACK, 0);
  VosktradeSave_OpenMessageWindowAtPos(w, TRUE, 0);
  Vosktrade2D_ScheduleSubPlaneVisible(w, SUB_LAYER2_SPRITES);
  G2S_BlendNone();
}

// Runs the hop, the sprite swap on frame 6 and the message from frame 10. The two are matched by
// equality, so the clock must not jump over those values.
static void Message(VoskelTradeWork *w, const LeadIn &l) {
  if (w->frameCount == (s32)MESSAGE_AT) ShowMessage(w);
  // The new sprite takes the old one's position and its running move, so the path continues from
  // the same row with a different picture.
  if (w->frameCount == (s32)SWAP_AT && !w->outgoingReturnsHome && w->mcss[2]) {
    VEC_Vec p = {0, 0, 0};
    if (w->mcss[0]) MCSS_GetPosition(w->mcss[0], &p), MCSS_Hide(w->mcss[0]);
    MCSS_SetPosition(w->mcss[2], &p);
    MCSS_Show(w->mcss[2]);
    MCSS_ResumeAnimation(w->mcss[2]);
    if (w->spriteMoves[0]) w->spriteMoves[0]->sprite = w->mcss[2];
  }
  // Two conditions hold the message on screen: at least 201 frames, and the text printed to its
  // end. Slow printing therefore prolongs the scene instead of being cut off.
  if (w->frameCount > (s32)MESSAGE_FRAMES && VosktradeSave_IsMessagePrintDone(w)) {
    VosktradeSave_CloseMessageWindowClear(w);
    if (!w->outgoingReturnsHome) {
      // Slot 0 must hold the outgoing creature again for the next scene. The old sprite is deleted
      // before its pointer is replaced, and slot 2 is cleared so that one sprite is never held by
      // two slots.
      Vosktrade3D_DeleteMcssSlot(w, 0);
      w->mcss[0] = w->mcss[2];
      w->mcss[2] = nullptr;
    }
    // Clearing the pointer matters, as the update below still runs in this call and must not be
    // given a freed move.
    TradeMcssMove_Free(w->spriteMoves[0]);
    w->spriteMoves[0] = nullptr;
    VoskelTrade_SetState(w, l.next);
  }
  TradeMcssMove_Update(w->spriteMoves[0], w);
}

// ---------------------------------------------------------------- the infrared scene's copy

void VoskelTradeIrcDemo_Start(VoskelTradeWork *w) {
  VoskelTradeIrcDemo_StartBgmTimer(w);
  // A state is a plain function that receives nothing but the work, so the scene cannot be passed
  // along; each wrapper fixes it by building its own table.
  Start(w, Of(IRC));
}
void VoskelTradeIrcDemo_StartBgmTimer(VoskelTradeWork *w) { w->bgmTimer = 1; }
void VoskelTradeIrcDemo_StateWaitDemo(VoskelTradeWork *w) { WaitDemo(w, Of(IRC)); }
void VoskelTradeIrcDemo_InitSide(VoskelTradeWork *w, u8 *home, u8 *noHop, PlayerInfo *trainer, u32 flag) {
  InitSide(w, home, noHop, trainer, flag);
}
void VoskelTradeIrcDemo_StateWaitSync(VoskelTradeWork *w) { WaitSync(w, Of(IRC)); }
void VoskelTradeIrcDemo_StateSetUpMoves(VoskelTradeWork *w) { SetUpMoves(w, Of(IRC)); }
void VoskelTradeIrcDemo_StateMoves(VoskelTradeWork *w) { Moves(w, Of(IRC)); }
// Takes only the fade, as the darkening is the same for every scene.
void VoskelTradeIrcDemo_UpdateFade(DemoFade *f) { UpdateFade(f); }
void VoskelTradeIrcDemo_StateMessage(VoskelTradeWork *w) { Message(w, Of(IRC)); }
void VoskelTradeIrcDemo_ShowMessage(VoskelTradeWork *w) { ShowMessage(w); }
// Sets the clock that Moves and Message compare with their frame numbers; a value beyond 10 during
// the message step would skip both the swap and the opening of the window.
void VoskelTradeIrcDemo_SetTimer(VoskelTradeWork *w, s32 value) { w->frameCount = value; }
s32 VoskelTradeIrcDemo_Frames(s32 n) { return n; }

// ---------------------------------------------------------------- the deposit scene's copy

void VoskelTradeDemoCommon_Start(VoskelTradeWork *w) {
  VoskelTradeDemoCommon_StartBgmTimer(w);
  // The steps that start here end in VoskelTradeDemoUp_Start, the send half of the trade scene.
  Start(w, Of(DEPOSIT));
}
void VoskelTradeDemoCommon_StartBgmTimer(VoskelTradeWork *w) { w->bgmTimer = 1; }
void VoskelTradeDemoCommon_StateWaitDemo(VoskelTradeWork *w) { WaitDemo(w, Of(DEPOSIT)); }
// Also called by VoskelTradeDemoDown_Start, since the receive half has no lead-in to set these
// flags.
void VoskelTradeDemoCommon_InitSide(VoskelTradeWork *w, u8 *home, u8 *noHop, PlayerInfo *trainer, u32 flag) {
  InitSide(w, home, noHop, trainer, flag);
}
void VoskelTradeDemoCommon_StateWaitSync(VoskelTradeWork *w) { WaitSync(w, Of(DEPOSIT)); }
void VoskelTradeDemoCommon_StateSetUpMoves(VoskelTradeWork *w) { SetUpMoves(w, Of(DEPOSIT)); }
void VoskelTradeDemoCommon_StateMoves(VoskelTradeWork *w) { Moves(w, Of(DEPOSIT)); }
void VoskelTradeDemoCommon_UpdateFade(DemoFade *f) { UpdateFade(f); }
void VoskelTradeDemoCommon_StateMessage(VoskelTradeWork *w) { Message(w, Of(DEPOSIT)); }
void VoskelTradeDemoCommon_ShowMessage(VoskelTradeWork *w) { ShowMessage(w); }
void VoskelTradeDemo_SetTimer(VoskelTradeWork *w, s32 value) { w->frameCount = value; }
// Frame counts pass through unchanged: one unit is one tick of the clock.
s32 VoskelTradeDemo_Frames(s32 n) { return n; }

// ---------------------------------------------------------------- the full scene's copy

void VoskelTradeDemoMiddle_Start(VoskelTradeWork *w) {
  VoskelTradeDemoMiddle_StartBgmTimer(w);
  // The one scene with two creatures on show from the start, hence the stopping of slot 1 and the
  // possible exchange of slots in Start. It leads to VoskelTradeDemoMiddle_Init.
  Start(w, Of(FULL));
}
void VoskelTradeDemoMiddle_StartBgmTimer(VoskelTradeWork *w) { w->bgmTimer = 1; }
void VoskelTradeDemoMiddle_StateWaitDemo(VoskelTradeWork *w) { WaitDemo(w, Of(FULL)); }
void VoskelTradeDemoMiddle_InitSide(VoskelTradeWork *w, u8 *home, u8 *noHop, PlayerInfo *trainer, u32 flag) {
  InitSide(w, home, noHop, trainer, flag);
}
// Reached in networked trades only; otherwise WaitDemo goes directly to the step that sets up the
// moves.
void VoskelTradeDemoMiddle_StateWaitSync(VoskelTradeWork *w) { WaitSync(w, Of(FULL)); }
void VoskelTradeDemoMiddle_StateSetUpMoves(VoskelTradeWork *w) { SetUpMoves(w, Of(FULL)); }
void VoskelTradeDemoMiddle_StateMoves(VoskelTradeWork *w) { Moves(w, Of(FULL)); }
void VoskelTradeDemoMiddle_UpdateFade(DemoFade *f) { UpdateFade(f); }
// The last step of the lead-in. Its final call leaves slot 0 filled for
// VoskelTradeDemoMiddle_Init, which keeps that sprite on screen until frame 4 of the timeline.
void VoskelTradeDemoMiddle_StateMessage(VoskelTradeWork *w) { Message(w, Of(FULL)); }
void VoskelTradeDemoMiddle_ShowMessage(VoskelTradeWork *w) { ShowMessage(w); }
void VoskelTradeDemoMiddle_SetTimer(VoskelTradeWork *w, s32 value) { w->frameCount = value; }
s32 VoskelTradeDemoMiddle_Frame(s32 n) { return n; }

} // namespace QZ_NS
