// The infrared matching screen: it starts the infrared link for the chosen
// activity, follows the link's changes and lets the player back out, then
// hands over to the exchange. Its pictures are the ROM's; the states here
// keep the message each step shows and the back menu's touch areas.
#include <cstdio>
#include <cstring>
#include <new>

#include "base/machine_mem.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/bmn.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/irc_match.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/net_layer.h"
#include "m2/services.h"
#include "m2/wifi_list.h"
#include "m2/wipe.h"

namespace QZ_NS {

// The link set-up pattern: the beacon functions here, the numbers the ROM's.
QZ_MACHDATA QJL_NetInitData sIrcBattleMatchNetInit = {
    .getBeaconData = IrcBattleMatch_GetBeaconData,
    .getBeaconSize = IrcBattleMatch_GetBeaconDataSize,
    .isBeaconMatch = IrcBattleMatch_IsSameGame,
};
QZ_ASSET(QZ_GAME_CODE, "irc_match_screen_sIrcBattleMatchNetInit", sIrcBattleMatchNetInit,
         "ptr,s32,ptr*15,u32*3,u16*6,u8*8,u32,u16*2")
QZ_MACHDATA u8 sIrcBattleMatchBeaconData[4];
QZ_ASSET(QZ_GAME_CODE, "irc_match_screen_sIrcBattleMatchBeaconData", sIrcBattleMatchBeaconData, "u8")
// By mode (0-11): the message shown once connected.
QZ_MACHDATA u16 sIrcBattleMatchWaitMessages[12];
// StateConnect uses entry 0 for a mode of 12 or more, so the table is not read past its end.
QZ_ASSET(QZ_GAME_CODE, "irc_match_screen_sIrcBattleMatchWaitMessages", sIrcBattleMatchWaitMessages, "u16")
// By role (IrcMatchMessage): the screen's other message ids.
QZ_MACHDATA u16 sIrcBattleMatchMessages[IRC_MATCH_MESSAGE_ROLES];
QZ_ASSET(QZ_GAME_CODE, "irc_match_screen_sIrcBattleMatchMessages", sIrcBattleMatchMessages, "u16")
// Touch areas (top, bottom, left, right; 0xFF ends): the single back button,
// then the two items of the back menu and of the questions.
QZ_MACHDATA u8 sIrcBattleMatchBackTouch[8];
QZ_ASSET(QZ_GAME_CODE, "irc_match_screen_sIrcBattleMatchBackTouch", sIrcBattleMatchBackTouch, "u8")
QZ_MACHDATA u8 sIrcBattleMatchMenuTouch[12];
QZ_ASSET(QZ_GAME_CODE, "irc_match_screen_sIrcBattleMatchMenuTouch", sIrcBattleMatchMenuTouch, "u8")
// Palette 2 of the screen's pictures: the nine steps the background cycles through.
QZ_MACHDATA u16 sIrcBattleMatchCyclePalettes[IRC_MATCH_PAL_HALF][16];
QZ_ASSET(QZ_GAME_CODE, "irc_match_screen_sIrcBattleMatchCyclePalettes", sIrcBattleMatchCyclePalettes, "u16")

namespace {


// The two musical roles open the link with different game ids, 19 and 18, and share 17 as pairing
// code and command base. That is why they need a peer filter of their own.
enum : u32 {
  GAME_BATTLE = 12,
  GAME_MULTI = 38,
  GAME_TRADE = 28,
  GAME_FRIEND = 29,
  GAME_MUSICAL_LEADER = 19,
  GAME_MUSICAL_MEMBER = 18,
  GAME_SUBWAY = 44,
  MULTI_COMMAND_BASE = 37,
  MUSICAL_COMMAND_BASE = 17,
  MUSICAL_PAIRING = 17,
  NEGOTIATION_REFUSED = 7,
  FIGURE_FRAMES = 30,
  LINK_ANIM_FRAMES = 9,
  CYCLE_MASK = 7,
  CYCLE_FRAME = 1,
  PALETTE_BG = 0,
};

u32 Message(IrcMatchMessage role) { return sIrcBattleMatchMessages[role]; }

void Touched(u32 button, u32 event, void *arg) {
  if (event != QJL_BMN_EVENT_TOUCH) return;
  IrcMatchScreen *s = (IrcMatchScreen *)arg;
  // The single back button is button 0 too and so gives the same answer as the first item of a
  // menu. Whoever takes the choice has to know which table was up.
  s->choice = button == 0 ? IRC_MATCH_CHOICE_FIRST : IRC_MATCH_CHOICE_LAST;
}

void UseTouch(IrcBattleMatchWork *w, const u8 *table) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  // The old areas are deleted before new ones are made, and a null table leaves none. Clearing the
  // choice at the end keeps a touch on the old areas from answering the new ones.
  if (s->touch) QJL_BMN_Delete(s->touch);
  s->touch = table ? QJL_BMN_Create(table, Touched, s, w->heapId) : nullptr;
  s->touchTable = table;
  s->choice = IRC_MATCH_CHOICE_NONE;
}

// The game id the link is opened with for a mode (none: the pattern's).
u32 GameId(u32 mode) {
  // Zero tells StateStartNet to leave the pattern's own command base in place.
  switch (mode) {
  case 1: case 2: case 3: case 4: return GAME_BATTLE;
  case IRC_MATCH_MULTI: return GAME_MULTI;
  case IRC_MATCH_TRADE: return GAME_TRADE;
  case IRC_MATCH_FRIEND: return GAME_FRIEND;
  case IRC_MATCH_MUSICAL_LEADER: return GAME_MUSICAL_LEADER;
  case IRC_MATCH_MUSICAL_MEMBER: return GAME_MUSICAL_MEMBER;
  case IRC_MATCH_SUBWAY: return GAME_SUBWAY;
  default: return 0;
  }
}

u32 ConnectMessage(u32 mode) {
  switch (mode) {
  case IRC_MATCH_MULTI: return Message(MSG_CONNECT_MULTI);
  case IRC_MATCH_TRADE: return Message(MSG_CONNECT_TRADE);
  case IRC_MATCH_FRIEND: return Message(MSG_CONNECT_FRIEND);
  case IRC_MATCH_MUSICAL_LEADER: return Message(MSG_CONNECT_MUSICAL);
  case IRC_MATCH_MUSICAL_MEMBER: return Message(MSG_CONNECT_MEMBER);
  case IRC_MATCH_SUBWAY: return Message(MSG_CONNECT_SUBWAY);
  default: return Message(MSG_CONNECT_BATTLE);
  }
}

bool Musical(u32 mode) { return mode == IRC_MATCH_MUSICAL_LEADER || mode == IRC_MATCH_MUSICAL_MEMBER; }

void End(IrcBattleMatchWork *w, u32 result) {
  // param->mode carries the chosen mode in and the result out, so the mode passed in is lost here;
  // w->mode still has it.
  w->param->mode = result;
  w->step = IrcBattleMatch_StateWipeOut;
}

void StateWipeWait(IrcBattleMatchWork *w) {
  // A null step is the end of the state chain.
  if (QJL_WipeIsFinished()) w->step = nullptr;
}

void StateListFull(IrcBattleMatchWork *w) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  // Leaves by itself after a fixed number of frames. StateFadeWait sets the timer to 0 before
  // coming here.
  if (++s->timer >= IRC_MATCH_LIST_FULL_FRAMES) End(w, IRC_MODE_LEAVE);
}

void StateMismatch(IrcBattleMatchWork *w) {
  // Takes a touch anywhere on the screen, since StateConnect removed the touch areas before this
  // state.
  if (QJL_HIDIsTouchPressed()) End(w, IRC_MATCH_RESULT_MISMATCH);
}

void StateQuestion(IrcBattleMatchWork *w);
void StateStartNet(IrcBattleMatchWork *w);
void StateWaitNet(IrcBattleMatchWork *w);
void StateCollect(IrcBattleMatchWork *w);

// Mode 9's start confirmed: the layer is told each frame to stop collecting
// members (it acts once its collection allows) until the members are
// linked; back asks the quit question.
void StateCollect(IrcBattleMatchWork *w) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  // The choice is taken before macsKnown is looked at. If both come in one frame the question is
  // asked first, and the flag stays set until the player returns here.
  if (IrcBattleMatch_TakeChoice(w)) {
    IrcBattleMatch_AskQuit(w, StateCollect);
    return;
  }
  if (s->macsKnown) {
    s->macsKnown = 0;
    IrcBattleMatch_StartExchange(w);
    return;
  }
  QJL_NetIwFinishCollecting();
}

// The connected message and the figures' connection animation are asked for.
void AskConnected(IrcMatchScreen *s) {
  // Only flags are set, because this is reached from the link's callbacks; StateConnect shows the
  // message and counts the frames.
  s->connectedMsg = 1;
  s->connAnim = 1;
  s->connAnimFrames = 0;
}

void Linked(IrcBattleMatchWork *w) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  // Figures 1 and 3-7 go in both cases, 0 and 2 stay only when linked.
  IrcBattleMatch_ShowMessage(w, Message(s->linkValue ? MSG_LINKED : MSG_NOT_LINKED));
}

} // namespace

// Valid from InitScreen until FreeScreen, which sets the pointer to null.
IrcMatchScreen *IrcBattleMatch_Screen(IrcBattleMatchWork *work) { return (IrcMatchScreen *)work->screen; }

void *IrcBattleMatch_GetBeaconData(void *) { return sIrcBattleMatchBeaconData; }
u32 IrcBattleMatch_GetBeaconDataSize(void *) { return sizeof sIrcBattleMatchBeaconData; }
BOOL IrcBattleMatch_IsSameGame(u32 a, u32 b) { return a == b; }
BOOL IrcBattleMatch_IsSameMusicalGame(u32 a, u32 b) {
  // Only opposite roles match: 19 with 18 or 18 with 19. Two leaders, 19 with 19, do not pair,
  // whereas IsSameGame asks for equal ids.
  return (a == GAME_MUSICAL_LEADER && b == GAME_MUSICAL_MEMBER) || (a == GAME_MUSICAL_MEMBER && b == GAME_MUSICAL_LEADER);
}

void IrcBattleMatch_ShowMessage(IrcBattleMatchWork *work, u32 msgId) { IrcBattleMatch_Screen(work)->msgId = msgId; }

void IrcBattleMatch_ShowBack(IrcBattleMatchWork *work, u8 kind) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  // Zero is the two-item menu, anything else the single back button. The kind is remembered so
  // that StateQuestion can put the same one back.
  s->backKind = kind;
  s->backShown = 1;
  UseTouch(work, kind ? sIrcBattleMatchBackTouch : sIrcBattleMatchMenuTouch);
}

void IrcBattleMatch_CloseBack(IrcBattleMatchWork *work) {
  IrcBattleMatch_Screen(work)->backShown = 0;
  UseTouch(work, nullptr);
}

// The back menu's or the question's answer of this frame, taken once.
u8 IrcBattleMatch_TakeChoice(IrcBattleMatchWork *work) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  // The touch areas run first, so a touch of this frame is already in choice when it is read.
  // Resetting it means one touch answers one question. Callers test the result for non-zero.
  if (s->touch) QJL_BMN_Main(s->touch);
  const u8 c = s->choice;
  s->choice = IRC_MATCH_CHOICE_NONE;
  return c;
}

void IrcBattleMatch_AskQuit(IrcBattleMatchWork *work, IrcBattleMatchStep from) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  // Kept before ShowMessage below replaces it.
  s->keptMsgId = s->msgId;
  s->questionFrom = from;
  s->question = 1;
  IrcBattleMatch_ShowMessage(work, Message(MSG_QUIT));
  // Set through UseTouch and not ShowBack, so backKind still tells which button to restore when
  // the player stays.
  UseTouch(work, sIrcBattleMatchMenuTouch);
  work->step = StateQuestion;
}

namespace {

void StateQuestion(IrcBattleMatchWork *w) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  const u8 c = IrcBattleMatch_TakeChoice(w);
  if (!c) return;
  // 1 is the quit question, 2 the leader's question whether to start. It is read before it is
  // cleared, as both branches below depend on it.
  const u8 question = s->question;
  s->question = 0;
  if (question == 2) {
    if (c == IRC_MATCH_CHOICE_FIRST) {
      IrcBattleMatch_ShowBack(w, 1);
      w->step = StateCollect;
    } else {
      IrcBattleMatch_ShowMessage(w, s->keptMsgId);
      IrcBattleMatch_ShowBack(w, s->backKind);
      w->step = s->questionFrom;
    }
    return;
  }
  if (c == IRC_MATCH_CHOICE_FIRST) {
    // Touch areas go first, then the infrared side and the link, and only then does the wipe
    // begin.
    UseTouch(w, nullptr);
    QJL_NetIwFree();
    QJL_NetExit(nullptr);
    End(w, IRC_MODE_LEAVE);
    return;
  }
  // Coming from StateCollect, the kept message is still the start question, which was answered
  // already. The waiting message takes its place, with the single back button.
  IrcBattleMatch_ShowMessage(w, s->questionFrom == StateCollect ? Message(MSG_WAITING_MEMBERS) : s->keptMsgId);
  IrcBattleMatch_ShowBack(w, s->questionFrom == StateCollect ? 1 : s->backKind);
  w->step = s->questionFrom;
}

void StateStartNet(IrcBattleMatchWork *w) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  const u32 mode = w->mode;
  // The pattern is shared, so the changes for one mode are made on the screen's copy. The link is
  // given a pointer to that copy.
  s->init = sIrcBattleMatchNetInit;
  s->init.kind = NET_KIND_IRC_TO_WIRELESS;
  if (mode != IRC_MATCH_COMPATIBILITY && GameId(mode)) s->init.gameCommandBase = (u8)GameId(mode);
  if (mode == IRC_MATCH_MULTI) s->init.maxConnect = IRC_MATCH_MACHINES;
  if (Musical(mode)) {
    const QJL_NetInitData *own = (const QJL_NetInitData *)w->param->netInitData;
    // The caller may hand over no set-up of its own; the pattern's sizes then stand.
    if (own) {
      s->init.maxConnect = own->maxConnect;
      s->init.maxSendSize = own->maxSendSize;
      s->init.parentPacketSize = own->parentPacketSize;
    }
    s->init.startFlag = 1;
    s->init.negotiationCode = MUSICAL_PAIRING;
    // No count is -1, so the first count StateConnect reads is taken as new.
    s->shownLinked = -1;
  }
  QJL_NetInit(&s->init, nullptr, w);
  if (mode == IRC_MATCH_MULTI) QJL_NetIwSetGameCommandBase(MULTI_COMMAND_BASE);
  if (Musical(mode)) {
    QJL_NetIwSetPeerFilter(IrcBattleMatch_IsSameMusicalGame);
    // The roles fix the net ids: the leader is 0 and the member 1, whichever machine found the
    // other.
    QJL_NetIwOverrideNetId(mode == IRC_MATCH_MUSICAL_LEADER ? 0 : 1);
    QJL_NetIwSetGameCommandBase(MUSICAL_COMMAND_BASE);
  }
  IrcBattleMatch_ShowBack(w, 1);
  w->step = StateWaitNet;
}

void StateWaitNet(IrcBattleMatchWork *w) {
  if (IrcBattleMatch_TakeChoice(w)) {
    IrcBattleMatch_AskQuit(w, StateWaitNet);
    return;
  }
  if (!QJL_NetIsInitialized()) return;
  if (Musical(w->mode)) {
    const QJL_Net *n = QJL_NetGetSys();
    // The filter is also handed to the device itself, which can be looked up only now that the
    // layer is initialized.
    if (n && n->device && n->device->SetPeerFilter) n->device->SetPeerFilter(IrcBattleMatch_IsSameMusicalGame);
  }
  // The casts hide the signatures from the compiler. OnLinkChanged takes a value besides the work,
  // the other two take the work alone, and a change to one of them has to follow what the layer
  // calls.
  QJL_NetIwChangeoverConnect((void *)IrcBattleMatch_OnMacsKnown, (void *)IrcBattleMatch_OnLinkChanged,
                             (void *)IrcBattleMatch_OnConnectDone);
  w->step = IrcBattleMatch_StateConnect;
}

} // namespace

void IrcBattleMatch_StateFadeWait(IrcBattleMatchWork *work) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  // The list is counted before any link is opened, so a full one ends the visit without
  // connecting.
  if (work->mode == IRC_MATCH_FRIEND && WifiList_CountFriends(GameData_GetWifiList(work->param->gameData)) >=
                                            IRC_MATCH_FRIEND_MAX) {
    IrcBattleMatch_ShowMessage(work, Message(MSG_LIST_FULL));
    s->timer = 0;
    work->step = StateListFull;
    return;
  }
  work->step = StateStartNet;
}

void IrcBattleMatch_StateConnect(IrcBattleMatchWork *work) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  const u32 mode = work->mode;
  // In the multi mode the link animation holds back the connected one: the message and its frame
  // count wait until linkAnim is cleared.
  if (mode == IRC_MATCH_MULTI && s->linkAnim) {
    if (s->linkChangePending) {
      s->linkChangePending = 0;
      Linked(work);
    }
    // Needs at least nine frames and also a non-zero paletteCycle, so it can last longer than
    // nine.
    if (++s->linkAnimFrames >= LINK_ANIM_FRAMES && work->paletteCycle) s->linkAnim = 0;
  } else if (s->connAnim && mode != IRC_MATCH_MUSICAL_LEADER) {
    if (s->connectedMsg) {
      s->connectedMsg = 0;
      IrcBattleMatch_ShowMessage(work, sIrcBattleMatchWaitMessages[mode < 12 ? mode : 0]);
    }
    if (++s->connAnimFrames >= FIGURE_FRAMES) s->connAnim = 0;
  }
  // Looked at before macsKnown, so a refused negotiation does not go on to the exchange.
  if (NetHandle_GetState(NetHandle_GetOwn()) == NEGOTIATION_REFUSED) {
    IrcBattleMatch_CloseBack(work);
    IrcBattleMatch_ShowMessage(work, Message(MSG_MISMATCH));
    work->step = StateMismatch;
    return;
  }
  if (s->macsKnown) {
    s->macsKnown = 0;
    IrcBattleMatch_StartExchange(work);
    return;
  }
  const u8 c = IrcBattleMatch_TakeChoice(work);
  if (c) {
    // backKind has to be 0 here. With the single back button the same FIRST answer means quitting,
    // not starting.
    if (mode == IRC_MATCH_MUSICAL_LEADER && s->backKind == 0 && c == IRC_MATCH_CHOICE_FIRST) {
      s->keptMsgId = s->msgId;
      s->questionFrom = IrcBattleMatch_StateConnect;
      s->question = 2;
      IrcBattleMatch_ShowMessage(work, Message(MSG_START_CONFIRM));
      UseTouch(work, sIrcBattleMatchMenuTouch);
      work->step = StateQuestion;
    } else {
      IrcBattleMatch_AskQuit(work, IrcBattleMatch_StateConnect);
    }
    return;
  }
  if (mode == IRC_MATCH_MUSICAL_LEADER) {
    const s32 linked = (s32)QJL_NetIwGetLinkedCount();
    if (linked != s->shownLinked) s->shownLinked = linked;  // the count window's number
    // The leader's start item appears with the first linked member. The test for kind 1 makes this
    // happen once; without it the touch areas would be rebuilt each frame and their choice
    // cleared.
    if (linked >= 1 && s->backKind == 1) IrcBattleMatch_ShowBack(work, 0);
  }
}

void IrcBattleMatch_StateWipeOut(IrcBattleMatchWork *work) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  UseTouch(work, nullptr);
  // param->mode is not touched here, so whatever the earlier step left there is the result.
  s->backShown = 0;
  QJL_WipeSet(0, WIPE_BRIGHTNESS_OUT, WIPE_BRIGHTNESS_OUT, WIPE_BLACK, 6, 1, work->heapId);
  work->step = StateWipeWait;
}

void IrcBattleMatch_OnLinkChanged(void *work, u32 value) {
  IrcBattleMatchWork *w = (IrcBattleMatchWork *)work;
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  s->linkValue = value;
  s->linkChangePending = 1;
  s->linkAnim = 1;
  s->linkAnimFrames = 0;
  // In the multi mode a value of 0 asks for the connected message straight away, without waiting
  // for OnConnectDone.
  if (w->mode == IRC_MATCH_MULTI && value == 0) AskConnected(s);
}

void IrcBattleMatch_OnConnectDone(void *work) {
  IrcBattleMatchWork *w = (IrcBattleMatchWork *)work;
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  // In the multi mode this counts only with a non-zero link value and after at least one frame of
  // the link animation; otherwise the call is passed over.
  if (w->mode == IRC_MATCH_MULTI && !(s->linkValue != 0 && s->linkAnimFrames >= 1)) return;
  AskConnected(s);
}

void IrcBattleMatch_OnMacsKnown(void *work) {
  IrcBattleMatchWork *w = (IrcBattleMatchWork *)work;
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  // The parent's list has to be complete before the exchange starts, as RecvMac finds positions by
  // comparing with it. The flag is set after the copy.
  if (QJL_NetIsParent())
    for (u32 i = 0; i < IRC_MATCH_MACHINES; i++) QJL_NetIwGetCollectedMac(s->macs[i], i);
  s->macsKnown = 1;
}

// ---------------------------------------------------------------- the shell's services

void IrcBattleMatch_InitScreen(IrcBattleMatchWork *work) {
  // The braces zero the whole screen, including friendResult and partyRefused, which StartExchange
  // does not reset.
  IrcMatchScreen *s = new (QJL_HeapAlloc(work->heapId, sizeof(IrcMatchScreen), TRUE)) IrcMatchScreen{};
  work->screen = s;
  s->shownLinked = -1;
  s->backKind = 1;
  for (u32 i = 0; i < IRC_MATCH_PAL_HALF; i++) {
    std::memcpy(s->palettes[i], sIrcBattleMatchCyclePalettes[i], sizeof s->palettes[i]);
    // The second half mirrors the first: step 0 is also the last and step 1 the last but one, so
    // the colours run forward and then back without a jump.
    std::memcpy(s->palettes[IRC_MATCH_PAL_STEPS - 1 - i], sIrcBattleMatchCyclePalettes[i], sizeof s->palettes[i]);
  }
  QJL_WipeSet(0, WIPE_BRIGHTNESS_IN, WIPE_BRIGHTNESS_IN, WIPE_BLACK, 16, 1, work->heapId);
  IrcBattleMatch_ShowMessage(work, ConnectMessage(work->mode));
  work->step = IrcBattleMatch_StateFadeWait;
}

u32 IrcBattleMatch_CyclePalette(IrcBattleMatchWork *work) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  // Acts on one vertical blank in eight, at counts 1, 9, 17 and so on. A missing screen is
  // accepted and gives 0.
  if (!s || (sVBlankCount & CYCLE_MASK) != CYCLE_FRAME) return 0;
  GX_LoadBGPltt(s->palettes[s->palIndex], PALETTE_BG, sizeof s->palettes[0]);
  s->palIndex++;
  u32 midpoint = 0;
  // Tested after the increment, so the call that loads the ninth step, index 8, reports the
  // midpoint. On the blanks in between the function returns 0, while s->midpoint keeps its last
  // value.
  if (s->palIndex == IRC_MATCH_PAL_HALF) midpoint = 1;
  if (s->palIndex >= IRC_MATCH_PAL_STEPS) s->palIndex = 0;
  s->midpoint = (u8)midpoint;
  return midpoint;
}

void IrcBattleMatch_FreeScreen(IrcBattleMatchWork *work) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  if (!s) return;
  // The touch areas hold the screen as their argument, so they go before its memory is freed.
  if (s->touch) QJL_BMN_Delete(s->touch);
  QJL_HeapFree(s);
  // With the pointer cleared, a second call returns at once and CyclePalette does nothing.
  work->screen = nullptr;
}

} // namespace QZ_NS
