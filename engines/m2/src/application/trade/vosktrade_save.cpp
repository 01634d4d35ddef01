// The end of a trade: the trade-end messages over the music, the survey
// summary, where the received creature goes, the trade evolution, writing
// the trade into the game data and the save both consoles run in step. An
// infrared trade keeps copies of everything it writes until the save's
// commit, so a link error before it leaves the game as it was.
#include "m2/vosktrade_save.h"

#include <cstring>

#include "base/machine_mem.h"

#include "m2/bg_sys.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/country.h"
#include "m2/edition.h"
#include "m2/evolution.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/mail.h"
#include "m2/medal_box.h"
#include "m2/msgdata.h"
#include "m2/net_save.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/record.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/snd_mic.h"
#include "m2/strbuf.h"
#include "m2/touch_bar.h"
#include "m2/voskel_trade.h"
#include "m2/voskel_trade_band.h"
#include "m2/voskel_trade_views.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsk_met.h"
#include "m2/vsk_util.h"
#include "m2/wifi_list.h"
#include "m2/win_frame.h"
#include "m2/wipe.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
// The AT_ values from AT_MESSAGE_2 on share one count that starts at the first message, so the
// second message has 270 - 200 = 70 frames before the music returns, and the fade 420 - 270 = 150
// more.
enum : u32 {
  CLACT_ACTORS = 340,
  TRADE_END_BGM = 1304,
  BGM_ALL_CHANNELS = 0xFFFF,
  FADE_SHORT = 6,
  FADE_MID = 24,
  FADE_LONG = 60,
  MSG_RECEIVED = 48,
  MSG_RECEIVED_2 = 49,
  MSG_WAITING = 50,
  MSG_MAIL_KEPT = 107,
  MSG_HOME = 132,
  MSG_HOME_2 = 133,
  MSG_WITHDRAWN = 154,
  MSG_STATION_TRADE = 157,
  AT_MESSAGE_1 = 6,
  AT_MESSAGE_2 = 200,
  AT_FADE_1 = 270,
  AT_FADE_2 = 420,
  MAIL_MESSAGE_FRAMES = 180,
  REBUILD_FRAMES = 5,
  SUB_FRAME_LAYER = 6,
  FRAME_PALETTE = 15,
  FADE_BOTH_SCREENS = 3,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_FRIENDSHIP = 9,
  P_IS_EGG = 76,
  P_FORM = 111,
  P_MAIL = 167,
  RECEIVED_FRIENDSHIP = 70,
  EGG_MET_KIND = 6,
  EGG_MET_PLACE = 30003,
  RECORD_IRC = 36,
  RECORD_UNION = 12,
  RECORD_ONLINE = 16,
  PLAYERS_MET_TRADES_MAX = 99999,
  WIFI_FRIENDS = 32,
  PARTY_CAPACITY = 6,
  VERSION_LUNVANE = 20,
  VERSION_LUNVANE2 = 22,
  VERSION_MORVANE = 21,
  VERSION_MORVANE2 = 23,
};

void Go(VoskelTradeWork *w, VoskelTradeStep step) { VoskelTrade_SetState(w, step); }

SaveControl *Save(VoskelTradeWork *w) { return GameData_GetSaveControl(w->gameData); }
RuderEdazuSurvey *Survey(VoskelTradeWork *w) { return getRuderEdazu_SurveySaveBlkAddrress(Save(w)); }
KibletFriendList *PlayersMet(VoskelTradeWork *w) { return getKibletFriendListAddress(Save(w)); }
PlayTime *Clock(VoskelTradeWork *w) { return (PlayTime *)GameData_GetPlayTime(w->gameData); }

// Offer trades keep the received creature on side 0 and the rest on side 1; the given one is at 1
// minus this.
u32 ReceivedSide(VoskelTradeWork *w) { return VoskelTrade_IsNegoType(w) ? 0 : 1; }
// A stored box equal to the box count means the party: with 24 boxes, 0 to 23 are boxes and 24 is
// the party.
BOOL ToParty(VoskelTradeWork *w) { return w->param && w->param->storedBox == (u16)w->boxCount; }
BOOL IsEgg(PartyVsk *c) { return VoskParty_GetParam(c, P_IS_EGG, nullptr) != 0; }
u16 SummarySpecies(PartyVsk *c) {
  if (!c) return 0;
  // An egg is reported as a value of its own, so its species isn't told to the partner.
  return IsEgg(c) ? (u16)VOSKELTRADE_EGG_SUMMARY : (u16)VoskParty_GetParam(c, P_SPECIES, nullptr);
}

// The caller owns the block. PutBack or Drop ends it, and both clear the field through the
// reference, so it can't be freed twice.
void *Copy(VoskelTradeWork *w, const void *from, u32 size) {
  void *to = QJL_HeapAlloc(w->heapId, size, FALSE);
  std::memcpy(to, from, size);
  return to;
}
// Writes a copy back and frees it; nothing when it is gone already.
template <typename T>
void PutBack(T *&copy, void *to, u32 size) {
  if (!copy) return;
  std::memcpy(to, copy, size);
  QJL_HeapFree(copy);
  copy = nullptr;
}
template <typename T>
void Drop(T *&copy) {
  if (copy) QJL_HeapFree(copy);
  copy = nullptr;
}

void PrintWithWords(VoskelTradeWork *w, u32 message) {
  // Word 1 is the received creature's nickname and word 0 the partner's name. Either is left as it
  // was when its source is missing or the creature is a bad one.
  PartyVsk *received = VoskelTrade_GetVsk(w, ReceivedSide(w));
  if (w->wordSet) {
    if (received && !VoskelTrade_IsBadVsk(received)) loadVoskelNicknameToStrbuf(w->wordSet, 1, received);
    if (w->peerStatus) {
      QJL_StrBuf *name = copyTrainerNameToNewStrbuf(w->peerStatus, w->heapId);
      QJL_WordSetSetStrbuf(w->wordSet, 0, name, 0, TRUE);
      QJL_StrBufFree(name);
    }
  }
  if (w->msgData && w->msgBuf && w->msgBufFmt && w->wordSet) {
    // The raw text goes to msgBufFmt and is expanded into msgBuf, which is the text to show.
    QJL_MsgDataLoadStrbuf(w->msgData, message, w->msgBufFmt);
    QJL_WordSetFormatStrbuf(w->wordSet, w->msgBuf, w->msgBufFmt);
  }
  VosktradeSave_OpenMessageWindowAtPos(w, TRUE, 0);
}

void PrintWaiting(VoskelTradeWork *w, u32 message) {
  // These messages hold no words to fill in, so they go straight into msgBuf.
  if (w->msgData && w->msgBuf) QJL_MsgDataLoadStrbuf(w->msgData, message, w->msgBuf);
  VosktradeSave_OpenMessageWindowTop(w);
  VosktradeSave_ShowTimeIcon(w);
}

BOOL OtherEditionName(u32 version) {
  // Compares the partner's version with the pair opposite to this edition: 20 and 22 here for
  // Morvane2, 21 and 23 for the other.
  if (kIsMorvane2) return version == VERSION_LUNVANE || version == VERSION_LUNVANE2;
  return version == VERSION_MORVANE || version == VERSION_MORVANE2;
}

// Just a region still at state 0 is raised to 1, so a higher state isn't lowered. A null player is
// accepted.
void MarkRegionMet(RuderEdazuSurvey *survey, const PlayerInfo *p) {
  if (p && RuderEdazu_GetRegionState(survey, p->country, p->province) == 0)
    RuderEdazu_SetRegionState(survey, p->country, p->province, 1);
}

// Everything the trade screens held in the cell-actor system the scene's end
// replaces went with it: the handles are forgotten so the rebuild loads anew.
void ForgetOldSprites(VoskelTradeWork *w) {
  std::memset(w->spriteRes, 0, sizeof w->spriteRes);
  std::memset(w->cellActors, 0, sizeof w->cellActors);
  std::memset(w->cellChars, 0, sizeof w->cellChars);
  std::memset(w->screenActors, 0, sizeof w->screenActors);
  std::memset(w->sideIconActors, 0, sizeof w->sideIconActors);
  std::memset(w->offerIcons, 0, sizeof w->offerIcons);
  std::memset(w->offerIconChars, 0, sizeof w->offerIconChars);
  std::memset(w->markers, 0, sizeof w->markers);
  std::memset(w->markerButtons, 0, sizeof w->markerButtons);
  std::memset(w->offerWindowActors, 0, sizeof w->offerWindowActors);
  std::memset(w->offerWindowChars, 0, sizeof w->offerWindowChars);
  std::memset(w->summaryMarks, 0, sizeof w->summaryMarks);
  // The loaded flag has to go with the actor, or the rebuild would take the icon for present.
  for (VoskelTradeUiIcon &icon : w->uiIcons) icon.actor = nullptr, icon.loaded = 0;
  w->scrollBarActor = w->sideToggleMark = w->sideCursorActor = w->letterCursor = nullptr;
  w->pickedIcon = w->floatingIcon = w->dragIcon = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- music and counters

void VosktradeSave_PopBgmFadeIn60(VoskelTradeWork *w) {
  // Without an open push this does nothing, so the later steps may call it even after
  // VosktradeSave_StepWaitFade1 has already popped the music.
  if (!w->bgmPushCount) return;
  QJL_SndBGMPop();
  w->bgmPushCount--;
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(FADE_LONG);
}

void VosktradeSave_PopBgmFadeIn24(VoskelTradeWork *w) {
  QJL_SndBGMPop();
  // The pop happens whatever the count is; the test just keeps the count from going below 0.
  if (w->bgmPushCount) w->bgmPushCount--;
  QJL_SndBGMSetPaused(FALSE);
  QJL_SndBGMFadeIn(FADE_MID);
}

// Leaves the pause and the volume alone, for the way out to an evolution, where the screen fades
// away at once.
void VosktradeSave_PopBgm(VoskelTradeWork *w) {
  QJL_SndBGMPop();
  if (w->bgmPushCount) w->bgmPushCount--;
}

void VosktradeSave_SetWaitCounter(VoskelTradeWork *w, s32 frames) { w->frameCount = frames; }

PartyVsk *VosktradeSave_GetReceived(VoskelTradeWork *w) {
  // Once VosktradeSave_StepRegisterReceived has copied the creature into evolveParty, that copy is
  // the one used, so later changes and an evolution reach the creature that gets stored. Before
  // that it is the one on the trade's received side.
  if (w->param && w->param->evolveParty && VoskParty_GetVskCount(w->param->evolveParty))
    return VoskParty_GetVsk(w->param->evolveParty, 0);
  return VoskelTrade_GetVsk(w, ReceivedSide(w));
}

// ---------------------------------------------------------------- the trade-end messages

void VosktradeSave_ResetClactAndBeginEvent(VoskelTradeWork *w) {
  // The bar and the unit are deleted while the cell-actor system still stands; the old handles are
  // cleared before the new system is made.
  if (w->touchBar) TouchBar_Free(w->touchBar);
  w->touchBar = nullptr;
  if (w->clactUnit) ClActUnit_Delete(w->clactUnit);
  ClActSys_Delete();
  ForgetOldSprites(w);
  Vosktrade2D_InitClactSystemSub(w);
  w->clactUnit = ClActUnit_Create(CLACT_ACTORS, 0, VOSKELTRADE_GFX_HEAP);
  // A deposit brings no creature back, so there is no message or save: the result is set and the
  // null step ends the run.
  if (w->tradeMode == TRADE_MODE_QXT_DEPOSIT) {
    VosktradeSave_PopBgmFadeIn60(w);
    if (w->param) w->param->result = TRADE_RESULT_DONE;
    w->step = nullptr;
    return;
  }
  if (!w->msgData) VosktradeSave_CreateMessageResources(w);
  // The current music is paused and pushed before the trade's tune plays, so a later pop can bring
  // it back where it was.
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  w->bgmPushCount++;
  QJL_SndBGMFadeOut(FADE_SHORT);
  w->frameCount = 0;
  Go(w, VosktradeSave_StepEventMessage1);
}

void VosktradeSave_StepEventMessage1(VoskelTradeWork *w) {
  if (w->frameCount < (s32)AT_MESSAGE_1) return;
  // Played after the push in VosktradeSave_ResetClactAndBeginEvent, so it replaces nothing that is
  // needed again.
  QJL_SndBGMPlay(TRADE_END_BGM, BGM_ALL_CHANNELS);
  QJL_SndBGMFadeIn(FADE_SHORT);
  u32 message = MSG_RECEIVED;
  if (w->tradeMode == TRADE_MODE_QXT_WITHDRAW)
    message = MSG_WITHDRAWN;
  else if (w->tradeMode == TRADE_MODE_QXT_TRADE)
    message = MSG_STATION_TRADE;
  else if (w->incomingReturnsHome)
    message = MSG_HOME;
  // Loaded once and kept; VosktradeSave_StepRebuildSceneAfterWipe frees it and sets the field back
  // to 0.
  if (!w->frameCharArea) w->frameCharArea = LoadCursorImageEndOfHeap(SUB_FRAME_LAYER, FRAME_PALETTE, 0, w->heapId);
  PrintWithWords(w, message);
  // The count starts again here and runs on through the next three steps.
  w->frameCount = 0;
  QJL_BGSysSetBGEnabled(SUB_FRAME_LAYER, TRUE);
  Go(w, VosktradeSave_StepEventMessage2);
}

void VosktradeSave_StepEventMessage2(VoskelTradeWork *w) {
  if (w->frameCount < (s32)AT_MESSAGE_2) return;
  // The withdraw and station trades have a single message, which stays up; the others go on to a
  // second one.
  if (w->tradeMode != TRADE_MODE_QXT_WITHDRAW && w->tradeMode != TRADE_MODE_QXT_TRADE)
    PrintWithWords(w, w->incomingReturnsHome ? MSG_HOME_2 : MSG_RECEIVED_2);
  Go(w, VosktradeSave_StepWaitFade1);
}

void VosktradeSave_StepWaitFade1(VoskelTradeWork *w) {
  if (w->frameCount < (s32)AT_FADE_1) return;
  VosktradeSave_PopBgmFadeIn24(w);
  Go(w, VosktradeSave_StepWaitFade2);
}

void VosktradeSave_StepWaitFade2(VoskelTradeWork *w) {
  if (w->frameCount < (s32)AT_FADE_2) return;
  // The counter is given back at 0 for the steps that follow.
  w->frameCount = 0;
  Go(w, VosktradeSave_StepAfterTrade);
}

void VosktradeSave_StepAfterTrade(VoskelTradeWork *w) {
  for (u32 slot = 0; slot < 4; slot++) Vosktrade3D_DeleteMcssSlot(w, slot);
  // The first group ends the application here. Union, club and offer trades first send the partner
  // a survey summary. The rest, the infrared trade among them, go straight to storing the
  // creature.
  switch (w->tradeMode) {
    case TRADE_MODE_FIELD_DEMO:
    case TRADE_MODE_QXT_WITHDRAW:
    case TRADE_MODE_QXT_TRADE:
      if (w->param) w->param->result = TRADE_RESULT_DONE;
      VosktradeSave_PopBgmFadeIn60(w);
      VoskelTrade_FadeOutToEnd(w);
      break;
    case TRADE_MODE_UNION:
    case TRADE_MODE_WIFICLUB:
    case TRADE_MODE_QXT_NEGO:
      Go(w, VosktradeSave_SendTradeSummary);
      break;
    default:
      Go(w, VosktradeSave_StepRegisterReceived);
      break;
  }
}

// ---------------------------------------------------------------- the survey summary

void VosktradeSave_BuildTradeSummary(VoskelTradeWork *w, u8 *out) {
  // The record is cleared in full because the visitor copied in at the end may be shorter; it must
  // not be longer than VOSKELTRADE_SUMMARY_BYTES.
  std::memset(out, 0, VOSKELTRADE_SUMMARY_BYTES);
  RuderEdazuVisitor v{};
  if (w->gameData) {
    PlayerInfo_Copy(GetGameDataPlayerInfo(w->gameData), &v.info);
    const RuderEdazuSurvey *survey = Survey(w);
    v.profile[0] = (u8)getPlayerSurveys(survey);
    v.profile[1] = (u8)RuderEdazu_GetCountryCount(survey);
    v.bits = (u8)(RuderEdazu_GetRatingLevel(survey) & 7);
  }
  // Told from this console's side: what it received, then what it gave.
  v.received = SummarySpecies(VoskelTrade_GetVsk(w, ReceivedSide(w)));
  v.given = SummarySpecies(VoskelTrade_GetVsk(w, 1 - ReceivedSide(w)));
  std::memcpy(out, &v, sizeof v);
}

void VosktradeSave_SendTradeSummary(VoskelTradeWork *w) {
  // Without a network there is nobody to tell and no save to run in step, so the steps up to the
  // wipe are skipped.
  if (!VoskelTrade_IsNetwork(w)) return Go(w, VosktradeSave_StepBeginWipeOut);
  u8 record[VOSKELTRADE_SUMMARY_BYTES];
  VosktradeSave_BuildTradeSummary(w, record);
  // When the command isn't taken the step stays the same, so the record is built and sent again on
  // the next run. The sync goes out just after a successful send.
  if (!VoskelTrade_SendCommand(w, VOSKELTRADE_CMD_SUMMARY, sizeof record, record)) return;
  VoskelTrade_SendSync(w, VOSKTRADESAVE_SYNC_SUMMARY);
  Go(w, VosktradeSave_StepWaitSyncRange);
}

void VosktradeSave_StepWaitSyncRange(VoskelTradeWork *w) {
  if (!VoskelTrade_IsSyncDone(w, VOSKTRADESAVE_SYNC_SUMMARY)) return;
  Go(w, VosktradeSave_StepRegisterReceived);
}

// ---------------------------------------------------------------- where the received creature goes

void VosktradeSave_StepRegisterReceived(VoskelTradeWork *w) {
  VoskelTradeParam *p = w->param;
  PartyVsk *received = VoskelTrade_GetVsk(w, ReceivedSide(w));
  if (p) {
    if (VoskelTrade_IsNegoType(w)) {
      // The received creature takes the place of the given one. The partner's choice c picks the
      // offer: the slot is at c and the box 6 further on, so choice 2 reads entries 2 and 8. The
      // remainder keeps a choice from the link inside the offers.
      const u32 c = w->peerCursorChoice % VOSKELTRADE_OFFERS;
      p->storedBox = (u16)w->offerSlots[6 + c];
      p->storedSlot = (u16)w->offerSlots[c];
    } else {
      p->storedBox = (u16)w->chosenBox;
      p->storedSlot = (u16)w->chosenSlot;
    }
    if (p->evolveParty && received) {
      // The party is emptied first, so the received creature is at index 0, where
      // VosktradeSave_GetReceived looks.
      VoskParty_InitCore(p->evolveParty, PARTY_CAPACITY);
      VoskParty_AddVsk(p->evolveParty, received);
    }
  }
  // Asked for after the copy above, so that the copy is what gets registered.
  PartyVsk *r = VosktradeSave_GetReceived(w);
  if (w->gameData && r) addVskToZuv(GameData_GetVoskzuv(w->gameData), VoskParty_GetBoxVsk(r));
  // The notice is needed just for a creature with mail that goes to a box; a party member keeps
  // its mail.
  if (ToParty(w) || !r || !QVL_ItemIsMail(VoskParty_GetParam(r, P_ITEM, nullptr)))
    return Go(w, VosktradeSave_StepCheckEvolution);
  PrintWaiting(w, MSG_MAIL_KEPT);
  w->frameCount = 0;
  Go(w, VosktradeSave_StepWaitEvolutionMessage);
}

void VosktradeSave_StepWaitEvolutionMessage(VoskelTradeWork *w) {
  // Both must hold: the text is fully printed and more than 180 frames have gone by, so there is
  // time to read it.
  if (!VosktradeSave_IsMessagePrintDone(w) || w->frameCount <= (s32)MAIL_MESSAGE_FRAMES) return;
  Go(w, VosktradeSave_StepCheckEvolution);
}

void VosktradeSave_StepCheckEvolution(VoskelTradeWork *w) {
  if (!w->gameData) {
    VosktradeSave_PopBgmFadeIn60(w);
    return Go(w, VosktradeSave_StepBeginWipeOut);
  }
  if (VoskelTradeParam *p = w->param) {
    u32 method = 0;
    PartyVsk *r = VosktradeSave_GetReceived(w);
    // The given creature is passed along, since a trade evolution can depend on what the creature
    // was traded for.
    const u16 species =
        r ? CheckEvolveSpecies(nullptr, r, EVOLVE_MODE_TRADE, (uintptr_t)VoskelTrade_GetVsk(w, 1 - ReceivedSide(w)),
                               w->gameData->season, &method, w->heapId)
          : 0;
    if (species) {
      // The caller gets the species and the method and runs the evolution itself. This path leaves
      // before the save, so nothing is written to the game data here.
      p->result = TRADE_RESULT_EVOLVE;
      p->evolveSpecies = species;
      p->evolveMethod = method;
      VosktradeSave_PopBgm(w);
      return VoskelTrade_FadeOutToEnd(w);
    }
  }
  // Without an evolution the waiting message stays up while both consoles reach the save.
  PrintWaiting(w, MSG_WAITING);
  VosktradeSave_PopBgmFadeIn60(w);
  Go(w, VosktradeSave_StepBeginSyncRange24);
}

// A second way into the save, past the evolution check. It makes the message data and frame if
// they are missing, fades the screens from 16 to 0 and then joins the same sync as the normal way.
void VosktradeSave_StepSaveCancelNotice(VoskelTradeWork *w) {
  if (!w->msgData) VosktradeSave_CreateMessageResources(w);
  PrintWaiting(w, MSG_WAITING);
  if (!w->frameCharArea) w->frameCharArea = LoadCursorImageEndOfHeap(SUB_FRAME_LAYER, FRAME_PALETTE, 0, w->heapId);
  w->frameCount = 0;
  QJL_BGSysSetBGEnabled(SUB_FRAME_LAYER, TRUE);
  QJL_NetSetIconScreen(1, w->heapId);
  QJL_FadeSet(FADE_BOTH_SCREENS, 16, 0, 2);
  Go(w, VosktradeSave_StepBeginSyncRange24);
}

// ---------------------------------------------------------------- the save in step

void VosktradeSave_StepBeginSyncRange24(VoskelTradeWork *w) {
  // Both consoles must arrive here before either writes, so the two saves run side by side.
  VoskelTrade_SendSync(w, VOSKTRADESAVE_SYNC_SAVE);
  Go(w, VosktradeSave_StepWaitSyncRange24);
}

void VosktradeSave_StepWaitSyncRange24(VoskelTradeWork *w) {
  if (!VoskelTrade_IsSyncDone(w, VOSKTRADESAVE_SYNC_SAVE)) return;
  Go(w, VosktradeSave_StepStartSave);
}

void VosktradeSave_StepStartSave(VoskelTradeWork *w) {
  if (!VosktradeSave_IsMessagePrintDone(w)) return;
  // A run without a partner or game data ends without writing the trade.
  if (!VoskelTrade_IsNetwork(w) || !w->gameData) return Go(w, VosktradeSave_StepBeginWipeOut);
  // Has to come before the save task, which writes the game data as it then stands. The task gets
  // VosktradeSave_FreeBackups as its callback: once that has run, the trade can't be taken back.
  VosktradeSave_ApplyTradeResult(w);
  w->saveTask = NetSave_CreateWithCallback(w->heapId, w->gameData, VosktradeSave_FreeBackups, w);
  Go(w, VosktradeSave_StepWaitSaveDone);
}

void VosktradeSave_StepWaitSaveDone(VoskelTradeWork *w) {
  if (!NetSave_Update(w->saveTask)) return;
  // If the callback already dropped the copies, this finds nothing to put back. If the save ended
  // without it, the copies still exist and the game data returns to its state before the trade.
  VosktradeSave_RestoreBackups(w);
  NetSave_Free(w->saveTask);
  w->saveTask = nullptr;
  Go(w, VosktradeSave_StepBeginWipeOut);
}

// ---------------------------------------------------------------- writing the trade

u32 VosktradeSave_ConsumeTriarVoice(VoskelTradeWork *w, VoskParty *party, u32 slot) {
  // Clears the recorded voice and returns 1 just when the creature in this slot is the party's one
  // and only member of the voice species. With two of them the recording stays, because the other
  // still uses it.
  if (!w->gameData || !party) return 0;
  TislouthChatter *chatter = getChatterBlockAddress(Save(w));
  if (!doesTislouthExist(chatter)) return 0;
  const u32 count = VoskParty_GetVskCount(party);
  if (slot >= count) return 0;
  u32 voiced = 0;
  for (u32 i = 0; i < count; i++)
    if (VoskParty_GetParam(VoskParty_GetVsk(party, i), P_SPECIES, nullptr) == VOSKTRADESAVE_VOICE_SPECIES) voiced++;
  if (voiced != 1 ||
      VoskParty_GetParam(VoskParty_GetVsk(party, slot), P_SPECIES, nullptr) != VOSKTRADESAVE_VOICE_SPECIES)
    return 0;
  setTislouthNotPresent(chatter);
  // The caller keeps this result in chatterCleared, so that a rollback knows to mark the voice as
  // present again.
  return 1;
}

// The sizes here have to equal those in the matching restore functions below.
void *VosktradeSave_BackupSurvey(VoskelTradeWork *w) { return Copy(w, Survey(w), sizeof(RuderEdazuSurvey)); }
void *VosktradeSave_BackupVoskzuv(VoskelTradeWork *w) {
  return Copy(w, GameData_GetVoskzuv(w->gameData), sizeof(VoskZuvSave));
}
void *VosktradeSave_BackupPlayersMet(VoskelTradeWork *w) { return Copy(w, PlayersMet(w), KibletFriendList_GetSize()); }
// Despite the name just the survey block is put back, not the whole save control.
void VosktradeSave_RestoreSaveControl(VoskelTradeWork *w) {
  PutBack(w->surveyBackup, Survey(w), sizeof(RuderEdazuSurvey));
}
void VosktradeSave_RestoreVoskzuv(VoskelTradeWork *w) {
  PutBack(w->indexBackup, GameData_GetVoskzuv(w->gameData), sizeof(VoskZuvSave));
}
// Puts back the list of players met.
void VosktradeSave_RestoreBlock1F(VoskelTradeWork *w) {
  PutBack(w->playersMetBackup, PlayersMet(w), KibletFriendList_GetSize());
}

void VosktradeSave_ApplyTradeResult(VoskelTradeWork *w) {
  VoskelTradeParam *p = w->param;
  PartyVsk *r = VosktradeSave_GetReceived(w);
  // Without a creature or a place to store it, neither copies nor changes are made.
  if (!w->gameData || !p || !r) return;
  const BOOL toParty = ToParty(w);
  const u32 box = p->storedBox, slot = p->storedSlot;
  // Where it goes comes from the band or the offers: off the table, nothing is written.
  if (toParty ? slot >= PARTY_CAPACITY : (box >= (u32)w->boxCount || slot >= VOSKELTRADE_BOX_SLOTS)) return;

  // 1. rollback copies
  if (VoskelTrade_IsNegoType(w)) {
    // Offer trades take no copies; tradeApplied marks instead that the trade has been written.
    if (toParty) VosktradeSave_ConsumeTriarVoice(w, w->party, slot);
    w->tradeApplied = 1;
  } else {
    // The copies must be complete before the first change below. They cover the blocks those
    // changes touch, so a new write in this method needs a copy here too.
    w->mailBackup = (MailData *)Copy(w, MailBox_GetFromGameData(w->gameData), MailBox_GetSize());
    w->recordsBackup = Copy(w, GameData_GetRecords(w->gameData), sizeof(RecordBlock));
    w->surveyBackup = VosktradeSave_BackupSurvey(w);
    w->indexBackup = VosktradeSave_BackupVoskzuv(w);
    w->playersMetBackup = VosktradeSave_BackupPlayersMet(w);
    w->lastSavedBackup = (s32)Clock(w)->lastSaved;
    // Just the side that will be overwritten is copied: the whole party or the one box.
    if (toParty) {
      w->partyBackup = VoskParty_Create(w->heapId);
      VoskParty_Copy(w->party, w->partyBackup);
      w->chatterCleared = VosktradeSave_ConsumeTriarVoice(w, w->party, slot);
    } else {
      BoxVsk *copy = (BoxVsk *)QJL_HeapAlloc(w->heapId, VOSKELTRADE_BOX_SLOTS * sizeof(BoxVsk), FALSE);
      for (u32 i = 0; i < VOSKELTRADE_BOX_SLOTS; i++)
        std::memcpy(&copy[i], BoxSaveAccessor_GetVsk(w->boxAccessor, box, i), sizeof(BoxVsk));
      w->boxBackup = copy;
    }
  }

  // 2. a boxed creature's mail goes into the mail box when there is room
  if (!toParty && QVL_ItemIsMail(VoskParty_GetParam(r, P_ITEM, nullptr))) {
    MailData *mailBox = MailBox_GetFromGameData(w->gameData);
    // A negative slot means the mail box is full; the creature then keeps both its mail and the
    // item.
    const s32 free = MailBox_GetFreeSlot(mailBox);
    if (free >= 0) {
      MailData *mail = CreateMailData(w->heapId);
      VoskParty_GetParam(r, P_MAIL, mail);
      MailBox_SetMail(mailBox, 0, (u32)free, mail);
      // The same block is blanked and written back to the creature once its mail has been stored,
      // and the item is cleared as well, so the letter isn't held twice.
      ResetMailData(mail);
      VoskParty_SetParam(r, P_MAIL, mail);
      QJL_HeapFree(mail);
      const u32 none = 0;
      VoskParty_SetParam(r, P_ITEM, &none);
    }
  }

  // 3-6. the partner: a valid place, the players met, the medal, the survey
  PlayerInfo *peer = w->peerStatus;
  if (peer) {
    // A country or region that the lookup would change isn't a real place, so both are set to 0
    // before the partner is stored in any list.
    if (peer->country != Country_GetValidCountry(peer->country, peer->province, peer->region) ||
        peer->province != Country_GetValidRegion(peer->country, peer->province, peer->region))
      PlayerInfo_SetCountryAndProvince(peer, 0, 0);
    KibletFriendList_AddPlayer(PlayersMet(w), peer);
    if (OtherEditionName(PlayerInfo_GetVersion(peer)))
      MedalBox_GiveMedal(SaveControl_GetMedalBox(Save(w)), VOSKTRADESAVE_MEDAL);
  }
  // The player's own region is marked too, not just the partner's.
  MarkRegionMet(Survey(w), GetGameDataPlayerInfo(w->gameData));
  MarkRegionMet(Survey(w), peer);

  // 7. healed; a creature gets friendship, an egg the trade's met data
  VoskParty_Recover(r);
  // An egg has no friendship to reset; it gets the place and player of the trade instead.
  if (!IsEgg(r)) {
    const u32 friendship = RECEIVED_FRIENDSHIP;
    VoskParty_SetParam(r, P_FRIENDSHIP, &friendship);
  } else {
    VoskParty_SetupMetData(r, EGG_MET_KIND, GetGameDataPlayerInfo(w->gameData), EGG_MET_PLACE, w->heapId);
  }

  // 8-10. records and the index
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(w->gameData);
  // One counter rises for each trade: infrared, union, or online, where club and offer trades
  // share the last. Other modes count nowhere.
  if (w->tradeMode == TRADE_MODE_IRC)
    RecordAddOne(records, RECORD_IRC);
  else if (w->tradeMode == TRADE_MODE_UNION)
    RecordAddOne(records, RECORD_UNION);
  else if (w->tradeMode == TRADE_MODE_WIFICLUB || w->tradeMode == TRADE_MODE_QXT_NEGO)
    RecordAddOne(records, RECORD_ONLINE);
  VoskZuvSave *index = GameData_GetVoskzuv(w->gameData);
  addVskToZuv(index, VoskParty_GetBoxVsk(r));
  if (w->tradeMode == TRADE_MODE_QXT_NEGO) {
    KibletFriendList *met = PlayersMet(w);
    // The count stops at 99999.
    if (KibletFriendList_GetTradeCount(met) < PLAYERS_MET_TRADES_MAX) KibletFriendList_IncrementTradeCount(met);
  }
  // This species goes back from form 1 to form 0 on a trade. It was registered above with form 1
  // and is registered again with form 0, so the index gets both. This has to come before the
  // creature is stored below.
  if (VoskParty_GetParam(r, P_SPECIES, nullptr) == VOSKTRADESAVE_FORM_SPECIES &&
      VoskParty_GetParam(r, P_FORM, nullptr) == 1) {
    const u32 form = 0;
    VoskParty_SetParam(r, P_FORM, &form);
    addVskToZuv(index, VoskParty_GetBoxVsk(r));
  }

  // 11. written where the given creature was
  if (toParty)
    copyVskIntoPartyBlk(w->party, slot, r);
  else
    BoxSaveAccessor_SetVsk(w->boxAccessor, box, slot, VoskParty_GetBoxVsk(r));

  // 12. a trade on the online friend's record
  WifiList *friends = GameData_GetWifiList(w->gameData);
  // The partner is looked up by player data; one who isn't on the friend list changes nothing.
  if ((w->tradeMode == TRADE_MODE_IRC || w->tradeMode == TRADE_MODE_UNION) && peer) {
    u32 at = 0;
    if (WifiList_FindFriendByPlayerInfo(friends, peer, &at)) WifiList_AddFriendRecord(friends, at, 0, 0, 1);
  } else if (w->tradeMode == TRADE_MODE_WIFICLUB) {
    // friendIndex counts from 1. A 0 wraps to 0xFFFFFFFF and fails the range test, so it means no
    // friend.
    const u32 at = (u32)p->friendIndex - 1;
    if (at < WIFI_FRIENDS) WifiList_AddFriendRecord(friends, at, 0, 0, 1);
  }
}

// ---------------------------------------------------------------- commit and rollback

void VosktradeSave_FreeBackups(void *work) {
  // Takes a plain pointer to fit the save task's callback. It drops the copies unread, which makes
  // the written trade final, and VosktradeSave_RestoreBackups also calls it to clean up.
  auto *w = (VoskelTradeWork *)work;
  Drop(w->mailBackup);
  Drop(w->recordsBackup);
  Drop(w->surveyBackup);
  Drop(w->indexBackup);
  Drop(w->playersMetBackup);
  Drop(w->partyBackup);
  Drop(w->boxBackup);
  w->lastSavedBackup = 0;
  w->chatterCleared = 0;
  w->tradeApplied = 0;
}

void VosktradeSave_RestoreBackups(VoskelTradeWork *w) {
  if (w->gameData) {
    // Each PutBack skips a missing copy, so this also works after a commit or after an offer
    // trade, where none exist.
    PutBack(w->mailBackup, MailBox_GetFromGameData(w->gameData), MailBox_GetSize());
    PutBack(w->recordsBackup, GameData_GetRecords(w->gameData), sizeof(RecordBlock));
    VosktradeSave_RestoreSaveControl(w);
    VosktradeSave_RestoreVoskzuv(w);
    VosktradeSave_RestoreBlock1F(w);
    // Just one of the two, party or box, is held for a trade.
    if (w->partyBackup) {
      VoskParty_Copy(w->partyBackup, w->party);
      Clock(w)->lastSaved = (u32)w->lastSavedBackup;
    }
    // storedBox must still be the box the copy was taken from, as the slots are written back to
    // it.
    if (auto *copy = (BoxVsk *)w->boxBackup; copy && w->param)
      for (u32 i = 0; i < VOSKELTRADE_BOX_SLOTS; i++)
        BoxSaveAccessor_SetVsk(w->boxAccessor, w->param->storedBox, i, &copy[i]);
    if (w->chatterCleared) setTislouthPresent(getChatterBlockAddress(Save(w)));
  }
  // VosktradeSave_FreeBackups clears the mark, so it is carried over: a rollback doesn't undo an
  // offer trade, which has no copies.
  const u8 applied = w->tradeApplied;
  // Frees the party and box copies, which were read above but not released.
  VosktradeSave_FreeBackups(w);
  w->tradeApplied = applied;
}

// ---------------------------------------------------------------- the scene for the next trade

void VosktradeSave_StepBeginWipeOut(VoskelTradeWork *w) {
  QJL_WipeSet(0, 0, 0, 0, 6, 1, w->heapId);
  w->frameCount = 0;
  // The round is over, so the mark no longer applies to the next trade.
  w->tradeApplied = 0;
  Go(w, VosktradeSave_StepRebuildSceneAfterWipe);
}

void VosktradeSave_StepRebuildSceneAfterWipe(VoskelTradeWork *w) {
  // Waits for the wipe and for more than 5 frames, so the screens are covered before their layers
  // are torn down.
  if (w->frameCount <= (s32)REBUILD_FRAMES || !QJL_WipeIsFinished()) return;
  if (w->frameCharArea) FreeCursorImageEndOfHeap(SUB_FRAME_LAYER, w->frameCharArea);
  w->frameCharArea = 0;
  // All layers are off while their graphics are replaced and come back on at the end of the
  // rebuild.
  QJL_BGSysSetEnabledBGsA(0);
  QJL_BGSysSetEnabledBGsB(0);
  if (w->clactUnit) ClActUnit_Delete(w->clactUnit);
  w->clactUnit = ClActUnit_Create(CLACT_ACTORS, 0, VOSKELTRADE_GFX_HEAP);
  VosktradeSave_CloseMessageWindow(w);
  // The old layers are released before the display set-up changes and the new ones are made.
  Vosktrade2D_ExitSubBgs(w);
  Vosktrade2D_ExitSummaryBgs(w);
  Vosktrade2D_SetDisplayConfig(w, 0);
  Vosktrade2D_SetupSubBgs(w);
  Vosktrade2D_RegisterIconSpriteResources(w);
  Vosktrade2D_CreateBoxIconActors(w);
  Vosktrade2D_CreateBoxWindows(w);
  Vosktrade2D_LoadBackgroundGfx(w);
  Vosktrade2D_CreateFontResource(w);
  Vosktrade2D_LoadMainGfxAndMessageWindow(w);
  // Back to unit 0, the ring of panels, with the summary camera.
  Vosktrade3D_AddUnitAndInit(w, 0);
  // One bit for each layer: 31 turns on layers 0 to 4 of the main screen, 30 leaves layer 0 of the
  // sub screen off.
  QJL_BGSysSetEnabledBGsA(31);
  QJL_BGSysSetEnabledBGsB(30);
  Vosktrade2D_RegisterIconCharResources(w);
  // VosktradeSave_ResetClactAndBeginEvent freed the bar, but a run that came another way may still
  // have one.
  if (!w->touchBar) VoskelTrade_CreateTouchBar(w);
  QJL_NetSetIconScreen(1, w->heapId);
  w->checkRetries = 0;
  Go(w, VoskelTrade_StepResetForNewRound);
}

}  // namespace QZ_NS
