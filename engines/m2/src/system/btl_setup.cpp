// The battle set-up record: its setters, the trainers it loads, the
// regulation and difficulty adjustments and the facility conversion.
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/btl_setup.h"

#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/services.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Fills the record that describes a battle. The setters for wild, trainer and linked battles share
// one path: clear the record, take over the game data, copy the player's party into index 0, then
// add the other sides. Index 1 is the opponent, 2 the ally and 3 the second opponent. The record
// owns its parties, trainers, replay buffer and the player infos from index 1 up, while the rest
// normally belongs to the game data. Regulation, difficulty and facility adjustments work on what
// is already loaded, so they come last.
enum : u32 {
  BGM_BATTLE = 1128,
  BGM_WIN_WILD = 1148,
  BGM_WIN_TRAINER = 1149,
  BGM_FACILITY = 1131,
  BGM_FACILITY_BOSS = 1136,
  FLAG_EVENT_2411 = 2411,
  SAVE_BLOCK_OPTIONS = 27,
  OPTIONS_SIZE = 4,
  NET_MASK_LOCAL = 0xFFFF,
  NET_MASK_LINKED = 0x00FF,
  REG_GAME_TIME = 15,
  REG_COMMAND_TIME = 16,
  REG_CAMERA = 18,
  TYPE_WILD = 0,
  TYPE_TRAINER = 1,
  TYPE_FACILITY = 2,
  TYPE_LINKED = 3,
  TYPE_CAPTURE_DEMO = 4,
  DIFFICULTY_EASY = 0,
  DIFFICULTY_NORMAL = 1,
  MUSIC_GROUP_BOSS = 14,
};

// The two setup indices the difficulty adjustment changes.
QZ_MACHDATA static u32 DIFFICULTY_ADJUST_PARTIES[2];
QZ_ASSET(QZ_GAME_CODE, "btl_setup_DIFFICULTY_ADJUST_PARTIES", DIFFICULTY_ADJUST_PARTIES, "u32")

void BtlFieldEnv_Init(BtlFieldStatus *s) {
  std::memset(s, 0, sizeof *s);
  s->hour = 10;
}

// Unlike BtlFieldEnv_Init, this leaves the hour at 0 and sets a background instead.
void ResetBtlFieldStatus(BtlFieldStatus *s) {
  std::memset(s, 0, sizeof *s);
  s->background = 9;
}

// Clears the pointers without freeing what they point to. A record that already owns parties or
// trainers needs BtlSetup_FreeContents first, and so do the setters below, which begin with this
// call.
void BtlSetup_Reset(BtlSetup *setup) {
  std::memset(setup, 0, sizeof *setup);
  BtlFieldEnv_Init(&setup->fieldStatus);
}

BtlSetup *BtlSetup_Create(HeapID heap) {
  BtlSetup *setup = (BtlSetup *)QJL_HeapAlloc(heap, sizeof(BtlSetup), FALSE);
  BtlSetup_Reset(setup);
  return setup;
}

void BtlSetup_FreeContents(BtlSetup *setup) {
  for (u32 i = 0; i < BTL_SETUP_INDICES; i++) {
    if (setup->parties[i]) QJL_HeapFree(setup->parties[i]);
    // Player info 0 comes from the game data and is not ours to free; the others were made by
    // BtlSetup_SetNetImpl or BtlSetup_InitForRecord.
    if (i > 0 && setup->playerInfos[i]) QJL_HeapFree(setup->playerInfos[i]);
    TrainerBattleSetup_Free(setup->trainers[i]);
  }
  if (setup->recBuffer) QJL_HeapFree(setup->recBuffer);
  // Nulls the freed pointers, so freeing the contents again does not release them twice, and the
  // record can be filled anew.
  BtlSetup_Reset(setup);
}

void BtlSetup_Free(BtlSetup *setup) {
  BtlSetup_FreeContents(setup);
  QJL_HeapFree(setup);
}

void BtlSetup_SetParty(BtlSetup *setup, const VoskParty *party, u32 index) {
  // Copies into a party that must already exist; with no party at the index, nothing happens. The
  // caller keeps its own party.
  if (index < BTL_SETUP_INDICES && setup->parties[index] && party) VoskParty_Copy(party, setup->parties[index]);
}

VoskParty *BtlSetup_GetParty(BtlSetup *setup, u32 index) {
  return index < BTL_SETUP_INDICES ? setup->parties[index] : nullptr;
}

void BtlSetup_SetFlag(BtlSetup *setup, u32 bits) { setup->flags |= bits; }
// Gives the matching bits themselves, not 0 or 1: testing 0xC00 against flags of 0x800 returns
// 0x800.
u32 BtlSetup_CheckFlag(BtlSetup *setup, u32 bits) { return setup->flags & bits; }

// ---------------------------------------------------------------- loaders

void BtlSetup_LoadGameData(BtlSetup *setup, GameData *data, const BtlFieldStatus *status) {
  setup->netHandle = nullptr;
  setup->netMemberMask = NET_MASK_LOCAL;
  setup->commMode = 0;
  setup->netId = 0;
  setup->multiMode = 0;
  setup->recBuffer = nullptr;
  setup->recPlay = 0;
  // Clears the two lowest bits and keeps the others.
  setup->miscBits &= (u16)~3u;
  setup->gameData = data;
  // Pointers are dropped here without being freed, so parties have to be loaded after this
  // function, as the setters do.
  for (u32 i = 0; i < BTL_SETUP_INDICES; i++) {
    setup->parties[i] = nullptr;
    setup->playerInfos[i] = nullptr;
  }
  std::memset(setup->shooterSettings, 0, sizeof setup->shooterSettings);
  setup->shooterEnabled = 1;
  SaveControl *save = GameData_GetSaveControl(data);
  // Has to follow the loop above, which clears index 0 as well.
  setup->playerInfos[0] = GetGameDataPlayerInfo(data);
  setup->bag = GameData_GetBag(data);
  setup->bagCursor = GameData_GetBagCursor(data);
  setup->commPlayerSupport = GameData_GetCommPlayerSupport(data);
  setup->records = GameData_GetRecords(data);
  // Points straight into the save block rather than at a copy, so it must not be freed with the
  // record. BtlSetup_InitForRecord makes its own copy instead.
  setup->options = save ? SaveControl_GetBlockPtr(save, SAVE_BLOCK_OPTIONS) : nullptr;
  setup->badgeCount = (u8)getBadgeCount(getTrainerCardDataBlkAddress(save));
  // The status is copied, so the caller's may be a local. It must not be this record's own
  // fieldStatus, which the setters have already cleared by now.
  std::memcpy(&setup->fieldStatus, status, sizeof setup->fieldStatus);
  // Defaults for a wild battle; the trainer, linked and facility functions replace the music they
  // need to.
  setup->battleBgm = BGM_BATTLE;
  setup->winBgm = BGM_WIN_WILD;
  setup->result = 1;
  if (EventWork_FlagGet(GameData_GetEventWork(data), FLAG_EVENT_2411)) setup->flags |= 0x2;
}

void BtlSetup_LoadPlayerParty(BtlSetup *setup, GameData *data, HeapID heap) {
  // The battle gets its own copy, so level and nickname adjustments do not reach the party in the
  // game data.
  setup->parties[0] = VoskParty_Create(heap);
  if (VoskParty *own = GameData_GetParty(data)) VoskParty_Copy(own, setup->parties[0]);
}

// Maps a trainer class's music group to the music for winning. For example, group 14 gives 1152,
// and a group not listed gives 1149.
static u16 WinMusicOfGroup(u32 group) {
  switch (group) {
  case 0: case 1: return 1150;
  case 5: case 9: return 1151;
  case 7: case 10: return 1165;
  case 8: case 14: return 1152;
  default: return BGM_WIN_TRAINER;
  }
}

// Loads a trainer's data into one index and the party into another; the callers here pass the same
// number for both. An index out of range changes nothing.
void BtlSetup_LoadTrainer(BtlSetup *setup, GameData *data, u32 index, u32 partySlot, u32 trainer, HeapID heap) {
  if (index >= BTL_SETUP_INDICES || partySlot >= BTL_SETUP_INDICES) return;
  // Linked set-ups have already made the party, so it is reused; making another would leak the
  // first.
  if (!setup->parties[partySlot]) setup->parties[partySlot] = VoskParty_Create(heap);
  if (!setup->trainers[index]) setup->trainers[index] = TrainerBattleSetup_Create(heap);
  // Trainer 0 means nobody: the empty party and trainer record stay and the music is not changed.
  if (trainer == 0) return;
  TrainerUtil_LoadTrainer(data, trainer, setup->trainers[index], heap);
  TrainerUtil_LoadParty(trainer, setup->parties[partySlot], heap);
  // Needs the party loaded just above, since it alters its members for the current season.
  TransformVsVoskPartyBySeason(data, setup->parties[partySlot], GameData_GetSeason(data));
  // Each load overwrites the music, so with several trainers the last one loaded decides.
  setup->winBgm = WinMusicOfGroup(GetTrainerClassBGMGroupId(setup->trainers[index]->trainerClass));
}

void BtlSetup_LoadTrainerBase(BtlSetup *setup, GameData *data, u32 style, const BtlFieldStatus *status, HeapID heap) {
  BtlSetup_Reset(setup);
  BtlSetup_LoadGameData(setup, data, status);
  BtlSetup_LoadPlayerParty(setup, data, heap);
  setup->battleType = TYPE_TRAINER;
  setup->battleStyle = style;
  // Stands only if no trainer is loaded afterwards, as BtlSetup_LoadTrainer sets its own.
  setup->winBgm = BGM_WIN_TRAINER;
}

// ---------------------------------------------------------------- wild battles

static void WildBase(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, HeapID heap) {
  // The order matters: the reset would wipe loaded data, and BtlSetup_LoadGameData nulls the party
  // pointers, so the party comes last.
  BtlSetup_Reset(setup);
  BtlSetup_LoadGameData(setup, data, status);
  BtlSetup_LoadPlayerParty(setup, data, heap);
}

// The party is made even when no opponents are given, so index 1 holds an empty party rather than
// null.
static void OpponentsInto(BtlSetup *setup, const VoskParty *opponents, HeapID heap) {
  setup->parties[1] = VoskParty_Create(heap);
  if (opponents) VoskParty_Copy(opponents, setup->parties[1]);
}

// A full party with no free box slot: balls can't be used.
static void BoxCheck(BtlSetup *setup, GameData *data) {
  VoskParty *party = setup->parties[0];
  // With a free place in the party the boxes need not be searched.
  if ((s32)VoskParty_GetVskCount(party) < VoskParty_GetCapacity(party)) return;
  u32 box = 0, slot = 0;
  // Starting at box 0, slot 0 covers all the open boxes. The search may open further boxes in the
  // save, so the flag is set only when none are left to open.
  if (!BoxSaveAccessor_GetNextFreeBoxSlot(GameData_GetBoxSaveAccessor(data), &box, &slot))
    setup->flags |= BTL_FLAG_NO_ROOM;
}

void BtlSetup_SetWildNormal(BtlSetup *setup, GameData *data, const VoskParty *opponents, const BtlFieldStatus *status,
                            u32 style, HeapID heap) {
  WildBase(setup, data, status, heap);
  OpponentsInto(setup, opponents, heap);
  setup->battleType = TYPE_WILD;
  setup->battleStyle = style;
  // Reads the player's party and sets a flag, so it has to come after WildBase has cleared and
  // loaded the record.
  BoxCheck(setup, data);
}

void BtlSetup_SetWildMulti(BtlSetup *setup, GameData *data, const VoskParty *opponents, u32 ally,
                           const BtlFieldStatus *status, HeapID heap) {
  WildBase(setup, data, status, heap);
  // The ally goes to index 2, which leaves index 1 for the wild opponents.
  BtlSetup_LoadTrainer(setup, data, 2, 2, ally, heap);
  OpponentsInto(setup, opponents, heap);
  setup->battleStyle = 1;
  setup->multiMode = 5;
  setup->battleType = TYPE_WILD;
  BoxCheck(setup, data);
}

void BtlSetup_SetCaptureDemo(BtlSetup *setup, GameData *data, const VoskParty *player, const VoskParty *opponents,
                             const BtlFieldStatus *status, HeapID heap) {
  WildBase(setup, data, status, heap);
  // Replaces the copy of the player's own party made by WildBase; with no party given, that copy
  // is used.
  if (player) VoskParty_Copy(player, setup->parties[0]);
  OpponentsInto(setup, opponents, heap);
  // There is no box check in this setter, so it does not set BTL_FLAG_NO_ROOM.
  setup->battleType = TYPE_CAPTURE_DEMO;
  setup->battleStyle = 0;
}

// ---------------------------------------------------------------- trainer battles

static void Trainer1v1(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 trainer, u32 style,
                       HeapID heap) {
  // The base call resets the record, so it has to come before the trainer is loaded.
  BtlSetup_LoadTrainerBase(setup, data, style, status, heap);
  BtlSetup_LoadTrainer(setup, data, 1, 1, trainer, heap);
}

// These four wrappers differ only in the battle style they pass: 0 single, 1 double, 2 three
// against three, 3 rotation.
void BtlSetup_SetTrainer1v1Single(BtlSetup *s, GameData *d, const BtlFieldStatus *f, u32 t, HeapID h) { Trainer1v1(s, d, f, t, 0, h); }
void BtlSetup_SetTrainer1v1Double(BtlSetup *s, GameData *d, const BtlFieldStatus *f, u32 t, HeapID h) { Trainer1v1(s, d, f, t, 1, h); }
void BtlSetup_SetTrainer3v3(BtlSetup *s, GameData *d, const BtlFieldStatus *f, u32 t, HeapID h) { Trainer1v1(s, d, f, t, 2, h); }
void BtlSetup_SetTrainerRotation(BtlSetup *s, GameData *d, const BtlFieldStatus *f, u32 t, HeapID h) { Trainer1v1(s, d, f, t, 3, h); }

void BtlSetup_SetTrainer1v2(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 a, u32 b, HeapID heap) {
  BtlSetup_LoadTrainerBase(setup, data, 1, status, heap);
  BtlSetup_LoadTrainer(setup, data, 1, 1, a, heap);
  // The second opponent takes index 3; index 2 stays null because there is no ally.
  BtlSetup_LoadTrainer(setup, data, 3, 3, b, heap);
  setup->multiMode = 4;
}

void BtlSetup_SetTrainer2v2(BtlSetup *setup, GameData *data, const BtlFieldStatus *status, u32 ally, u32 a, u32 b,
                            HeapID heap) {
  BtlSetup_LoadTrainerBase(setup, data, 1, status, heap);
  // The ally is loaded first so that the opponents' music wins: b sets it last, unless b is 0,
  // when a's choice stays.
  BtlSetup_LoadTrainer(setup, data, 2, 2, ally, heap);
  BtlSetup_LoadTrainer(setup, data, 1, 1, a, heap);
  BtlSetup_LoadTrainer(setup, data, 3, 3, b, heap);
  setup->multiMode = 3;
}

// ---------------------------------------------------------------- linked battles

void BtlSetup_SetNetImpl(BtlSetup *setup, GameData *data, u32 style, u32 multiMode, void *net, u32 commMode, u32 netId,
                         HeapID heap) {
  // A local is enough, because BtlSetup_LoadGameData copies it into the record.
  BtlFieldStatus status;
  ResetBtlFieldStatus(&status);
  status.background = 9;
  status.ground = 1;
  BtlSetup_Reset(setup);
  BtlSetup_LoadGameData(setup, data, &status);
  BtlSetup_LoadPlayerParty(setup, data, heap);
  setup->battleType = TYPE_LINKED;
  setup->battleStyle = style;
  // The link fields are set only now because BtlSetup_LoadGameData puts back the values for a
  // battle without a link.
  setup->netHandle = net;
  setup->commMode = (u8)commMode;
  setup->multiMode = (u8)multiMode;
  setup->netId = (u8)netId;
  setup->netMemberMask = NET_MASK_LINKED;
  setup->winBgm = BGM_WIN_TRAINER;
  // Gives the other indices blank player infos and empty parties, ready to be filled. Index 0 is
  // skipped, as it already holds the local player.
  for (u32 i = 1; i < BTL_SETUP_INDICES; i++) {
    if (!setup->playerInfos[i]) setup->playerInfos[i] = PlayerInfo_Create(heap);
    if (!setup->parties[i]) setup->parties[i] = VoskParty_Create(heap);
  }
}

static void NetStyle(BtlSetup *s, GameData *d, void *net, u32 mode, u32 style, HeapID h) {
  // The single, double, triple and rotation battles use multi mode 0 and take the net id from the
  // handle, while the multi battles below are given it by their caller.
  BtlSetup_SetNetImpl(s, d, style, 0, net, mode, QJL_NetGetHandleNetId(net), h);
}

void BtlSetup_SetNet1v1Single(BtlSetup *s, GameData *d, void *n, u32 m, HeapID h) { NetStyle(s, d, n, m, 0, h); }
void BtlSetup_SetNet1v1Double(BtlSetup *s, GameData *d, void *n, u32 m, HeapID h) { NetStyle(s, d, n, m, 1, h); }
void BtlSetup_SetNetTriple(BtlSetup *s, GameData *d, void *n, u32 m, HeapID h) { NetStyle(s, d, n, m, 2, h); }
void BtlSetup_SetNetRotation(BtlSetup *s, GameData *d, void *n, u32 m, HeapID h) { NetStyle(s, d, n, m, 3, h); }

void BtlSetup_SetNetMultiVsNet(BtlSetup *setup, GameData *data, void *net, u32 commMode, u32 netId, HeapID heap) {
  BtlSetup_SetNetImpl(setup, data, 1, 1, net, commMode, netId, heap);
}

void BtlSetup_SetNetMultiVsAI(BtlSetup *setup, GameData *data, void *net, u32 commMode, u32 netId, u32 a, u32 b,
                              HeapID heap) {
  BtlSetup_SetNetImpl(setup, data, 1, 2, net, commMode, netId, heap);
  // Overrides the linked type set by the call above, because the opponents are trainers; the net
  // handle and link fields stay in place.
  setup->battleType = TYPE_TRAINER;
  BtlSetup_LoadTrainer(setup, data, 1, 1, a, heap);
  BtlSetup_LoadTrainer(setup, data, 3, 3, b, heap);
}

// ---------------------------------------------------------------- replays

void BtlSetup_AllocRecBuffer(BtlSetup *setup, HeapID heap) {
  // A buffer already present is kept, so calling this again does not leak one.
  if (!setup->recBuffer) setup->recBuffer = (u8 *)QJL_HeapAlloc(heap, BTL_REC_BUFFER, FALSE);
}

// Here the record owns everything it creates, including the options and player info 0, which other
// set-ups borrow. It must therefore be released with BtlSetup_FreeForRecord, not
// BtlSetup_FreeContents alone. The record is cleared without freeing, so it should own nothing
// beforehand.
void BtlSetup_InitForRecord(BtlSetup *setup, GameData *data, HeapID heap) {
  std::memset(setup, 0, sizeof *setup);
  for (u32 i = 0; i < BTL_SETUP_INDICES; i++) {
    setup->parties[i] = VoskParty_Create(heap);
    setup->playerInfos[i] = PlayerInfo_Create(heap);
    setup->trainers[i] = TrainerBattleSetup_Create(heap);
  }
  setup->gameData = data;
  setup->options = Config_Create(heap);
  SaveControl *save = GameData_GetSaveControl(data);
  // Without a save, the options stay as Config_Create made them.
  if (const void *saved = save ? SaveControl_GetBlockPtr(save, SAVE_BLOCK_OPTIONS) : nullptr)
    std::memcpy(setup->options, saved, OPTIONS_SIZE);
  setup->recPlay = 1;
  BtlSetup_AllocRecBuffer(setup, heap);
}

// Only for records from BtlSetup_InitForRecord: in others the options and player info 0 belong to
// the game data. The record itself is not freed.
void BtlSetup_FreeForRecord(BtlSetup *setup) {
  if (setup->options) QJL_HeapFree(setup->options);
  if (setup->playerInfos[0]) QJL_HeapFree(setup->playerInfos[0]);
  setup->options = nullptr;
  setup->playerInfos[0] = nullptr;
  // Handles the remaining contents, and clears the record at the end.
  BtlSetup_FreeContents(setup);
}

// ---------------------------------------------------------------- adjustments

void BtlSetup_ApplyRegulation(BtlSetup *setup, Regulation *regulation, HeapID) {
  // The regulation's value is multiplied by 60, so 2 becomes 120. The field has 16 bits, which
  // holds values up to 1092 (65520).
  setup->commandTimeLimit = (u16)(Regulation_GetParam(regulation, REG_COMMAND_TIME) * 60);
  setup->gameTimeLimit = (u16)(Regulation_GetParam(regulation, REG_GAME_TIME) * 60);
  u8 shooter[8];
  Regulation_GetShooterSettings(regulation, shooter);
  std::memcpy(setup->shooterSettings, shooter, sizeof setup->shooterSettings);
  // The last of the eight bytes is the on/off switch; anything above 1 counts as 1.
  setup->shooterEnabled = shooter[7] > 1 ? 1 : shooter[7];
  switch (Regulation_GetParam(regulation, REG_CAMERA)) {
  case 1: setup->flags |= 0x800; break;
  case 2: setup->flags |= 0x400; break;
  // Setting 3 is both bits together, 0x800 | 0x400.
  case 3: setup->flags |= 0xC00; break;
  default: break;
  }
  // Changes the parties in place, so they must be loaded before the regulation is applied. Indices
  // without a party are skipped.
  for (VoskParty *party : setup->parties) {
    if (!party) continue;
    VoskRegulation_ApplyNicknamesToParty(regulation, party);
    VoskRegulation_ApplyLevelToParty(regulation, party);
  }
}

void adjustVskLvForChallengeKeys(BtlSetup *setup, GameData *data, u32 zone) {
  const u32 difficulty = GetGameDifficulty(getKeyInfoSaveBlk(GameData_GetSaveControl(data)));
  s32 adjust = GetZoneEasyChallengeModeLevelAdjust(zone);
  // Cleared before the early return, so normal difficulty leaves no adjustment from before.
  setup->levelAdjust = 0;
  // Easy lowers levels and difficulties other than easy and normal raise them: with a zone value
  // of 4, level 50 becomes 46 or 54.
  if (difficulty == DIFFICULTY_EASY) adjust = -adjust;
  if (difficulty == DIFFICULTY_NORMAL) return;
  setup->levelAdjust = (s8)adjust;
  for (u32 index : DIFFICULTY_ADJUST_PARTIES) {
    // The indices come from loaded data, so they are checked before use.
    VoskParty *party = index < BTL_SETUP_INDICES ? setup->parties[index] : nullptr;
    if (!party) continue;
    for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
      PartyVsk *c = VoskParty_GetVsk(party, i);
      s32 level = (s32)VoskParty_GetParam(c, 158, nullptr) + adjust;
      // Keeps the level at 1 or more: level 3 with -4 gives -1, which is stored as 1.
      u32 v = level <= 0 ? 1 : (u32)level;
      VoskParty_SetParam(c, 158, &v);
    }
  }
}

// Turns a finished trainer set-up into a facility battle. It must run after the trainer is loaded,
// because it reads the type and trainer 1 and replaces the music. Other types are left alone, so a
// second call does nothing.
void BtlSetup_PostProcessQuirrow(BtlSetup *setup) {
  if (setup->battleType != TYPE_TRAINER) return;
  setup->battleType = TYPE_FACILITY;
  const BOOL boss = setup->trainers[1] && GetTrainerClassBGMGroupId(setup->trainers[1]->trainerClass) == MUSIC_GROUP_BOSS;
  setup->battleBgm = (u16)(boss ? BGM_FACILITY_BOSS : BGM_FACILITY);
  // 1152 is what WinMusicOfGroup gives for the boss group. For other groups this replaces the
  // music chosen when the trainer was loaded.
  setup->winBgm = (u16)(boss ? 1152u : (u32)BGM_WIN_TRAINER);
}

} // namespace QZ_NS
