// The exchange every linked machine runs once the infrared link stands.
// Everything received comes from another machine: sizes, machine ids,
// modes and MAC positions are bounded before use, and a record that fails
// is dropped as if it had not come.
#include <cstdio>
#include <cstring>

#include "os/os_system.h"
#include "base/machine_mem.h"

#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/irc_match.h"
#include "m2/misc_save.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"

namespace QZ_NS {

// Each row pairs a receiver with an optional getter of the buffer its record is put in. Party and
// person records name one, so they land in storage this side owns, and the getter returns null for
// a wrong size or machine id.
QZ_MACHDATA NetCommandRow sIrcBattleMatchCommands[IRC_MATCH_COMMANDS] = {
    {IrcBattleMatch_RecvMode, nullptr},
    {IrcBattleMatch_RecvPlayerInfo, nullptr},
    {IrcBattleMatch_RecvParty, IrcBattleMatch_GetPartyBuffer},
    {IrcBattleMatch_RecvFriendData, nullptr},
    {IrcBattleMatch_RecvMac, nullptr},
    {IrcBattleMatch_RecvOrder, nullptr},
    {IrcBattleMatch_RecvDideDovuviPerson, IrcBattleMatch_GetPersonBuffer},
};

namespace {

// The _SIZE values are wire sizes: a sender passes them and the receiver refuses another length,
// so both ends of a link must agree on them.
enum : u32 {
  VERSION_A = 22,
  VERSION_B = 23,
  PERSON_SIZE = 196,
  PERSON_PARAM_ORIGIN = 26,
  PERSON_FROM_IRC = 4,
  SE_FRIEND_RESULT = 1891,
  MODE_SIZE = 4,
  ORDER_SIZE = 4,
};


void *Own() { return NetHandle_GetOwn(); }
u32 OwnId() { return QJL_NetGetHandleNetId(Own()); }
// Timing announces that this machine has reached a numbered point and Met asks whether that point
// has been met. A wait step has to poll the number its send step announced.
void Timing(u32 number) { NetHandle_SendTimingPair(Own(), number, IRC_MATCH_TIMING_GROUP); }
bool Met(u32 number) { return NetHandle_IsTimingPairRecv(Own(), number, IRC_MATCH_TIMING_GROUP); }
// Returns false when the layer does not take the command. The send steps then return with w->step
// unchanged, so the same step tries again the next time it runs. Just the person and the party
// pass noCopy, and both lie in storage that outlives the step, unlike the mode bytes, token and
// MAC on the stack.
bool Send(u32 command, u32 size, const void *data, BOOL fast = FALSE, BOOL noCopy = FALSE) {
  return QJL_NetSendCommandToMachine(Own(), NET_ALL_MACHINES, command, size, data, fast, FALSE, noCopy);
}
bool TwoPlayerBattle(u32 mode) { return mode >= IRC_MATCH_SINGLE && mode <= IRC_MATCH_ROTATION; }
// These modes need neither MACs, order nor parties, so ExWaitFriend sends them straight to the
// wipe.
bool EndsAtFriend(u32 mode) {
  return mode == IRC_MATCH_MUSICAL_LEADER || mode == IRC_MATCH_MUSICAL_MEMBER || mode == IRC_MATCH_SUBWAY;
}

IrcBattleMatchWork *Work(void *work) { return (IrcBattleMatchWork *)work; }
// Receivers test this first, so a call for another handle changes nothing, not even the got bits.
bool ForOwn(void *handle) { return handle == Own(); }

// A party's counts from another machine: within its six slots.
bool PartyFits(const VoskParty *p) {
  // Both counts are signed, so negatives are refused too. A party of 5 in 4 slots fails on the
  // last test even though 5 would be within the six slots.
  return p->capacity >= 0 && p->capacity <= (s32)PARTY_SLOTS && p->count >= 0 && p->count <= p->capacity;
}

// A machine's record of a row has come (kept or dropped).
void Got(void *work, u32 command, s32 netId) {
  // Each command has one mask with a bit per machine: a record from machine 2 sets 1 << 2 = 4. The
  // id test keeps the shift within range.
  IrcMatchScreen *s = IrcBattleMatch_Screen((IrcBattleMatchWork *)work);
  if (netId >= 0 && netId < (s32)IRC_MATCH_MACHINES) s->got[command - IRC_MATCH_CMD_MODE] |= (u8)(1u << netId);
}

// The layer may bring a synchronisation point before the records sent ahead
// of it: a step goes on once every linked machine's record has come too.
bool AllGot(IrcBattleMatchWork *w, u32 command) {
  // Machines that are not negotiated are passed over. With ids 0 and 1 linked, a mask of 1 still
  // waits for machine 1 and a mask of 3 goes on. The own id counts as well when it is negotiated,
  // so the own record has to come round too.
  const u8 got = IrcBattleMatch_Screen(w)->got[command - IRC_MATCH_CMD_MODE];
  for (u32 id = 0; id < IRC_MATCH_MACHINES; id++)
    if (QJL_NetIsNegotiated(id) && !(got >> id & 1)) return false;
  return true;
}

// Declared ahead because a step names its successor. A send step moves to its wait step, and a
// wait step mostly calls the next send step at once instead of leaving it for the next run.
void ExWaitModes(IrcBattleMatchWork *w);
void ExSendTrainer(IrcBattleMatchWork *w);
void ExWaitTrainers(IrcBattleMatchWork *w);
void ExSendPerson(IrcBattleMatchWork *w);
void ExWaitPersons(IrcBattleMatchWork *w);
void ExSendFriend(IrcBattleMatchWork *w);
void ExWaitFriend(IrcBattleMatchWork *w);
void ExWaitMacs(IrcBattleMatchWork *w);
void ExWaitOrder(IrcBattleMatchWork *w);
void ExSendParty(IrcBattleMatchWork *w);
void ExWaitParties(IrcBattleMatchWork *w);
void ExFriendResult(IrcBattleMatchWork *w);
void ExWaitResult(IrcBattleMatchWork *w);
void ExWaitJingle(IrcBattleMatchWork *w);
void ExWaitBack(IrcBattleMatchWork *w);

void ExSendMode(IrcBattleMatchWork *w) {
  u8 bytes[MODE_SIZE];
  // Lowest byte first, whatever the machine's own byte order: mode 3 goes out as 3, 0, 0, 0.
  // RecvMode puts it together the same way.
  for (u32 i = 0; i < MODE_SIZE; i++) bytes[i] = (u8)(w->mode >> (8 * i));
  if (!Send(IRC_MATCH_CMD_MODE, MODE_SIZE, bytes)) return;
  Timing(IRC_MATCH_TIMING_MODES);
  w->step = ExWaitModes;
}

void ExWaitModes(IrcBattleMatchWork *w) {
  if (!Met(IRC_MATCH_TIMING_MODES) || !AllGot(w, IRC_MATCH_CMD_MODE)) return;
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  if (TwoPlayerBattle(w->mode)) {
    // A two-player battle has net ids 0 and 1, so the partner is simply the other one.
    const u32 partner = OwnId() == 0 ? 1 : 0;
    // Both machines take the lower of the two modes and so agree without another message. The
    // result goes to param->mode alone; w->mode keeps the activity the player chose, and the later
    // branches test that.
    w->param->mode = IrcBattleMatch_LowerMode(w->param->mode, s->modes[partner]);
  }
  // The step is set before the call, not after it. If the send fails, ExSendTrainer is what runs
  // again; if it succeeds, it has already moved the step on to ExWaitTrainers, which a later
  // assignment would undo.
  w->step = ExSendTrainer;
  ExSendTrainer(w);
}

void ExSendTrainer(IrcBattleMatchWork *w) {
  if (!Send(IRC_MATCH_CMD_TRAINER, sizeof(PlayerInfo), GetGameDataPlayerInfo(w->param->gameData))) return;
  Timing(IRC_MATCH_TIMING_TRAINERS);
  w->step = ExWaitTrainers;
}

// Every negotiated machine runs one of this engine's two editions.
bool AllThisEngine(GameData *gd) {
  // Reads the records RecvPlayerInfo stored, so it is meaningful only once the trainer wait is
  // over.
  for (u32 id = 0; id < IRC_MATCH_MACHINES; id++) {
    if (!QJL_NetIsNegotiated(id)) continue;
    const u8 v = PlayerInfo_GetVersion(GameData_GetPlayerInfoByNetID(gd, id));
    if (v != VERSION_A && v != VERSION_B) return false;
  }
  return true;
}

void ExWaitTrainers(IrcBattleMatchWork *w) {
  if (!Met(IRC_MATCH_TIMING_TRAINERS) || !AllGot(w, IRC_MATCH_CMD_TRAINER)) return;
  // Linked machines have to choose the same branch here, since ExWaitPersons needs a person from
  // each negotiated machine. They decide from the exchanged trainer records and the mode.
  if (AllThisEngine(w->param->gameData) && w->mode != IRC_MATCH_MUSICAL_LEADER &&
      w->mode != IRC_MATCH_MUSICAL_MEMBER) {
    DideDovuviPerson_InitPlayer(&IrcBattleMatch_Screen(w)->own, w->param->gameData);
    w->step = ExSendPerson;
    ExSendPerson(w);
  } else {
    w->step = ExSendFriend;
    ExSendFriend(w);
  }
}

void ExSendPerson(IrcBattleMatchWork *w) {
  if (!Send(IRC_MATCH_CMD_PERSON, PERSON_SIZE, &IrcBattleMatch_Screen(w)->own, TRUE, TRUE)) return;
  Timing(IRC_MATCH_TIMING_PERSONS);
  w->step = ExWaitPersons;
}

void ExWaitPersons(IrcBattleMatchWork *w) {
  if (!Met(IRC_MATCH_TIMING_PERSONS) || !AllGot(w, IRC_MATCH_CMD_PERSON)) return;
  w->step = ExSendFriend;
  ExSendFriend(w);
}

void ExSendFriend(IrcBattleMatchWork *w) {
  if (w->mode == IRC_MATCH_FRIEND) {
    // Only the friend mode sends a token, but the other modes still announce the point below, so
    // one wait step serves them all.
    u8 token[IRC_MATCH_TOKEN_SIZE] = {};
    WifiList_CreateExchangeTokenFromUserData(WifiList_GetMyUserData(GameData_GetWifiList(w->param->gameData)), token);
    if (!Send(IRC_MATCH_CMD_FRIEND, sizeof token, token)) return;
  }
  Timing(IRC_MATCH_TIMING_FRIEND);
  // The back button goes away here and comes back in ExWaitJingle. No step in between asks for a
  // choice.
  IrcBattleMatch_CloseBack(w);
  w->step = ExWaitFriend;
}

void ExSendMac(IrcBattleMatchWork *w) {
  u8 mac[IRC_MATCH_MAC_SIZE];
  OS_GetMacAddress(mac);
  if (!Send(IRC_MATCH_CMD_MAC, sizeof mac, mac)) return;
  Timing(IRC_MATCH_TIMING_MACS);
  w->step = ExWaitMacs;
}

void ExWaitFriend(IrcBattleMatchWork *w) {
  // Token records are awaited in the friend mode alone; in another mode none is sent and the wait
  // would not end.
  if (!Met(IRC_MATCH_TIMING_FRIEND) || (w->mode == IRC_MATCH_FRIEND && !AllGot(w, IRC_MATCH_CMD_FRIEND))) return;
  if (EndsAtFriend(w->mode)) {
    w->step = IrcBattleMatch_StateWipeOut;
    return;
  }
  w->step = ExSendMac;
  ExSendMac(w);
}

void ExSendOrder(IrcBattleMatchWork *w) {
  // The parent alone sends positions, which RecvMac filled in on its side. The other machines just
  // announce the point.
  if (QJL_NetIsParent() && !Send(IRC_MATCH_CMD_ORDER, ORDER_SIZE, w->param->positions)) return;
  Timing(IRC_MATCH_TIMING_ORDER);
  w->step = ExWaitOrder;
}

void ExWaitMacs(IrcBattleMatchWork *w) {
  // Only the parent turns MACs into positions, so the others need not wait for the records
  // themselves.
  if (!Met(IRC_MATCH_TIMING_MACS) || (QJL_NetIsParent() && !AllGot(w, IRC_MATCH_CMD_MAC))) return;
  w->step = ExSendOrder;
  ExSendOrder(w);
}

void ExWaitOrder(IrcBattleMatchWork *w) {
  // The mask 1 is machine 0's bit, so a machine that is not the parent goes on only when machine
  // 0's order has come. The parent has its positions already and waits for the point alone.
  if (!Met(IRC_MATCH_TIMING_ORDER) || (!QJL_NetIsParent() && !(IrcBattleMatch_Screen(w)->got[IRC_MATCH_CMD_ORDER - IRC_MATCH_CMD_MODE] & 1))) return;
  w->step = ExSendParty;
  ExSendParty(w);
}

void ExSendParty(IrcBattleMatchWork *w) {
  if (!Send(IRC_MATCH_CMD_PARTY, PARTY_SIZE, w->param->party, FALSE, TRUE)) return;
  Timing(IRC_MATCH_TIMING_PARTIES);
  w->step = ExWaitParties;
}

void ExWaitParties(IrcBattleMatchWork *w) {
  if (!Met(IRC_MATCH_TIMING_PARTIES) || !AllGot(w, IRC_MATCH_CMD_PARTY)) return;
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  if (s->partyRefused) {
    // A party that failed its bounds cannot be fought with.
    std::fprintf(stderr, "qzport: a received party did not fit its slots; the infrared match ends\n");
    QJL_NetExit(nullptr);
    w->param->mode = IRC_MODE_LEAVE;
    w->step = IrcBattleMatch_StateWipeOut;
    return;
  }
  if (TwoPlayerBattle(w->mode)) {
    // A missing party leaves its count at 0, and FitMode then keeps the mode as it is.
    u32 able[2] = {};
    for (u32 id = 0; id < 2; id++) {
      VoskParty *p = w->param->players[id];
      if (!p) continue;
      // Recovery comes before the count, so the mode is fitted to the parties as they will enter
      // the battle.
      VoskParty_RecoverAll(p);
      able[id] = howManyVosksAreAbleToFight(p);
    }
    w->param->mode = IrcBattleMatch_FitMode(w->param->mode, able[0], able[1]);
    w->step = IrcBattleMatch_StateWipeOut;
  } else if (w->mode == IRC_MATCH_FRIEND) {
    w->step = ExFriendResult;
  } else {
    w->step = IrcBattleMatch_StateWipeOut;
  }
}

void ExFriendResult(IrcBattleMatchWork *w) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  // friendResult is 1 only when RecvFriendData added the partner; an addition that failed and a
  // token that was dropped both show the other message.
  IrcBattleMatch_ShowMessage(w, sIrcBattleMatchMessages[s->friendResult == 1 ? MSG_REGISTERED : MSG_NOT_REGISTERED]);
  QJL_SndSEPlay(SE_FRIEND_RESULT);
  Timing(IRC_MATCH_TIMING_RESULT);
  w->step = ExWaitResult;
}

void ExWaitResult(IrcBattleMatchWork *w) {
  if (!Met(IRC_MATCH_TIMING_RESULT)) return;
  // StartExchange turned both of these on. They go off before ExWaitJingle closes the link,
  // because the machines leave it each in its own time.
  QjlNet_SetAutoExit(FALSE);
  QJL_NetSetDisconnectError(FALSE);
  IrcBattleMatch_Screen(w)->timer = 0;
  w->step = ExWaitJingle;
}

void ExWaitJingle(IrcBattleMatchWork *w) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(w);
  // The timer counts on each call, even while sound plays. The step goes on after more than
  // IRC_MATCH_JINGLE_FRAMES calls and once no player is active, whichever comes later.
  if (++s->timer <= IRC_MATCH_JINGLE_FRAMES || QJL_SndPlayerIsActiveAny()) return;
  IrcBattleMatch_ShowBack(w, 1);
  QJL_NetExit(nullptr);
  w->step = ExWaitBack;
}

void ExWaitBack(IrcBattleMatchWork *w) {
  if (!IrcBattleMatch_TakeChoice(w)) return;
  w->param->mode = IRC_MODE_LEAVE;
  w->step = IrcBattleMatch_StateWipeOut;
}

} // namespace

u32 IrcBattleMatch_LowerMode(u32 own, s32 partner) {
  // The partner's mode is compared as a signed number, so a received value with its top bit set
  // counts as negative and is refused. An own mode of 3 with a partner's -1 stays 3.
  if (!TwoPlayerBattle(own) || partner < (s32)IRC_MATCH_SINGLE || partner > (s32)IRC_MATCH_ROTATION) return own;
  return (u32)partner < own ? (u32)partner : own;
}

u32 IrcBattleMatch_FitMode(u32 mode, u32 ableA, u32 ableB) {
  // The weaker party decides. Mode 4 with 2 and 6 able becomes 2, and one able on either side
  // gives the single mode. Zero, or three and more, leaves the mode alone.
  const u32 fewer = ableA < ableB ? ableA : ableB;
  if (fewer == 1) return IRC_MATCH_SINGLE;
  if (fewer == 2 && mode > 2) return 2;
  return mode;
}

void IrcBattleMatch_StartExchange(IrcBattleMatchWork *work) {
  IrcMatchScreen *s = IrcBattleMatch_Screen(work);
  for (s32 &m : s->modes) m = 0;
  // Cleared before the table is added, since receipts set these bits as soon as records can
  // arrive. A bit left over would let a wait step pass without its record.
  std::memset(s->got, 0, sizeof s->got);
  // A machine whose MAC matches nothing keeps this mark.
  std::memset(work->param->positions, IRC_MATCH_NO_ORDER, sizeof work->param->positions);
  NetCommand_AddTable(IRC_MATCH_COMMAND_TABLE, sIrcBattleMatchCommands, IRC_MATCH_COMMANDS, work);
  // Announced after the table is in place. ExWaitStart sends nothing until this point is met, so
  // the first record finds its receiver registered.
  Timing(IRC_MATCH_TIMING_REGISTERED);
  QjlNet_SetAutoExit(TRUE);
  QJL_NetSetDisconnectError(TRUE);
  IrcBattleMatch_ShowBack(work, 1);
  work->step = IrcBattleMatch_ExWaitStart;
}

void IrcBattleMatch_ExWaitStart(IrcBattleMatchWork *work) {
  if (IrcBattleMatch_TakeChoice(work)) {
    // Passing this step itself means that a declined question comes back to the same wait.
    IrcBattleMatch_AskQuit(work, IrcBattleMatch_ExWaitStart);
    return;
  }
  if (!Met(IRC_MATCH_TIMING_REGISTERED)) return;
  work->step = ExSendMode;
  ExSendMode(work);
}

// ---------------------------------------------------------------- receipts

void IrcBattleMatch_RecvMode(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!ForOwn(handle) || netId < 0 || netId >= (s32)IRC_MATCH_MACHINES || size != (s32)MODE_SIZE || !data) return;
  Got(work, IRC_MATCH_CMD_MODE, netId);
  const u8 *b = (const u8 *)data;
  // The bytes are widened to u32 before the shifts, so the top one cannot shift into a sign bit.
  // The value is stored unbounded; LowerMode bounds it on use.
  IrcBattleMatch_Screen(Work(work))->modes[netId] = (s32)((u32)b[0] | (u32)b[1] << 8 | (u32)b[2] << 16 | (u32)b[3] << 24);
}

void IrcBattleMatch_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!ForOwn(handle) || netId < 0 || netId >= (s32)IRC_MATCH_MACHINES || size != (s32)sizeof(PlayerInfo) || !data)
    return;
  Got(work, IRC_MATCH_CMD_TRAINER, netId);
  GameData *gd = Work(work)->param->gameData;
  PlayerInfo *info = GameData_GetPlayerInfoByNetID(gd, (u32)netId);
  // The exact size test above is what keeps this copy within the game data's record.
  std::memcpy(info, data, sizeof *info);
  Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd)), getTrainerID(info));
}

void *IrcBattleMatch_GetPartyBuffer(s32 netId, void *work, s32 size) {
  if (netId < 0 || netId >= (s32)IRC_MATCH_MACHINES || size != (s32)PARTY_SIZE) return nullptr;
  // The record is written straight into this party, so a size other than PARTY_SIZE gets no
  // buffer.
  return Work(work)->param->players[netId];
}

void IrcBattleMatch_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!ForOwn(handle) || netId < 0 || netId >= (s32)IRC_MATCH_MACHINES || size != (s32)PARTY_SIZE) return;
  Got(work, IRC_MATCH_CMD_PARTY, netId);
  VoskParty *p = Work(work)->param->players[netId];
  // When data is p the record is already in its place, so the bounds are tested after arrival and
  // not before.
  if (!p || data != p || PartyFits(p)) return;
  std::fprintf(stderr, "qzport: machine %d sent a party of %d in %d slots; it is dropped\n", netId, (int)p->count,
               (int)p->capacity);
  // Emptied at once, so nothing walks the party by its bad counts. The got bit is set already, and
  // partyRefused is what makes ExWaitParties end the match.
  VoskParty_InitCore(p, PARTY_SLOTS);
  IrcBattleMatch_Screen(Work(work))->partyRefused = 1;
}

void IrcBattleMatch_RecvFriendData(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!ForOwn(handle) || netId < 0 || netId >= (s32)IRC_MATCH_MACHINES) return;
  // Marked before the content is looked at, so a token that is dropped does not hold up
  // ExWaitFriend.
  Got(work, IRC_MATCH_CMD_FRIEND, netId);
  if ((u32)netId == OwnId() || size != (s32)IRC_MATCH_TOKEN_SIZE || !data) return;
  GameData *gd = Work(work)->param->gameData;
  IrcBattleMatch_Screen(Work(work))->friendResult =
      WifiList_AddFriend(gd, GameData_GetPlayerInfoByNetID(gd, (u32)netId), data, Work(work)->heapId) ? 1 : 0;
}

void IrcBattleMatch_RecvMac(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!ForOwn(handle) || netId < 0 || netId >= (s32)IRC_MATCH_MACHINES) return;
  Got(work, IRC_MATCH_CMD_MAC, netId);
  if (!QJL_NetIsParent() || size != (s32)IRC_MATCH_MAC_SIZE || !data) return;
  IrcMatchScreen *s = IrcBattleMatch_Screen(Work(work));
  for (u32 i = 0; i < IRC_MATCH_MACHINES; i++)
    if (std::memcmp(s->macs[i], data, IRC_MATCH_MAC_SIZE) == 0) {
      // The position is the index in the list the parent collected: if machine 1 sends the MAC
      // held in macs[2], positions[1] becomes 2.
      Work(work)->param->positions[netId] = (u8)i;
      return;
    }
  // A MAC the link did not collect: that machine gets no order.
}

void IrcBattleMatch_RecvOrder(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!ForOwn(handle) || netId < 0 || netId >= (s32)IRC_MATCH_MACHINES) return;
  Got(work, IRC_MATCH_CMD_ORDER, netId);
  if ((u32)netId == OwnId() || size != (s32)ORDER_SIZE || !data) return;
  const u8 *order = (const u8 *)data;
  u8 *positions = Work(work)->param->positions;
  // Entries are bounded one by one, so a bad one turns into "no order" without spoiling the rest.
  for (u32 i = 0; i < IRC_MATCH_MACHINES; i++) positions[i] = order[i] < IRC_MATCH_MACHINES ? order[i] : (u8)IRC_MATCH_NO_ORDER;
}

void *IrcBattleMatch_GetPersonBuffer(s32 netId, void *work, s32 size) {
  if (netId < 0 || netId >= (s32)IRC_MATCH_MACHINES || size != (s32)PERSON_SIZE) return nullptr;
  return IrcBattleMatch_Screen(Work(work))->persons[netId];
}

void IrcBattleMatch_RecvDideDovuviPerson(s32 netId, s32 size, const void *data, void *work, void *handle) {
  if (!ForOwn(handle) || netId < 0 || netId >= (s32)IRC_MATCH_MACHINES) return;
  Got(work, IRC_MATCH_CMD_PERSON, netId);
  if ((u32)netId == OwnId() || size != (s32)PERSON_SIZE || !data) return;
  // Checked and changed as a copy, which leaves the received buffer as it came. The copy takes
  // sizeof person bytes, so PERSON_SIZE has to stay equal to the type's size.
  DideDovuviPerson person;
  std::memcpy(&person, data, sizeof person);
  if (!DideDovuviPerson_IsValid(&person)) {
    std::fprintf(stderr, "qzport: machine %d sent an avenue person that does not hold; it is dropped\n", netId);
    return;
  }
  // Set after the validity test and before the record is added, so the stored person carries this
  // side's origin value and not the sender's.
  DideDovuviPerson_SetParam(&person, PERSON_PARAM_ORIGIN, PERSON_FROM_IRC);
  GameData *gd = Work(work)->param->gameData;
  DideDovuvi_Add(SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd)), gd, &person, DIDE_KIND_PERSON);
}

} // namespace QZ_NS
