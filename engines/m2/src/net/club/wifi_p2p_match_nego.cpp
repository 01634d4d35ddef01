// The Wi-Fi club's game negotiation: two connected players agree on a game
// (voice chat, video call, trade or a battle), check and exchange what the
// battle needs, and leave the club with the code that starts it; after a
// game they play again or part. Decisions travel in the lock-step exchange:
// the deciding side sets the next state for both and goes through 138 and
// 139, the other waits in 73, and both meet in 72.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/event_wifi_club.h"
#include "m2/extra_blocks.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/regulation.h"
#include "m2/vsk.h"
#include "m2/wifi_p2p_match_proc.h"
#include "m2/wifi_p2p_match_states.h"

namespace QZ_NS {

// Timing 27 opens a state exchange, 17 closes the party exchange and 25 ends a talk, and each is
// sent in this one group. The command numbers say how the receiver reads the bytes: a two-halfword
// record, one state byte, a regulation code or a party.
enum : u32 {
  NEGO_TIMING_GROUP = 10,
  NEGO_CMD_CONNECT_DATA = 2563,
  NEGO_CMD_NEXT_STATE = 2565,
  NEGO_CMD_REGULATION = 2566,
  NEGO_CMD_PARTY = 2567,
  NEGO_SHOOTER_BIT = 0x80000000u,
  NEGO_BATTLE_BOX_NONE = 4,
};

// -2 carries two meanings: "no" from a yes/no window and "cancelled" from a list menu. -1 means
// the player has not answered yet, so the state must stay where it is.
enum : s32 { NEGO_YES = 0, NEGO_OPEN = -1, NEGO_NO = -2, NEGO_CANCEL = -2 };

// The question the called side is asked for voice chat, video call and trade.
QZ_MACHDATA static u16 sAskGameModeMessages[3] = {};
// The index is the game number minus 75, so games 75, 76 and 77 use entries 0, 1 and 2.
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_nego_sAskGameModeMessages", sAskGameModeMessages, "u16")

namespace {

WifiClubParam *P(WifiP2PMatchWork *wk) { return wk->param; }
WIFI_STATUS *Own(WifiP2PMatchWork *wk) { return wk->param->status; }
GameData *Gd(WifiP2PMatchWork *wk) { return wk->param->gameData; }
VoskParty *Party(WifiP2PMatchWork *wk) { return GameData_GetParty(Gd(wk)); }
bool Parent() { return QJL_NetIsParent() != FALSE; }
// Slot 0 of the party buffers belongs to the parent and slot 1 to the other machine. KeepParty
// fills this slot and StatePartySend sends it, so both must go through this function.
u32 OwnSlot() { return Parent() ? 0 : 1; }
u32 Kind(WifiP2PMatchWork *wk) { return wk->connectKind; }
bool Kind(WifiP2PMatchWork *wk, u32 a, u32 b) { return wk->connectKind == a || wk->connectKind == b; }

// Only notes the next state; the rest of the calling handler still runs, which is why some of them
// print after moving. The handler's return value is a separate matter: handing back `seq` keeps
// the club running, while 2 is returned once `resultCode` holds the game to start.
void Move(WifiP2PMatchWork *wk, u32 state) { wk->seq = state; }
// Both machines enter `state` through the lock-step exchange.
void PeerTo(WifiP2PMatchWork *wk, u32 state) {
  // The state crosses the link as a single byte, so a state number sent this way must stay below
  // 256.
  wk->nextStateForBoth = (u8)state;
  wk->seq = 138;
}

void Timing(u32 n) { NetHandle_SendTimingPair(NetHandle_GetOwn(), n, NEGO_TIMING_GROUP); }
bool TimingDone(u32 n) { return NetHandle_IsTimingPairRecv(NetHandle_GetOwn(), n, NEGO_TIMING_GROUP) != FALSE; }

bool MessageEnd(WifiP2PMatchWork *wk) { return WifiP2PMatch_IsMessageEnd(wk) != FALSE; }
bool AnyKey() { return (GCTX_HIDGetPressedKeys() & (KEY_A | KEY_B)) != 0; }
bool MessageAndKey(WifiP2PMatchWork *wk) { return MessageEnd(wk) && AnyKey(); }

// The roster slot whose name the partner's messages carry: the open
// connection's friend, else the partner remembered across a game.
void PartnerName(WifiP2PMatchWork *wk) {
  // The two fields count differently: `pendingPartner` is a slot from 0 with negative for none,
  // while `partnerNo` starts at 1 with 0 for none. A `partnerNo` of 5 therefore means slot 4. If
  // neither is in range the name word is left as it was.
  if (wk->pendingPartner >= 0 && wk->pendingPartner < (s32)WIFI_P2PMATCH_FRIENDS)
    WifiP2PMatch_SetFriendNameWord(wk, (u32)wk->pendingPartner);
  else if (wk->partnerNo >= 1 && wk->partnerNo <= WIFI_P2PMATCH_FRIENDS)
    WifiP2PMatch_SetFriendNameWord(wk, wk->partnerNo - 1u);
}
void Print(WifiP2PMatchWork *wk, u32 id) { WifiP2PMatch_PrintMessage(wk, id, FALSE); }
void PrintPartner(WifiP2PMatchWork *wk, u32 id) {
  // The name has to be set before the message is printed, because the message text takes it in.
  PartnerName(wk);
  Print(wk, id);
}
void PrintWaiting(WifiP2PMatchWork *wk, u32 id) {
  Print(wk, id);
  WifiP2PMatch_StartWaitIcon(wk);
}

void RefuseConnections() { QJL_NetSetAcceptConnect(0, FALSE); }
// Used on the paths where the talk is over, so that the partner dropping the line is no longer
// handled as an error.
void LinkWatchOff() {
  QjlNet_SetAutoExit(FALSE);
  QJL_NetSetDisconnectError(FALSE);
}

// Compares the flags as on or off and not by value, so 1 and 2 would count as equal.
bool VoiceFlagsEqual(WifiP2PMatchWork *wk) { return (P(wk)->voiceFlags[0] != 0) == (P(wk)->voiceFlags[1] != 0); }
// False only when both hold: the game runs on the VQHy machine and the player may not exchange
// photos.
bool CameraAllowed() { return canPlayerExchangePhotos() || !isRunningOnVQHy(); }

// The regulation in force comes from the own choices when this side set up
// the battle (recruiting or choosing in a call), else from the offer.
BOOL OwnChoices(WifiP2PMatchWork *wk) { return Kind(wk, 3, 1) ? TRUE : FALSE; }
// Kinds 1 and 3 read their own setting, kinds 2 and 4 the offered one. The rules window must show
// the shooter setting that belongs to the regulation being checked.
u32 ShooterInForce(WifiP2PMatchWork *wk) { return OwnChoices(wk) ? P(wk)->ownShooter : P(wk)->offeredShooter; }

// Copies the chosen team into this machine's party buffer.
void KeepParty(WifiP2PMatchWork *wk, VoskParty *team) {
  // With no team or no buffer nothing is copied and no error is raised; StatePartySend does its
  // own check for a null buffer.
  VoskParty *buffer = P(wk)->parties[OwnSlot()];
  if (team && buffer) VoskParty_Copy(team, buffer);
}

// Sending the own party, the regulation or the connect data: false when the
// layer refused it (the state tries again next frame).
bool Send(u32 command, u32 size, const void *data) {
  return QJL_NetSendCommand(NetHandle_GetOwn(), command, size, data) != FALSE;
}

// Runs on both machines, so both remember the game in `requestedGame` and StateStartGame can later
// start the same one on each side. The parent then waits while the other player answers. `game`
// must be 75 to 77, since it also picks the question.
int AskGameMode(WifiP2PMatchWork *wk, u32 game, int seq) {
  wk->requestedGame = (u16)game;
  if (Parent()) {
    PrintWaiting(wk, 76);
    Timing(27);
    Move(wk, 73);
  } else {
    PrintPartner(wk, sAskGameModeMessages[game - 75]);
    Move(wk, 79);
  }
  return seq;
}

// After a failed check when no battle box team is left to try.
void LeaveFailedCheck(WifiP2PMatchWork *wk) {
  // Kinds 2 and 4 are answering an offer while the partner waits in the exchange, so both machines
  // must be moved. Kind 3 goes back to its own set-up menu alone; the partner has been sent
  // nothing and can go on waiting. Kind 1 lands in the default and also moves alone.
  switch (Kind(wk)) {
  case 2: PeerTo(wk, 151); break;
  case 4: PeerTo(wk, 144); break;
  case 3: Move(wk, 78); break;
  default: Move(wk, 114); break;
  }
}

// The check is run again only to fill `failedBits`, which the window needs to mark the broken
// rules. The last argument tells the window which team is shown: 2 for the party, 3 for the battle
// box.
void ShowFailedParty(WifiP2PMatchWork *wk, u32 shooter) {
  WifiP2PMatch_CheckParty(wk->regulation, Gd(wk), &wk->failedBits);
  WifiP2PMatch_DrawRulesWindow(wk, wk->failedBits, shooter, 2);
}
void ShowFailedBattleBox(WifiP2PMatchWork *wk, u32 shooter) {
  WifiP2PMatch_CheckBattleBoxParty(wk->regulation, wk->battleBoxParty, &wk->failedBits);
  WifiP2PMatch_DrawRulesWindow(wk, wk->failedBits, shooter, 3);
}

// Opens yes/no once the message has run, and waits for the answer there.
int YesNoAfterMessage(WifiP2PMatchWork *wk, u32 answerState, int seq) {
  if (!MessageEnd(wk)) return seq;
  WifiP2PMatch_YesNoStart(wk);
  Move(wk, answerState);
  return seq;
}

// A sub-menu of the battle set-up: a choice below `count` is applied, a
// cancel keeps the setting; either closes the menu and goes back.
template <class Apply>
int SubMenu(WifiP2PMatchWork *wk, s32 count, int seq, Apply apply) {
  const s32 r = WifiP2PMatch_ListMenuMain(wk);
  // With a count of 4, results 0 to 3 are applied, -2 closes the menu with nothing changed, and
  // anything else, such as -1 while the menu is open, waits another frame.
  if (r != NEGO_CANCEL && (r < 0 || r >= count)) return seq;
  if (r != NEGO_CANCEL) apply((u32)r);
  WifiP2PMatch_CloseListMenu(wk);
  Move(wk, 78);
  return seq;
}

// A yes/no answer: true once answered, with `yes` set.
bool Answered(WifiP2PMatchWork *wk, bool *yes) {
  // While this returns false `yes` has not been written, so callers must return before they read
  // it.
  const s32 r = WifiP2PMatch_YesNoMain(wk);
  if (r == NEGO_OPEN) return false;
  *yes = r == NEGO_YES;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- a direct call

int WifiP2PMatch_StateConnected(WifiP2PMatchWork *wk, int seq) {
  // Hands out the roles for the first question: the parent gets kind 4 and waits, the other side
  // gets kind 3 and is asked whether to play. The parent sends timing 27 before it enters 73; the
  // asked side sends its own in 138 once the player has answered, and that completes the pair.
  RefuseConnections();
  if (Parent()) {
    wk->connectKind = 4;
    PartnerName(wk);
    PrintWaiting(wk, 126);
    Timing(27);
    Move(wk, 73);
  } else {
    wk->connectKind = 3;
    PrintPartner(wk, 95);
    Move(wk, 66);
  }
  return seq;
}

int WifiP2PMatch_StatePlayYesNoStart(WifiP2PMatchWork *wk, int seq) { return YesNoAfterMessage(wk, 67, seq); }

int WifiP2PMatch_StatePlayYesNo(WifiP2PMatchWork *wk, int seq) {
  bool yes;
  if (!Answered(wk, &yes)) return seq;
  // Either answer moves both machines: 68 goes on to choosing a game, 74 ends the attempt.
  PeerTo(wk, yes ? 68 : 74);
  WifiP2PMatch_EndMessage(wk);
  return seq;
}

int WifiP2PMatch_StateGameModeMessage(WifiP2PMatchWork *wk, int seq) {
  // The roles turn round compared with StateConnected: now the parent has kind 3 and chooses, and
  // the other side has kind 4 and waits. Later checks on the kind rely on this, for example whose
  // battle settings count.
  RefuseConnections();
  if (Parent()) {
    wk->connectKind = 3;
    PrintPartner(wk, 96);
    Move(wk, 69);
  } else {
    wk->connectKind = 4;
    PrintWaiting(wk, 76);
    Timing(27);
    Move(wk, 73);
  }
  return seq;
}

int WifiP2PMatch_StateGameModeMenuOpen(WifiP2PMatchWork *wk, int seq) {
  if (!MessageEnd(wk)) return seq;
  WifiP2PMatch_OpenGameModeMenu(wk);
  Move(wk, 70);
  return seq;
}

int WifiP2PMatch_StateGameModeMenu(WifiP2PMatchWork *wk, int seq) {
  const s32 r = WifiP2PMatch_ListMenuMain(wk);
  // Only rows 4 to 7 and a cancel are answers; any other result leaves the menu open.
  if (r != NEGO_CANCEL && (r < 4 || r > 7)) return seq;
  // Voice chat (4) and video call (5) need the own voice setting. Without it the choice is ignored
  // and the menu stays open, which is why this test comes before the menu is closed.
  if ((r == 4 || r == 5) && !P(wk)->voiceSetting) return seq;
  WifiP2PMatch_EndMessage(wk);
  WifiP2PMatch_CloseListMenu(wk);
  const bool childVoice = P(wk)->voiceFlags[1] != 0;
  switch (r) {
  case 4:
    if (childVoice) {
      PeerTo(wk, 75);
    } else {
      Print(wk, 140);
      Move(wk, 71);
    }
    break;
  case 5:
    if (!childVoice) {
      Print(wk, 140);
      Move(wk, 71);
    } else if (CameraAllowed()) {
      PeerTo(wk, 76);
    } else {
      Print(wk, 149);
      Move(wk, 164);
    }
    break;
  case 6:
    // The own team is checked before the partner is troubled with the question. The partner's team
    // is checked on its own machine in StateAnswerYesNo.
    if (!WifiP2PMatch_HasTwoVoskel(wk)) {
      Print(wk, 121);
      Move(wk, 71);
    } else if (VoiceFlagsEqual(wk)) {
      PeerTo(wk, 77);
    } else {
      // Remembers that a trade was being set up, so that StateRegulationSend goes on to 77 once
      // the voice question is settled, without sending any battle rules.
      wk->voiceMismatchGame = 6;
      Move(wk, 125);
    }
    break;
  case 7: Move(wk, 78); break;
  // Only a cancel gets here, since the range test above let through nothing but 4 to 7 and -2.
  default: PeerTo(wk, 155); break;
  }
  return seq;
}

int WifiP2PMatch_StateGameModeKeyWait(WifiP2PMatchWork *wk, int seq) {
  // Goes back to the game choice on this machine alone. The parent's branch there sends no timing,
  // so the partner stays undisturbed in 73.
  if (MessageAndKey(wk)) Move(wk, 68);
  return seq;
}

// ---------------------------------------------------------------- the lock-step exchange

int WifiP2PMatch_StateSyncSeqWait(WifiP2PMatchWork *wk, int seq) {
  // The result is not used: the exchange goes on whether or not the message has finished.
  MessageEnd(wk);
  if (!TimingDone(26)) return seq;
  // The number came from the other machine: only a state of the table.
  const u32 next = wk->receivedNextState;
  // Zero means that no number was received, and it ends in 21 just as a number past the table
  // does. Without this test a bad byte from the link would become the current state.
  Move(wk, next != 0 && next < WIFI_P2PMATCH_STATES ? next : 21);
  // Cleared so that a later exchange cannot take this number again; if nothing new arrives by
  // then, the test above leads to 21.
  wk->receivedNextState = 0;
  return seq;
}

// The paths into this state send timing 27 first. A new path must do the same, or the deciding
// side would be held in 139.
int WifiP2PMatch_StateSyncSeqTimingWait(WifiP2PMatchWork *wk, int seq) {
  MessageEnd(wk);
  if (TimingDone(27)) Move(wk, 72);
  return seq;
}

int WifiP2PMatch_StateSendSeqTiming(WifiP2PMatchWork *wk, int seq) {
  Timing(27);
  Move(wk, 139);
  return seq;
}

int WifiP2PMatch_StateSendSeq(WifiP2PMatchWork *wk, int seq) {
  // The state byte may go out only after both sides have reached timing 27, when the partner is
  // known to be waiting for it.
  if (!TimingDone(27)) return seq;
  const u8 next = wk->nextStateForBoth;
  // If the layer refuses the byte the state does not change, so the same byte is tried again next
  // frame.
  if (Send(NEGO_CMD_NEXT_STATE, 1, &next)) Move(wk, 72);
  return seq;
}

// ---------------------------------------------------------------- voice chat, video call and trade

int WifiP2PMatch_StateCancelReset(WifiP2PMatchWork *wk, int seq) {
  // Leaves `connectKind` alone, because StateCancelMsg still chooses its text by it.
  // StateDeclineReset does the same for StateDeclineMsg.
  WifiP2PMatch_ChangeMyStatus(wk, 1, 2);
  LinkWatchOff();
  Move(wk, 153);
  return seq;
}

int WifiP2PMatch_StateAskVChat(WifiP2PMatchWork *wk, int seq) { return AskGameMode(wk, 75, seq); }
int WifiP2PMatch_StateAskVRD(WifiP2PMatchWork *wk, int seq) { return AskGameMode(wk, 76, seq); }
int WifiP2PMatch_StateAskTrade(WifiP2PMatchWork *wk, int seq) { return AskGameMode(wk, 77, seq); }

int WifiP2PMatch_StateAnswerYesNoStart(WifiP2PMatchWork *wk, int seq) { return YesNoAfterMessage(wk, 80, seq); }

int WifiP2PMatch_StateAnswerYesNo(WifiP2PMatchWork *wk, int seq) {
  bool yes;
  if (!Answered(wk, &yes)) return seq;
  // A "yes" is not enough: a trade also needs two Voskel on this side, and a video call needs the
  // camera to be allowed. Each failure explains itself first and leaves the waiting partner in 73
  // until the message has been dealt with.
  if (!yes) {
    PeerTo(wk, 144);
  } else if (wk->requestedGame == 77 && !WifiP2PMatch_HasTwoVoskel(wk)) {
    Print(wk, 121);
    Move(wk, 150);
  } else if (wk->requestedGame == 76 && !CameraAllowed()) {
    Print(wk, 149);
    Move(wk, 166);
  } else {
    Move(wk, 82);
    WifiP2PMatch_EndMessage(wk);
  }
  return seq;
}

int WifiP2PMatch_StateStartGame(WifiP2PMatchWork *wk, int seq) {
  WIFI_STATUS_ResetVChatMac(Own(wk));
  wk->callInProgress = 0;
  // Voice chat (75) takes place inside the club, so it moves to 16 and keeps running. Video call
  // (76) and trade (77) leave with result 5 and 6, and the own status is set to the same number so
  // that friends see what is being played.
  switch (wk->requestedGame) {
  case 75:
    WifiP2PMatch_StartVChat(wk);
    WifiP2PMatch_PrintMessageNow(wk, 123, FALSE);
    WifiP2PMatch_ChangeMyStatus(wk, 4, 4);
    WifiP2PMatch_BgmVolumeFadeStart(wk, 0);
    wk->peerEndedVoice = 0;
    Move(wk, 16);
    return seq;
  case 76:
    WifiP2PMatch_EndMessage(wk);
    wk->resultCode = 5;
    WifiP2PMatch_ChangeMyStatus(wk, 4, 5);
    return 2;
  case 77:
    WifiP2PMatch_StartVChat(wk);
    WifiP2PMatch_EndMessage(wk);
    wk->resultCode = 6;
    WifiP2PMatch_ChangeMyStatus(wk, 4, 6);
    return 2;
  default:
    // Entered without a game asked for (only the other machine can send us
    // here): no game to start, the talk ends.
    Move(wk, 21);
    return seq;
  }
}

int WifiP2PMatch_StateSendStartGame(WifiP2PMatchWork *wk, int seq) {
  PeerTo(wk, 81);
  return seq;
}

int WifiP2PMatch_StateSendCancelReset(WifiP2PMatchWork *, int seq) { return seq; }

// ---------------------------------------------------------------- the battle set-up

int WifiP2PMatch_StateBattleSetupMenuStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_OpenBattleRulesMenu(wk, TRUE);
  Move(wk, 84);
  return seq;
}

int WifiP2PMatch_StateBattleSetupMenu(WifiP2PMatchWork *wk, int seq) {
  const s32 r = WifiP2PMatch_ListMenuMain(wk);
  // The menu rows carry state numbers, so a chosen row is also the state to enter.
  const bool option = r == 85 || r == 87 || r == 89 || r == 91 || r == 92;
  if (!option && r != NEGO_CANCEL) return seq;
  WifiP2PMatch_CloseListMenu(wk);
  WifiP2PMatch_EndMessage(wk);
  if (option) {
    // Row 91 checks the battle for a partner who is already on the line. Outside a call there is
    // none yet, so the choice is turned into 117, which starts recruiting.
    Move(wk, r == 91 && !Kind(wk, 3, 4) ? 117 : (u32)r);
  } else if (Kind(wk, 3, 4)) {
    PrintPartner(wk, 96);
    Move(wk, 69);
  } else {
    Move(wk, 28);
  }
  return seq;
}

int WifiP2PMatch_StateBattleModeMenuStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_OpenBattleModeMenu(wk);
  Move(wk, 86);
  return seq;
}

int WifiP2PMatch_StateBattleModeMenu(WifiP2PMatchWork *wk, int seq) {
  // Stored twice for different readers: `battleMode` is used by the offer message and the battle
  // start, `ownBattleMode` by the recruiting status. Setting only one would let the advertised and
  // the played battle differ.
  return SubMenu(wk, 4, seq, [wk](u32 c) {
    wk->battleMode = (u16)c;
    P(wk)->ownBattleMode = (u8)c;
  });
}

int WifiP2PMatch_StateBattleRuleMenuStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_OpenBattleRuleMenu(wk);
  Move(wk, 88);
  return seq;
}

int WifiP2PMatch_StateBattleRuleMenu(WifiP2PMatchWork *wk, int seq) {
  return SubMenu(wk, 2, seq, [wk](u32 c) {
    wk->battleRule = (u16)c;
    P(wk)->ownBattleRule = (u8)c;
  });
}

int WifiP2PMatch_StateShooterMenuStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_OpenShooterMenu(wk);
  Move(wk, 90);
  return seq;
}

int WifiP2PMatch_StateShooterMenu(WifiP2PMatchWork *wk, int seq) {
  // The rows run against the stored value: row 0 stores 1 and row 1 stores 0.
  return SubMenu(wk, 2, seq, [wk](u32 c) { P(wk)->ownShooter = (u8)(1 - c); });
}

int WifiP2PMatch_StateBattleSetupDecide(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_LoadRegulation(wk, OwnChoices(wk));
  if (!WifiP2PMatch_PassesRegulation(wk)) {
    Print(wk, 104);
    Move(wk, 99);
    return seq;
  }
  // Set even when the voice flags agree. A 6 left over from an earlier trade would make
  // StateRegulationSend start a trade here.
  wk->voiceMismatchGame = 7;
  Move(wk, VoiceFlagsEqual(wk) ? 129 : 125);
  if (Kind(wk, 3, 4))
    PrintPartner(wk, 14);
  else
    Print(wk, 76);
  WifiP2PMatch_StartWaitIcon(wk);
  return seq;
}

int WifiP2PMatch_StateRulesShow(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_LoadRegulation(wk, TRUE);
  WifiP2PMatch_DrawRulesWindow(wk, 0, P(wk)->ownShooter, 0);
  Move(wk, 93);
  return seq;
}

int WifiP2PMatch_StateRulesShowWait(WifiP2PMatchWork *wk, int seq) {
  if (!AnyKey()) return seq;
  WifiP2PMatch_FreeRulesWindow(wk);
  Move(wk, 78);
  return seq;
}

// ---------------------------------------------------------------- the offer

int WifiP2PMatch_StateBattleOfferShow(WifiP2PMatchWork *wk, int seq) {
  // Both machines enter here, but only the side that is not the parent is shown the offer; the
  // parent waits for its answer.
  if (Parent()) {
    PrintWaiting(wk, 76);
    Timing(27);
    Move(wk, 73);
    return seq;
  }
  WifiP2PMatch_LoadRegulation(wk, FALSE);
  WifiP2PMatch_DrawRulesWindow(wk, 0, P(wk)->offeredShooter, 1);
  // Picks one of eight messages, 105 to 112: mode 2 with rule 1 gives 105 + 2 + 4 = 111. The masks
  // keep the number in that range even if the stored values are larger.
  PrintPartner(wk, 105 + (wk->battleMode & 3u) + 4u * (wk->battleRule & 1u));
  Move(wk, 122);
  return seq;
}

int WifiP2PMatch_StateUnused5F(WifiP2PMatchWork *, int seq) { return seq; }

int WifiP2PMatch_StateBattleOfferMsgWait(WifiP2PMatchWork *wk, int seq) {
  if (MessageEnd(wk)) Move(wk, 123);
  return seq;
}

int WifiP2PMatch_StateBattleOfferKeyWait(WifiP2PMatchWork *wk, int seq) {
  if (!AnyKey()) return seq;
  WifiP2PMatch_FreeRulesWindow(wk);
  Move(wk, 124);
  return seq;
}

int WifiP2PMatch_StateBattleOfferYesNoGo(WifiP2PMatchWork *wk, int seq) {
  Move(wk, 96);
  return seq;
}

int WifiP2PMatch_StateBattleOfferYesNoStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_YesNoStart(wk);
  Move(wk, 97);
  return seq;
}

int WifiP2PMatch_StateBattleOfferYesNo(WifiP2PMatchWork *wk, int seq) {
  bool yes;
  if (!Answered(wk, &yes)) return seq;
  if (yes) {
    WifiP2PMatch_EndMessage(wk);
    // A "yes" only leads to the check of the own teams. The partner hears nothing until that has
    // passed or failed.
    Move(wk, 98);
  } else if (Kind(wk, 1, 2)) {
    Print(wk, 74);
    PeerTo(wk, 74);
  } else {
    PeerTo(wk, 144);
  }
  return seq;
}

int WifiP2PMatch_StateBattleOfferCheckParty(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_LoadRegulation(wk, FALSE);
  if (WifiP2PMatch_PassesRegulation(wk)) {
    // Both machines go on to choosing a team together, and only once this side has a team that
    // fits the rules.
    PeerTo(wk, 100);
    return seq;
  }
  Print(wk, 104);
  // Kinds 2 and 4 are shown which rules were broken. The other kinds only wait for a key and then
  // move both machines on.
  Move(wk, Kind(wk, 2, 4) ? 99 : Kind(wk) == 3 ? 157 : 150);
  return seq;
}

// ---------------------------------------------------------------- a failed regulation check

int WifiP2PMatch_StateRegulationFailParty(WifiP2PMatchWork *wk, int seq) {
  if (!MessageAndKey(wk)) return seq;
  WifiP2PMatch_EndMessage(wk);
  ShowFailedParty(wk, ShooterInForce(wk));
  Move(wk, 119);
  return seq;
}

int WifiP2PMatch_StateRegulationFailBattleBox(WifiP2PMatchWork *wk, int seq) {
  if (!AnyKey()) return seq;
  WifiP2PMatch_FreeRulesWindow(wk);
  // The party's faults were shown first; a battle box team, if there is one, gets its own window
  // before the check is given up.
  if (wk->battleBoxParty) {
    ShowFailedBattleBox(wk, ShooterInForce(wk));
    Move(wk, 120);
  } else {
    LeaveFailedCheck(wk);
  }
  return seq;
}

int WifiP2PMatch_StateRegulationFailEnd(WifiP2PMatchWork *wk, int seq) {
  if (!AnyKey()) return seq;
  WifiP2PMatch_FreeRulesWindow(wk);
  WifiP2PMatch_EndMessage(wk);
  LeaveFailedCheck(wk);
  return seq;
}

int WifiP2PMatch_StateRegulationFailKeyWait(WifiP2PMatchWork *wk, int seq) {
  if (MessageAndKey(wk)) PeerTo(wk, 110);
  return seq;
}

// ---------------------------------------------------------------- the parties

int WifiP2PMatch_StatePartySelectStart(WifiP2PMatchWork *wk, int seq) {
  // Without a battle box team there is nothing to choose, so the party is copied and sent at once,
  // with no menu.
  if (!wk->battleBoxParty) {
    KeepParty(wk, Party(wk));
    Move(wk, 103);
    return seq;
  }
  Print(wk, 113);
  Move(wk, 101);
  return seq;
}

int WifiP2PMatch_StatePartyMenuStart(WifiP2PMatchWork *wk, int seq) {
  if (!MessageEnd(wk)) return seq;
  WifiP2PMatch_CreateVoskIcons(wk, Party(wk), wk->battleBoxParty);
  WifiP2PMatch_OpenPartyMenu(wk);
  Move(wk, 102);
  return seq;
}

int WifiP2PMatch_StatePartyMenu(WifiP2PMatchWork *wk, int seq) {
  const s32 r = WifiP2PMatch_PartyMenuMain(wk);
  if (r != 0 && r != 1) return seq;  // the menu cannot be cancelled
  const bool box = r == 1;
  // Each team is judged by itself here, so a player may pick one that fails although the other
  // would pass. The failure shows the broken rules and comes back to this menu; it does not end
  // the negotiation.
  const u32 failed = box ? WifiP2PMatch_CheckBattleBoxParty(wk->regulation, wk->battleBoxParty, &wk->failedBits)
                         : WifiP2PMatch_CheckParty(wk->regulation, Gd(wk), &wk->failedBits);
  if (failed) {
    Print(wk, 104);
    WifiP2PMatch_ClosePartyMenu(wk);
    Move(wk, box ? 108 : 107);
    return seq;
  }
  KeepParty(wk, box ? wk->battleBoxParty : Party(wk));
  WifiP2PMatch_ClosePartyMenu(wk);
  WifiP2PMatch_EndMessage(wk);
  Move(wk, 103);
  return seq;
}

int WifiP2PMatch_StatePartySend(WifiP2PMatchWork *wk, int seq) {
  const VoskParty *buffer = P(wk)->parties[OwnSlot()];
  if (!buffer) return seq;
  // The state is left only once the layer has accepted the party; a refusal tries the same buffer
  // again next frame, so the buffer must not change in the meantime.
  if (!QJL_NetSendCommandToMachine(NetHandle_GetOwn(), NET_ALL_MACHINES, NEGO_CMD_PARTY, VoskParty_GetSaveDataSize(),
                                   buffer, FALSE, FALSE, TRUE))
    return seq;
  PrintWaiting(wk, 76);
  Move(wk, 152);
  return seq;
}

int WifiP2PMatch_StatePartySendTiming(WifiP2PMatchWork *wk, int seq) {
  if (!MessageEnd(wk)) return seq;
  Timing(17);
  Move(wk, 104);
  return seq;
}

int WifiP2PMatch_StatePartySendWait(WifiP2PMatchWork *wk, int seq) {
  // Timing 17 is sent only after the own party has been handed to the layer, so passing this point
  // means both sides have got that far.
  if (!TimingDone(17)) return seq;
  u32 a = 0, b = 0;
  if (wk->regulation) {
    a = Regulation_GetParam(wk->regulation, 2);
    b = Regulation_GetParam(wk->regulation, 3);
  }
  // The special messages need both parameters to be equal: 4 and 4 give 147, while 3 and 6 keep
  // 145. Without a regulation both are 0, which also keeps 145.
  u32 id = 145;
  if (a == b && a == 3) id = 146;
  if (a == b && a == 4) id = 147;
  if (a == b && a == 6) id = 148;
  PrintWaiting(wk, id);
  wk->timer = 120;
  Move(wk, 105);
  return seq;
}

int WifiP2PMatch_StateBattleStartWait(WifiP2PMatchWork *wk, int seq) {
  if (!MessageEnd(wk)) return seq;
  // Compares before it counts down: from 120 the test first succeeds at -1, on the 122nd call
  // after the message has ended.
  if (wk->timer-- < 0) Move(wk, 106);
  return seq;
}

int WifiP2PMatch_StateBattleStart(WifiP2PMatchWork *wk, int seq) {
  WIFI_STATUS_ResetVChatMac(Own(wk));
  wk->callInProgress = 0;
  // The masks limit the mode to 0 to 3 and the rule to 0 or 1 before the code is looked up. The
  // own status is then set to the same code.
  wk->resultCode = (s32)WifiP2PMatch_GetBattleCode(wk->battleMode & 3u, wk->battleRule & 1u);
  WifiP2PMatch_StartVChat(wk);
  WifiP2PMatch_EndMessage(wk);
  WifiP2PMatch_ChangeMyStatus(wk, 4, (u32)wk->resultCode);
  return 2;
}

int WifiP2PMatch_StatePartyMenuFailParty(WifiP2PMatchWork *wk, int seq) {
  if (!MessageAndKey(wk)) return seq;
  WifiP2PMatch_EndMessage(wk);
  ShowFailedParty(wk, P(wk)->offeredShooter);
  Move(wk, 109);
  return seq;
}

int WifiP2PMatch_StatePartyMenuFailBattleBox(WifiP2PMatchWork *wk, int seq) {
  if (!MessageAndKey(wk)) return seq;
  WifiP2PMatch_EndMessage(wk);
  ShowFailedBattleBox(wk, P(wk)->offeredShooter);
  Move(wk, 109);
  return seq;
}

int WifiP2PMatch_StatePartyMenuFailEnd(WifiP2PMatchWork *wk, int seq) {
  if (!AnyKey()) return seq;
  WifiP2PMatch_FreeRulesWindow(wk);
  // The prompt is printed again because the failure text replaced it, and 101 waits for a message
  // to end before it opens the menu.
  Print(wk, 113);
  Move(wk, 101);
  return seq;
}

// ---------------------------------------------------------------- playing again

int WifiP2PMatch_StatePlayAgainAsk(WifiP2PMatchWork *wk, int seq) {
  if (!MessageEnd(wk)) return seq;
  if (Parent()) {
    Timing(27);
    Move(wk, 73);
  } else {
    PrintPartner(wk, 119);
    Move(wk, 111);
  }
  return seq;
}

int WifiP2PMatch_StatePlayAgainYesNoStart(WifiP2PMatchWork *wk, int seq) { return YesNoAfterMessage(wk, 112, seq); }

int WifiP2PMatch_StatePlayAgainYesNo(WifiP2PMatchWork *wk, int seq) {
  bool yes;
  if (!Answered(wk, &yes)) return seq;
  PeerTo(wk, yes ? 68 : 74);
  WifiP2PMatch_EndMessage(wk);
  return seq;
}

int WifiP2PMatch_StateReturnFromGame(WifiP2PMatchWork *wk, int seq) {
  RefuseConnections();
  if (Parent()) {
    PartnerName(wk);
    PrintWaiting(wk, 76);
    Timing(27);
    Move(wk, 73);
  } else {
    PrintPartner(wk, 119);
    Move(wk, 170);
  }
  return seq;
}

int WifiP2PMatch_StateReturnYesNoStart(WifiP2PMatchWork *wk, int seq) { return YesNoAfterMessage(wk, 171, seq); }

int WifiP2PMatch_StateReturnYesNo(WifiP2PMatchWork *wk, int seq) {
  bool yes;
  if (!Answered(wk, &yes)) return seq;
  // Unlike StatePlayAgainYesNo, a "no" here goes to 168 and not 74, so parting after a return from
  // a game takes its own path.
  PeerTo(wk, yes ? 68 : 168);
  WifiP2PMatch_EndMessage(wk);
  return seq;
}

int WifiP2PMatch_StateReturnTimingWait(WifiP2PMatchWork *wk, int seq) {
  if (TimingDone(24)) Move(wk, 121);
  return seq;
}

// ---------------------------------------------------------------- recruiting and joining

int WifiP2PMatch_StateGameStart(WifiP2PMatchWork *wk, int seq) {
  const u32 mode = WIFI_STATUS_GetGameMode(Own(wk));
  // The own status says what was agreed: 4 to 6 are voice chat, video call and trade and start
  // straight away, while 7 to 14 are battles and need a check first. With any other mode the state
  // just stays.
  switch (mode) {
  case 4:
    WifiP2PMatch_StartVChat(wk);
    WifiP2PMatch_BgmVolumeFadeStart(wk, 0);
    WifiP2PMatch_PrintMessageNow(wk, 123, FALSE);
    wk->peerEndedVoice = 0;
    Move(wk, 16);
    return seq;
  case 5: wk->resultCode = 5; return 2;
  case 6:
    WifiP2PMatch_StartVChat(wk);
    wk->resultCode = 6;
    return 2;
  default: break;
  }
  if (mode < 7 || mode > 14) return seq;
  RefuseConnections();
  if (!Parent()) {
    Timing(27);
    Move(wk, 73);
  } else if (WifiP2PMatch_PassesRegulation(wk)) {
    // The parent goes on as if it had chosen 91 in the set-up menu, while the other side already
    // waits in 73 for the offer.
    Move(wk, 91);
  } else {
    Print(wk, 104);
    Move(wk, 116);
  }
  return seq;
}

int WifiP2PMatch_StateGameStartFailKeyWait(WifiP2PMatchWork *wk, int seq) {
  if (!MessageAndKey(wk)) return seq;
  WifiP2PMatch_EndMessage(wk);
  PeerTo(wk, 74);
  return seq;
}

int WifiP2PMatch_StateBattleRecruitStart(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_LoadRegulation(wk, TRUE);
  // The own teams are checked before the battle is advertised, so nobody joins a battle that this
  // player could not start.
  if (!WifiP2PMatch_PassesRegulation(wk)) {
    Print(wk, 104);
    Move(wk, 99);
    return seq;
  }
  WifiP2PMatch_ChangeMyStatus(wk, 2, WifiP2PMatch_GetBattleCode(P(wk)->ownBattleMode & 3u, P(wk)->ownBattleRule & 1u));
  // -1 asks for no particular friend; StateJoinFriend passes the slot of the one it wants.
  WifiP2PMatch_StartConnect(wk, -1);
  WifiP2PMatch_RoomPause(wk, TRUE);
  Move(wk, 158);
  return seq;
}

int WifiP2PMatch_StateJoinFriend(WifiP2PMatchWork *wk, int seq) {
  if (wk->partnerNo == 0 || wk->partnerNo > WIFI_P2PMATCH_FRIENDS) {
    Print(wk, 74);
    Move(wk, 21);
    return seq;
  }
  const u32 slot = wk->partnerNo - 1u;
  const WIFI_STATUS *now = WifiP2PMatch_GetFriendStatusData(slot);
  const WIFI_STATUS *seen = &wk->selectedStatus;
  // The friend may have changed since being selected. If the status, game mode or voice state
  // differs from the copy kept then, for example mode 7 now 9, the join is dropped with message
  // 13. A null status makes this false too.
  const bool same = now && WIFI_STATUS_GetWifiStatus(now) == WIFI_STATUS_GetWifiStatus(seen) &&
                    WIFI_STATUS_GetGameMode(now) == WIFI_STATUS_GetGameMode(seen) &&
                    WIFI_STATUS_GetVChatStatus(now) == WIFI_STATUS_GetVChatStatus(seen);
  WifiP2PMatch_SetFriendNameWord(wk, slot);
  // The order matters: `same` guards the use of `now`, and the connection is started last, only
  // when the other tests have passed.
  if (same && WIFI_STATUS_GetWifiStatus(now) != 6 && WifiP2PMatch_StartConnect(wk, (s32)slot)) {
    wk->connectTimer = 3600;
    WifiP2PMatch_ChangeMyStatus(wk, 3, WIFI_STATUS_GetGameMode(now));
    WifiP2PMatch_PrintMessageNow(wk, 14, FALSE);
    WifiP2PMatch_StartWaitIcon(wk);
    Move(wk, 37);
  } else {
    Print(wk, 13);
    Move(wk, 21);
  }
  return seq;
}

// ---------------------------------------------------------------- differing voice settings

int WifiP2PMatch_StateVChatDiffMsg(WifiP2PMatchWork *wk, int seq) {
  Print(wk, P(wk)->voiceFlags[1] ? 72 : 73);
  Move(wk, 126);
  return seq;
}

int WifiP2PMatch_StateVChatDiffYesNoStart(WifiP2PMatchWork *wk, int seq) { return YesNoAfterMessage(wk, 127, seq); }

int WifiP2PMatch_StateVChatDiffYesNo(WifiP2PMatchWork *wk, int seq) {
  bool yes;
  if (!Answered(wk, &yes)) return seq;
  // "Yes" sends a changed voice setting to the partner, "no" ends the attempt for both through
  // 134.
  Move(wk, yes ? 128 : 134);
  WifiP2PMatch_EndMessage(wk);
  return seq;
}

int WifiP2PMatch_StateVChatSend(WifiP2PMatchWork *wk, int seq) {
  // Game mode and voice flag only: the receiver keeps its regulation code.
  const u32 voice = P(wk)->voiceSetting ? 0u : 1u;
  // The mode fills bytes 0 and 1 and the flag bytes 2 and 3, both in the machine's own byte order.
  // The flag is the opposite of `voiceSetting`: set gives 0, clear gives 1.
  u8 data[4];
  const u16 mode = (u16)WIFI_STATUS_GetGameMode(Own(wk)), flag = (u16)voice;
  std::memcpy(data, &mode, 2);
  std::memcpy(data + 2, &flag, 2);
  if (!Send(NEGO_CMD_CONNECT_DATA, sizeof data, data)) return seq;
  // The own status changes only after the send was accepted; earlier, a refused send would leave
  // the two sides with different settings.
  WIFI_STATUS_SetUseVChat(Own(wk), voice);
  Move(wk, 129);
  return seq;
}

int WifiP2PMatch_StateVChatDiffNo(WifiP2PMatchWork *wk, int seq) {
  PeerTo(wk, 74);
  return seq;
}

int WifiP2PMatch_StateRegulationSend(WifiP2PMatchWork *wk, int seq) {
  if (wk->voiceMismatchGame == 6) {
    PeerTo(wk, 77);
    return seq;
  }
  // The code is sent before StateRegulationSendEnd moves both machines to 94, where the other side
  // loads the offered regulation.
  const u32 code = WifiP2PMatch_LoadRegulation(wk, OwnChoices(wk));
  if (Send(NEGO_CMD_REGULATION, sizeof code, &code)) Move(wk, 130);
  return seq;
}

int WifiP2PMatch_StateRegulationSendEnd(WifiP2PMatchWork *wk, int seq) {
  PeerTo(wk, 94);
  return seq;
}

// ---------------------------------------------------------------- declines and partings

int WifiP2PMatch_StateRefusedMsg(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_ChangeMyStatus(wk, 1, 2);
  Print(wk, Parent() ? 115 : 114);
  Move(wk, 142);
  return seq;
}

int WifiP2PMatch_StateSendRefusedMsg(WifiP2PMatchWork *, int seq) { return seq; }
int WifiP2PMatch_StatePlayAgainKeyWait(WifiP2PMatchWork *, int seq) { return seq; }
int WifiP2PMatch_StateGoDisconnect(WifiP2PMatchWork *, int seq) { return seq; }

int WifiP2PMatch_StateDisconnectStart(WifiP2PMatchWork *wk, int seq) {
  LinkWatchOff();
  wk->timer = 0;
  Move(wk, 145);
  return seq;
}

int WifiP2PMatch_StateDeclinedWait(WifiP2PMatchWork *wk, int seq) {
  MessageEnd(wk);
  // Counts down before it compares, so from 120 it fires on the 121st call, one earlier than the
  // timer in StateBattleStartWait. The partner waits in 73 meanwhile.
  if (--wk->timer < 0) PeerTo(wk, 121);
  return seq;
}

int WifiP2PMatch_StateDeclined(WifiP2PMatchWork *wk, int seq) {
  if (Parent()) {
    Print(wk, 115);
    Timing(27);
    Move(wk, 73);
  } else {
    Print(wk, 114);
    wk->timer = 120;
    Move(wk, 143);
  }
  return seq;
}

int WifiP2PMatch_StateTradeRefusedKeyWait(WifiP2PMatchWork *wk, int seq) {
  if (MessageAndKey(wk)) PeerTo(wk, Kind(wk, 3, 4) ? 144 : 151);
  return seq;
}

int WifiP2PMatch_StateUnableMsg(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_ChangeMyStatus(wk, 1, 2);
  wk->connectKind = 0;
  LinkWatchOff();
  Print(wk, Parent() ? 115 : 124);
  Move(wk, 142);
  return seq;
}

int WifiP2PMatch_StateCancelMsg(WifiP2PMatchWork *wk, int seq) {
  // Must come before the kind is cleared; with a kind of 0 the text would be 125 for both sides.
  // StateDeclineMsg has the same order but the two texts swapped.
  Print(wk, Kind(wk, 2, 3) ? 124 : 125);
  wk->connectKind = 0;
  Move(wk, 142);
  return seq;
}

int WifiP2PMatch_StateTalkEndTiming(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_ChangeMyStatus(wk, 1, 2);
  // Both sides meet at timing 25 before either stops watching the link, so a talk that ends by
  // agreement does not look like a lost connection.
  Timing(25);
  wk->connectKind = 0;
  Move(wk, 156);
  return seq;
}

int WifiP2PMatch_StateTalkEndTimingWait(WifiP2PMatchWork *wk, int seq) {
  if (!TimingDone(25)) return seq;
  LinkWatchOff();
  // The kind was already cleared in StateTalkEndTiming, so the text is chosen by the parent role.
  Print(wk, Parent() ? 124 : 125);
  Move(wk, 142);
  return seq;
}

int WifiP2PMatch_StateDeclineReset(WifiP2PMatchWork *wk, int seq) {
  WifiP2PMatch_ChangeMyStatus(wk, 1, 2);
  LinkWatchOff();
  Move(wk, 169);
  return seq;
}

int WifiP2PMatch_StateDeclineMsg(WifiP2PMatchWork *wk, int seq) {
  Print(wk, Kind(wk, 2, 3) ? 125 : 124);
  wk->connectKind = 0;
  Move(wk, 142);
  return seq;
}

// ---------------------------------------------------------------- video calls without the camera

int WifiP2PMatch_StateNoCameraYesNoStart(WifiP2PMatchWork *wk, int seq) { return YesNoAfterMessage(wk, 165, seq); }

int WifiP2PMatch_StateNoCameraYesNo(WifiP2PMatchWork *wk, int seq) {
  bool yes;
  // "Yes" still asks the partner for the call, now without this side's camera; "no" ends the talk
  // for both.
  if (Answered(wk, &yes)) PeerTo(wk, yes ? 76 : 155);
  return seq;
}

int WifiP2PMatch_StateAnswerNoCameraYesNoStart(WifiP2PMatchWork *wk, int seq) { return YesNoAfterMessage(wk, 167, seq); }

int WifiP2PMatch_StateAnswerNoCameraYesNo(WifiP2PMatchWork *wk, int seq) {
  bool yes;
  if (!Answered(wk, &yes)) return seq;
  // Accepting goes to 82, which starts the game on both machines, past the camera check in
  // StateAnswerYesNo that would otherwise stop it again.
  if (yes) {
    WifiP2PMatch_EndMessage(wk);
    Move(wk, 82);
  } else {
    PeerTo(wk, 144);
  }
  return seq;
}

}  // namespace QZ_NS
