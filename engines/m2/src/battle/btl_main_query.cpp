// What the server, the clients and the view ask of a running battle: money,
// game records, friendship, permissions, trainer details and the set-up's
// plain values.
#include "m2/btl_main.h"

#include <initializer_list>

#include "m2/bag_save.h"
#include "m2/btl_client.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/config.h"
#include "m2/friendship.h"
#include "m2/game_data.h"
#include "m2/key_data_save.h"
#include "m2/pass_power.h"
#include "m2/record.h"
#include "m2/text_speed.h"
#include "m2/app_params.h"
#include "m2/snd_mic.h"
#include "m2/vsk.h"
#include "m2/voskzuv.h"

namespace QZ_NS {

// The STUDIO_ bits are tested against BtlSetup::miscBits, the SETUP_FLAG_ bits against
// BtlSetup::flags, and the FRIENDSHIP_ entries are event numbers, not bits. The studio mode is a
// two-bit field at bits 3 and 4, between the single-bit switches. For example, miscBits 0x30
// shifts to 6 and masks to mode 2, while its 0x20 bit separately closes the bag.
enum : u32 {
  STUDIO_MODE_SHIFT = 3,
  STUDIO_CMD_CHECK_ERROR = 0x01,
  STUDIO_BAG_CLOSED = 0x20,
  STUDIO_VIEW_SETTING = 0x40,
  STUDIO_NO_SKIP = 0x80,
  STUDIO_NO_INDEX = 0x100,
  FRIENDSHIP_LEVEL_UP = 0,
  SETUP_FLAG_NO_EXP = 0x200,
  SETUP_FLAG_AI_WILD = 8,
  AI_WILD_FLAG8 = 2048,
  AI_WILD_DOUBLE = 128,
  FASTEST_TEXT = 3,
  FRIENDSHIP_FAINT = 4,
  FRIENDSHIP_FAINT_BIG = 5,
};

static BtlSetup *Setup(const BtlMainWork *work) { return work->setup; }
static u32 Type(const BtlMainWork *work) { return work->setup->battleType; }

// ---------------------------------------------------------------- money

s32 FixPrizeMoney(BtlMainWork *work) {
  // BTLW_PRIZE_FIXED makes this run once. The first call doubles the prize if asked, passes it
  // through the pass power and stores the result over prizeMoney; later calls return the stored
  // sum. Without the flag, a doubled prize of 500 would go into the pass power as 1000 the first
  // time and be doubled again on the next call.
  if (!(work->flags & BTLW_PRIZE_FIXED)) {
    s32 prize = work->prizeMoney;
    if (work->flags & BTLW_MONEY_DOUBLED) prize *= 2;
    work->prizeMoney = (s32)PassPower_ApplyPrizeMoney((u32)prize);
    work->flags |= BTLW_PRIZE_FIXED;
  }
  return work->prizeMoney;
}

// Bonus money is closed once the prize has been fixed, so later additions are dropped. The sum is
// stored undoubled, since GetBonusMoney applies the doubling on each read; only the upper bound is
// clamped here.
void AddBonusMoney(BtlMainWork *work, s32 amount) {
  if (work->flags & BTLW_PRIZE_FIXED) return;
  s32 bonus = work->bonusMoney + amount;
  work->bonusMoney = bonus > (s32)BTL_MONEY_MAX ? (s32)BTL_MONEY_MAX : bonus;
}

// This has to come before FixPrizeMoney to affect the prize, but it affects the bonus whenever it
// is set, because the bonus is doubled on reading.
void SetMoneyDoubled(BtlMainWork *work) { work->flags |= BTLW_MONEY_DOUBLED; }

// The stored bonus is left alone, so repeated calls give the same answer. The cap is applied again
// after doubling, because a stored sum above half of BTL_MONEY_MAX would otherwise pass it.
s32 GetBonusMoney(const BtlMainWork *work) {
  s32 bonus = work->bonusMoney;
  if (work->flags & BTLW_MONEY_DOUBLED) bonus *= 2;
  return bonus > (s32)BTL_MONEY_MAX ? (s32)BTL_MONEY_MAX : bonus;
}

static u32 PlayerMoney(const BtlMainWork *work) {
  GameData *gd = Setup(work)->gameData;
  // Without game data the player counts as having no money, which brings any positive loss down to
  // 0.
  if (!gd) return 0;
  return KeyDataSave_GetMoney(getKeyDataBlkAddress(GameData_GetSaveControl(gd)));
}

// Works out the loss but does not take it from the save. Only the first call gives the amount;
// later ones return 0, and the sum stays readable in lossMoney. Kinds other than wild and trainer
// lose nothing and leave lossMoney as it was, yet still mark the loss as done.
s32 CalcLossMoney(BtlMainWork *work) {
  if (work->flags & BTLW_LOSS_DONE) return 0;
  s32 amount = 0;
  if (Type(work) == BTL_KIND_WILD || Type(work) == BTL_KIND_TRAINER) {
    amount = BtlCalc_GetLostMoney(Setup(work)->badgeCount, GetPartyData(&work->serverCon, work->playerClientId));
    const u32 have = PlayerMoney(work);
    // The player can't lose more than is held: a loss of 800 with 300 in hand becomes 300. The
    // sign is tested first because a negative amount cast to u32 would look larger than any purse.
    if (amount > 0 && (u32)amount > have) amount = (s32)have;
    work->lossMoney = amount;
  }
  work->flags |= BTLW_LOSS_DONE;
  return amount;
}

// ---------------------------------------------------------------- records and friendship

void AddRecord(BtlMainWork *work, u32 record, u32 amount) {
  // A replayed battle must not count towards the records a second time, and a set-up may come
  // without a record block.
  if (Setup(work)->recPlay || !Setup(work)->records) return;
  RecordAdd((RecordBlock *)Setup(work)->records, record, amount);
}

void IncRecord(BtlMainWork *work, u32 record) {
  if (Setup(work)->recPlay || !Setup(work)->records) return;
  RecordAddOne((RecordBlock *)Setup(work)->records, record);
}

// The server and the client containers each hold their own entry for a creature, found by the same
// id. The change goes to the source data behind both, skipping a container that has no entry or an
// entry without source data. The callback is a plain function pointer, so lambdas passed here
// cannot capture; the work and the value travel as arguments.
static void EachSource(BtlMainWork *work, const BattleVren *creature, void (*apply)(PartyVsk *, BtlMainWork *, u32),
                       u32 value) {
  const u32 id = GetVrenID(creature);
  for (VoskCon *con : {&work->serverCon, &work->clientCon}) {
    BattleVren *v = GetVoskParam(con, id);
    if (v && GetSrcData(v)) apply(GetSrcData(v), work, value);
  }
}

void ChangeFriendship(BtlMainWork *work, const BattleVren *creature, u32 event) {
  EachSource(work, creature, [](PartyVsk *c, BtlMainWork *w, u32 e) {
    FriendshipManagerCalc(c, e, w->setup->fieldStatus.zone, (HeapID)(w->heapId | HEAPID_TAIL));
  }, event);
}

// The item number is widened to u32 to fit EachSource's callback and narrowed back inside it,
// which loses nothing because it began as a u16.
void ChangeFriendshipByItem(BtlMainWork *work, const BattleVren *creature, u16 item) {
  EachSource(work, creature, [](PartyVsk *c, BtlMainWork *w, u32 i) {
    FriendshipManagerCalcItem(c, (u16)i, w->setup->fieldStatus.zone, (HeapID)(w->heapId | HEAPID_TAIL));
  }, item);
}

void ChangeFriendshipWhenFainted(BtlMainWork *work, const BattleVren *creature, u32 flag) {
  // The test relies on the numeric order of the battle kinds: whatever sorts after
  // BTL_KIND_TRAINER leaves friendship alone. A new kind has to be placed with this in mind, as
  // other checks here compare the same way.
  if (Type(work) > BTL_KIND_TRAINER || Setup(work)->recPlay) return;
  ChangeFriendship(work, creature, flag ? FRIENDSHIP_FAINT_BIG : FRIENDSHIP_FAINT);
}

// The friendship change happens with or without a server; only the nickname beacon needs one.
void NotifyVrenLevelUp(BtlMainWork *work, const BattleVren *creature) {
  ChangeFriendship(work, creature, FRIENDSHIP_LEVEL_UP);
  if (work->server) BattleServer_SendNicknameBeacon(work->server, creature);
}

void NotifyVrenCaught(BtlMainWork *work, const BattleVren *creature) {
  if (work->server) BattleServer_NotifyCapture(work->server, creature);
}

void RegisterZuvVren(BtlMainWork *work, u32 flag, const BattleVren *creature) {
  const BtlSetup *s = Setup(work);
  // Three things keep a creature out of the index: the set-up's own bit, a kind past trainer
  // battles, and any studio mode other than 0. A zero flag, a missing index or a creature without
  // source data also ends in nothing being registered.
  if ((s->miscBits & STUDIO_NO_INDEX) || Type(work) > BTL_KIND_TRAINER || GetStudioMode(work)) return;
  if (flag && s->creatureIndex && GetSrcData(creature))
    VoskZuv_RegistVsk((VoskZuvSave *)s->creatureIndex, VoskParty_GetBoxVsk(GetSrcData(creature)));
}

// ---------------------------------------------------------------- permissions

u32 GetStudioMode(const BtlMainWork *work) { return work ? (work->setup->miscBits >> STUDIO_MODE_SHIFT) & 3 : 0; }
// Like GetStudioMode, this accepts a null work and answers 0, whereas most getters here read
// through work directly.
u32 GetStudioMovieId(const BtlMainWork *work) { return work ? work->setup->studioDataId : 0; }

// Facility and later kinds never give experience. Below them, either the set-up flag or a nonzero
// studio mode is enough to turn it off.
BOOL IsExpGainEnabled(const BtlMainWork *work) {
  if (Type(work) >= BTL_KIND_FACILITY) return FALSE;
  return !(Setup(work)->flags & SETUP_FLAG_NO_EXP) && !GetStudioMode(work);
}

BOOL IsSwitchMode(const BtlMainWork *work) {
  const BtlSetup *s = Setup(work);
  // Only a single trainer battle outside communication and studio play can be in switch mode. Each
  // condition rules it out by itself, before the player's options are looked at.
  if (s->battleType != BTL_KIND_TRAINER || s->battleStyle != BTL_STYLE_SINGLE || s->commMode || GetStudioMode(work))
    return FALSE;
  // Without options the answer is TRUE, the same as a configured battle style of 0.
  return !s->options || Config_GetBattleStyle(s->options) == 0;
}

u32 GetRunMode(const BtlMainWork *work) {
  switch (Type(work)) {
  case BTL_KIND_WILD: return 0;
  // Studio mode 1 moves a trainer battle from 1 to 2, the answer that facility and communication
  // battles get. Other studio modes keep the ordinary trainer answer.
  case BTL_KIND_TRAINER: return GetStudioMode(work) == 1 ? 2 : 1;
  case BTL_KIND_FACILITY: case BTL_KIND_COMM: return 2;
  default: return 1;
  }
}

BOOL IsShooterEnabled(const BtlMainWork *work) { return Type(work) == BTL_KIND_COMM && Setup(work)->shooterEnabled; }

BOOL IsBagEnabled(const BtlMainWork *work) {
  // The closed bit is tested first, so it overrides the kind. After that a communication battle
  // has a bag only if its shooter is enabled, and a facility battle falls through to FALSE.
  if (Setup(work)->miscBits & STUDIO_BAG_CLOSED) return FALSE;
  if (Type(work) == BTL_KIND_COMM) return IsShooterEnabled(work);
  return Type(work) == BTL_KIND_WILD || Type(work) == BTL_KIND_TRAINER;
}

// Called with any client's number, but the save belongs to the local player, so uses by other
// clients are ignored. A replay must not spend real items either. One item is removed per call.
void BattleClient_SubItem(BtlMainWork *work, u32 client, u16 item) {
  if (Setup(work)->recPlay || client != work->playerClientId || !Setup(work)->bag) return;
  BagSave_SubItem((BagSaveData *)Setup(work)->bag, item, 1);
}

// Mirrors BattleClient_SubItem with the same guards, so an item that was never taken from the bag
// is not given back to it.
void BattleClient_AddItem(BtlMainWork *work, u32 client, u16 item) {
  if (Setup(work)->recPlay || client != work->playerClientId || !Setup(work)->bag) return;
  BagSave_AddItem((BagSaveData *)Setup(work)->bag, item, 1);
}

void AddClientShooterEnergy(BtlMainWork *work, u32 client, u32 amount) {
  // Only a work with serverFlag set hands out energy. The client must both exist in the battle and
  // have an object in the clients array before it can receive any.
  if (!work->serverFlag || !DoesClientExist(work, client) || !work->clients[client]) return;
  BattleClient_AddShooterEnergy(work->clients[client], amount);
}

BOOL IsGameTimeUp(const BtlMainWork *work) {
  // With no limit set, time can't run out in a live battle. A replay skips this shortcut, so the
  // player's client is asked even when gameTimeLimit is 0.
  if (!Setup(work)->recPlay && !work->gameTimeLimit) return FALSE;
  BattleClient *player = work->clients[work->playerClientId];
  return player && BattleClient_IsGameTimeUp(player);
}

// Despite reading like a query, this changes state: when the player's client reports the replay
// cancelled, the battle result becomes a draw. Outside a replay it returns FALSE and leaves the
// result alone.
BOOL BtlMain_CheckOwnWindowDone(BtlMainWork *work) {
  if (!Setup(work)->recPlay) return FALSE;
  BattleClient *player = work->clients[work->playerClientId];
  if (!player || !BattleClient_IsRecPlayCanceled(player)) return FALSE;
  work->result = BTL_RES_DRAW;
  return TRUE;
}

void BtlMain_StoreSlotNthResult(BtlMainWork *work, u32 pos) {
  // Only the first capture is kept: once captureSlot differs from BTL_CAPTURE_NONE, later calls do
  // nothing. The stored value is the position's index within its client, not the battle position
  // itself.
  if (Setup(work)->captureSlot == BTL_CAPTURE_NONE) Setup(work)->captureSlot = (u8)GetPosIndexInClient(work, pos);
}

void SetCmdCheckError(BtlMainWork *work) { Setup(work)->miscBits |= STUDIO_CMD_CHECK_ERROR; }
void SkipExitBGMFadeOut(BtlMainWork *work) { work->flags |= BTLW_KEEP_BGM; }
// Overwrites the speed in use; GetTextWait reads the same field, so the next wait already follows
// it.
void SetFastestTextSpeed(BtlMainWork *work) { work->textSpeed = FASTEST_TEXT; }
s32 GetTextWait(const BtlMainWork *work) { return TextSpeed_GetWait(work->textSpeed); }

// ---------------------------------------------------------------- trainers

static BOOL IsNpc(const BtlMainWork *work, u32 client) {
  // The range test comes first to keep a bad client number from indexing trainers. Getters built
  // on this return nothing for such a number and for clients that have a playerInfo, which count
  // as players.
  return client < BTL_CLIENTS && !work->trainers[client].playerInfo;
}

const QMSData *GetClientTrainerMsg(const BtlMainWork *work, u32 client, s32 result) {
  if (Type(work) != BTL_KIND_FACILITY || !IsNpc(work, client)) return nullptr;
  // Any result other than 1 selects the win message. The pointer leads into work, so it lasts no
  // longer than work does.
  return result == 1 ? &work->trainers[client].loseMsg : &work->trainers[client].winMsg;
}

u32 GetClientAIFlags(const BtlMainWork *work, u32 client) {
  if (Type(work) == BTL_KIND_WILD) {
    // In wild battles the client number is ignored. The set-up flag wins over the style, so a
    // double battle with flag 8 set gets 2048 alone, not 2048 combined with 128.
    if (Setup(work)->flags & SETUP_FLAG_AI_WILD) return AI_WILD_FLAG8;
    return Setup(work)->battleStyle == BTL_STYLE_DOUBLE ? (u32)AI_WILD_DOUBLE : 0u;
  }
  return IsNpc(work, client) ? work->trainers[client].aiFlags : 0;
}

u16 GetClientTrainerItem(const BtlMainWork *work, u32 client, u32 n) {
  return IsNpc(work, client) && n < 4 ? work->trainers[client].items[n] : 0;
}
u16 GetClientTrainerID(const BtlMainWork *work, u32 client) {
  return IsNpc(work, client) ? work->trainers[client].trainerId : 0;
}
// Unlike the trainer id, the class is also given for clients that are players.
u16 GetClientTrainerClass(const BtlMainWork *work, u32 client) {
  return client < BTL_CLIENTS ? work->trainers[client].trainerClass : 0;
}
// The class pointer is optional. An out-of-range client returns nullptr and leaves the caller's
// class variable unwritten.
const QJL_StrBuf *GetClientTrainerName(const BtlMainWork *work, u32 client, u16 *trainerClass) {
  if (client >= BTL_CLIENTS) return nullptr;
  if (trainerClass) *trainerClass = work->trainers[client].trainerClass;
  return work->trainers[client].name;
}
const PlayerInfo *GetClientPlayerInfo(const BtlMainWork *work, u32 client) {
  return client < BTL_CLIENTS ? work->trainers[client].playerInfo : nullptr;
}

// ---------------------------------------------------------------- plain values

u32 BtlSetup_GetBattleType(const BtlMainWork *work) { return Type(work); }
u32 BtlSetup_GetBattleStyle(const BtlMainWork *work) { return Setup(work)->battleStyle; }
// Tests the set-up's flags, not battleType, and returns the masked bits instead of 0 or 1: flags
// 0x208 asked for 0x200 gives 0x200. Compare the result with zero, not with TRUE.
u32 BtlSetup_IsBattleType(const BtlMainWork *work, u32 flag) { return Setup(work)->flags & flag; }
u32 GetCommMode(const BtlMainWork *work) { return Setup(work)->commMode; }
BOOL BtlMain_IsCommCompetitor(const BtlSetup *setup) { return setup->battleType == BTL_KIND_COMM; }
BOOL BtlMain_IsCommTrainerBattle(const BtlMainWork *work) {
  return Type(work) == BTL_KIND_FACILITY || Type(work) == BTL_KIND_COMM;
}
BOOL IsRecPlayMode(const BtlMainWork *work) { return Setup(work)->recPlay; }
// A replay is not recorded again, even when the set-up carries a buffer.
BOOL IsRecordingEnabled(const BtlMainWork *work) { return Setup(work)->recBuffer && !Setup(work)->recPlay; }
BOOL IsBattleSceneOff(const BtlMainWork *work) { return (work->flags & BTLW_ANIMATIONS) != 0; }
u32 GetBadgeCount(const BtlMainWork *work) { return Setup(work)->badgeCount; }
u16 GetWinBGM(const BtlMainWork *work) { return Setup(work)->winBgm; }
// Hands out the set-up's own field status, so a write through this pointer changes the set-up
// although work is const.
BtlFieldStatus *GetFieldEffectData(const BtlMainWork *work) { return &Setup(work)->fieldStatus; }
PlayerInfo *GetPlayerInfo(const BtlMainWork *work) { return work->playerInfo; }
GameData *GetGameData(const BtlMainWork *work) { return Setup(work)->gameData; }
void *GetBagSave(const BtlMainWork *work) { return Setup(work)->bag; }
void *GetBagCursor(const BtlMainWork *work) { return Setup(work)->bagCursor; }
BtlField *GetBtlField(const BtlMainWork *work) { return work->battleField; }
u16 GetCommandTimeLimit(const BtlMainWork *work) { return work->commandTimeLimit; }
u16 GetGameTimeLimit(const BtlMainWork *work) { return work->gameTimeLimit; }
BtlServerFlow *GetServerFlow(const BtlMainWork *work) {
  return work->server ? BattleServer_GetFlow(work->server) : nullptr;
}
// The server is checked here because GetServerFlow returns nullptr without one, and that must not
// reach the turn counter.
u16 GetServerTurnCount(const BtlMainWork *work) { return work->server ? GetTurnCounter(GetServerFlow(work)) : 0; }
BtlSetup *GetBattleSetup(const BtlMainWork *work) { return work->setup; }
void *GetStudioRules(const BtlMainWork *work) { return work->studioRules; }
u8 *GetStudioWork(const BtlMainWork *work) { return work->studioWork; }
u16 GetPlayerFirstActionMove(const BtlMainWork *work) {
  return work->clients[0] ? BattleClient_GetFirstActionMove(work->clients[0]) : 0;
}
u32 ReturnZero(void) { return 0; }

BOOL GetViewPosChatter(BtlMainWork *work, u32 view, TislouthChatter **out) {
  // The view position is turned into a battle position and then into its client. The caller's
  // pointer is written only when TRUE is returned.
  const u32 client = BattlePosToClientID(work, ViewPosToBattlePos(work, view));
  if (client >= BTL_CLIENTS || !work->chatter[client]) return FALSE;
  *out = work->chatter[client];
  return TRUE;
}

// Support is reported for wild and trainer battles only; for later kinds the set-up's pointer is
// hidden, which also makes GetCommSupporterInfo return nullptr.
void *GetCommPlayerSupport(const BtlMainWork *work) {
  return Type(work) <= BTL_KIND_TRAINER ? Setup(work)->commPlayerSupport : nullptr;
}
PlayerInfo *GetCommSupporterInfo(const BtlMainWork *work) {
  void *support = GetCommPlayerSupport(work);
  return support ? CommPlayerSupport_GetSupporter((CommPlayerSupport *)support) : nullptr;
}
// Without a creature index, the creature counts as not caught.
BOOL IsVrenCaught(const BtlMainWork *work, const BattleVren *creature) {
  void *index = Setup(work)->creatureIndex;
  return index && VoskZuv_IsCaught((VoskZuvSave *)index, GetBattleVrenSpecies(creature));
}
u16 GetZuvCaughtCount(const BtlMainWork *work) {
  void *index = Setup(work)->creatureIndex;
  return index ? (u16)VoskZuv_GetCaughtNoVelmora((VoskZuvSave *)index, work->heapId) : 0;
}
const u8 *GetShooterSettings(const BtlMainWork *work) { return Setup(work)->shooterSettings; }
u16 GetStudioEndingBGM0(const BtlMainWork *work) { return Setup(work)->studioValues[0]; }
// The index differs from the number in the name: this value is entry 1, directly after BGM0's
// entry 0.
u16 GetStudioEndingBGM2(const BtlMainWork *work) { return Setup(work)->studioValues[1]; }
BOOL IsStudioSkipDisabled(const BtlMainWork *work) { return work && (work->setup->miscBits & STUDIO_NO_SKIP) != 0; }
BOOL func_ov167_0219c99c(const BtlMainWork *work) { return work && (work->setup->miscBits & STUDIO_VIEW_SETTING) != 0; }
// The request is stored in the set-up, not in work's flags, so whoever holds the set-up can read
// it.
void SetRecPlayQuit(BtlMainWork *work) { Setup(work)->studioReplayQuit = 1; }
ZuridovuCutin *GetZuridovuCutin(const BtlMainWork *work) { return work->studioCutin; }

} // namespace QZ_NS
