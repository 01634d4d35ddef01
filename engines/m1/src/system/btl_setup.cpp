// The battle set-up record. Every constructor starts from a reset and the
// game data's pieces; trainer sides load their trainer and party and pick
// the class music; link set-ups give every other client a party and a
// player record. Freeing never touches player record 0, the game data's.
#include "m1/btl_setup.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/bag_save.h"
#include "m1/box_save.h"
#include "m1/event_work.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/halox_save.h"
#include "m1/player_info.h"
#include "m1/qjl_net.h"
#include "m1/regulation.h"
#include "m1/save_control.h"
#include "m1/services.h"
#include "m1/trainer_battle_setup.h"
#include "m1/trainer_data.h"
#include "m1/vsk.h"
#include "m1/vsk_regulation.h"
#include "m1/voskzuv.h"

namespace QZ_NS {

// Fills a BtlSetup with what a battle needs: parties, player records, trainers, music, rule and
// field. The wild, trainer and link set-ups share one path: reset, BtlSetup_LoadGameData, the
// player's party, then the values of their own kind, in that order because the earlier steps
// overwrite fields that the later ones set. Parties, trainers and the other clients' player
// records belong to the setup, while the bag, the records and the other game data pointers are
// only borrowed. Playback setups are built differently and must be emptied with
// BtlSetup_FreeForRecord.
enum : u32 {
  FLAG_EVENT_MARKED = 2413,
  BGM_TRAINER = 1149,
  BGM_QUIRROW_BATTLE = 1131,
  BGM_QUIRROW_BATTLE_11 = 1136,
  BGM_CLASS_GROUP_11 = 1152,
  LINK_BACKGROUND = 9,
  LINK_GROUND = 1,
  LINK_CLIENT_MASK = 255,
  LOCAL_CLIENT_MASK = 0xFFFF,
  RESULT_DEFAULT = 1,
  FIELD_HOUR_DEFAULT = 10,
  PARAM_TIME_A = 15,
  PARAM_TIME_B = 16,
  PARAM_FLAGS = 18,
  OPTIONS_BYTES = 4,
};

QZ_MACHDATA char btl_setup_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "btl_setup_sFileName", btl_setup_sFileName, "u8")

// ---------------------------------------------------------------- the field status

void BtlFieldEnv_Init(BtlFieldStatus *status) {
  std::memset(status, 0, sizeof *status);
  status->hour = FIELD_HOUR_DEFAULT;
}

// Unlike BtlFieldEnv_Init this leaves the hour at 0 and sets a background instead.
void ResetBtlFieldStatus(BtlFieldStatus *status) {
  std::memset(status, 0, sizeof *status);
  status->background = LINK_BACKGROUND;
}

// ---------------------------------------------------------------- the record

BtlSetup *BtlSetup_Create(HeapID heap) {
  auto *s = (BtlSetup *)QJL_HeapAllocate(heap, sizeof(BtlSetup), FALSE, btl_setup_sFileName, __LINE__);
  BtlSetup_Reset(s);
  return s;
}

// Zeroes the pointers without freeing what they point to. A setup that already owns parties or
// trainers must go through BtlSetup_FreeContents before it is reset or filled again, or those
// blocks are lost.
void BtlSetup_Reset(BtlSetup *setup) {
  std::memset(setup, 0, sizeof *setup);
  BtlFieldEnv_Init(&setup->field);
}

static void FreeIf(void *block) {
  if (block) QJL_HeapFree(block);
}

// Parties and player records go back as plain heap blocks, while trainers have their own free
// function. The final clear removes the stale pointers, so a second call finds nothing to free.
void BtlSetup_FreeContents(BtlSetup *setup) {
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    FreeIf(setup->parties[c]);
    if (setup->trainers[c]) TrainerBattleSetup_Free(setup->trainers[c]);
    if (c != BTL_CLIENT_PLAYER) FreeIf(setup->players[c]);
  }
  FreeIf(setup->recBuffer);
  std::memset(setup, 0, sizeof *setup);
}

void BtlSetup_Free(BtlSetup *setup) {
  BtlSetup_FreeContents(setup);
  QJL_HeapFree(setup);
}

// Copies into a party that already exists and never creates one. An out-of-range client, or one
// without a party, is silently ignored.
void BtlSetup_SetParty(BtlSetup *setup, const VoskParty *party, u32 client) {
  if (client < BTL_CLIENTS && setup->parties[client]) VoskParty_Copy(party, setup->parties[client]);
}
VoskParty *BtlSetup_GetParty(BtlSetup *setup, u32 client) { return client < BTL_CLIENTS ? setup->parties[client] : nullptr; }

void BtlSetup_SetFlag(BtlSetup *setup, u32 bits) { setup->flags = (u16)(setup->flags | bits); }
u32 BtlSetup_CheckFlag(const BtlSetup *setup, u32 bits) { return setup->flags & bits; }

// Creates the client's party on first use and returns the same one afterwards, so a later loader
// refills it instead of allocating again. It does no range check; callers pass a client below
// BTL_CLIENTS.
static VoskParty *PartyOf(BtlSetup *setup, u32 client, HeapID heap) {
  if (!setup->parties[client]) setup->parties[client] = VoskParty_Create(heap);
  return setup->parties[client];
}

// ---------------------------------------------------------------- building blocks

void BtlSetup_LoadGameData(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field) {
  SaveControl *save = GameData_GetSaveControl(gd);
  setup->link = nullptr;
  setup->clientMask = LOCAL_CLIENT_MASK;
  setup->linkMode = setup->ownId = setup->multiMode = setup->playback = 0;
  setup->recBuffer = nullptr;
  // Clears the two lowest bits and keeps the rest, so 7 becomes 4.
  setup->resultFlags = (u8)(setup->resultFlags & ~3u);
  setup->gameData = gd;
  // The pointers are dropped, not freed, so this must run before any party or player record is
  // created for the setup.
  for (u32 c = 0; c < BTL_CLIENTS; c++) setup->parties[c] = nullptr, setup->players[c] = nullptr;
  std::memset(setup->cleared, 0, sizeof setup->cleared);
  std::memset(setup->shooter, 0, sizeof setup->shooter);
  setup->recorded = 1;
  // This record stays the game data's property, which is why BtlSetup_FreeContents skips client 0.
  setup->players[BTL_CLIENT_PLAYER] = (PlayerInfo *)GetGameDataPlayerInfo(gd);
  setup->bag = GameData_GetBag(gd);
  setup->bagCursor = GameData_GetBagCursor(gd);
  setup->creatureIndex = GameData_GetVoskzuv(gd);
  setup->linkSupport = GameData_GetCommPlayerSupport(gd);
  setup->records = GameData_GetRecords(gd);
  setup->options = getTrainerDataBlkAddress(save);
  setup->badges = (u8)getBadgeCount(getTrainerGameInfoAddress(save));
  // The field is copied by value, so the caller may pass a local, as BtlSetup_SetNetImpl does.
  setup->field = *field;
  setup->battleBgm = BTL_BGM_BATTLE;
  setup->classBgm = BTL_BGM_CLASS;
  setup->result = RESULT_DEFAULT;
  if (EventWork_FlagGet(GameData_GetEventWork(gd), FLAG_EVENT_MARKED)) BtlSetup_SetFlag(setup, BTL_FLAG_EVENT);
}

void BtlSetup_LoadPlayerParty(BtlSetup *setup, GameData *gd, HeapID heap) {
  VoskParty_Copy((VoskParty *)GameData_GetParty(gd), PartyOf(setup, BTL_CLIENT_PLAYER, heap));
}

void BtlSetup_LoadTrainerBase(BtlSetup *setup, GameData *gd, u32 rule, const BtlFieldStatus *field, HeapID heap) {
  BtlSetup_Reset(setup);
  BtlSetup_LoadGameData(setup, gd, field);
  BtlSetup_LoadPlayerParty(setup, gd, heap);
  setup->competitor = BTL_COMPETITOR_TRAINER;
  setup->rule = rule;
  // Set after BtlSetup_LoadGameData, which writes BTL_BGM_CLASS here. It remains the class music
  // if no trainer is loaded afterwards.
  setup->classBgm = BGM_TRAINER;
}

// The class music of a trainer class's music group.
static u16 ClassBgm(u32 trainerClass) {
  // Groups that share a tune share a case: 2 and 3 give 1150, 4 and 11 give 1152. A group not
  // listed, such as 5, gets the plain trainer tune.
  switch (GetTrainerClassBGMGroupId(trainerClass)) {
  case 2: case 3: return 1150;
  case 4: case 11: return BGM_CLASS_GROUP_11;
  case 6: case 9: return 1169;
  case 7: case 8: return 1151;
  default: return BGM_TRAINER;
  }
}

// The client picks the trainer entry and the slot picks the party, though the callers here pass
// the same number for both. An index out of range leaves the setup untouched.
void BtlSetup_LoadTrainer(BtlSetup *setup, GameData *gd, u32 client, u32 slot, u32 trainer, HeapID heap) {
  if (client >= BTL_CLIENTS || slot >= BTL_CLIENTS) return;
  VoskParty *party = PartyOf(setup, slot, heap);
  if (!setup->trainers[client]) setup->trainers[client] = TrainerBattleSetup_Create(heap);
  // Trainer 0 means nobody to load: the party and the trainer entry exist by now but are not
  // filled, and the class music stays as it was.
  if (trainer == 0) return;
  TrainerUtil_LoadTrainer(trainer, setup->trainers[client], heap);
  TrainerUtil_LoadParty(trainer, party, heap);
  // Runs after the party is loaded, since it adjusts that party for the current season.
  TransformVsVoskPartyBySeason(gd, party, GameData_GetSeason(gd));
  // Each loaded trainer replaces the class music, so with several trainers the last nonzero one
  // decides it.
  setup->classBgm = ClassBgm(setup->trainers[client]->trainerClass);
}

void BtlSetup_SetNetImpl(BtlSetup *setup, GameData *gd, u32 rule, u32 multiMode, NetHandle *handle, u32 linkMode,
                         u32 ownId, HeapID heap) {
  BtlSetup_Reset(setup);
  BtlFieldStatus field;
  ResetBtlFieldStatus(&field);
  field.background = LINK_BACKGROUND;
  field.ground = LINK_GROUND;
  BtlSetup_LoadGameData(setup, gd, &field);
  BtlSetup_LoadPlayerParty(setup, gd, heap);
  setup->competitor = BTL_COMPETITOR_LINK;
  setup->rule = rule;
  setup->multiMode = (u8)multiMode;
  setup->link = handle;
  setup->linkMode = (u8)linkMode;
  setup->ownId = (u8)ownId;
  // Replaces the LOCAL_CLIENT_MASK that BtlSetup_LoadGameData has just written, so it has to
  // follow that call.
  setup->clientMask = LINK_CLIENT_MASK;
  setup->classBgm = BGM_TRAINER;
  // Starts at 1 because client 0 already has the game data's player record and a copy of the
  // player's party.
  for (u32 c = 1; c < BTL_CLIENTS; c++) {
    if (!setup->players[c]) setup->players[c] = PlayerInfo_Create(heap);
    PartyOf(setup, c, heap);
  }
}

// ---------------------------------------------------------------- wild and demo

void BtlSetup_SetWildNormal(BtlSetup *setup, GameData *gd, const VoskParty *wild, const BtlFieldStatus *field, u32 rule,
                            HeapID heap) {
  BtlSetup_Reset(setup);
  BtlSetup_LoadGameData(setup, gd, field);
  BtlSetup_LoadPlayerParty(setup, gd, heap);
  VoskParty *opponent = PartyOf(setup, BTL_CLIENT_OPPONENT, heap);
  // Without a wild party the opponent still gets a newly created one, which the caller can fill
  // through BtlSetup_SetParty.
  if (wild) VoskParty_Copy(wild, opponent);
  setup->rule = rule;
  setup->competitor = BTL_COMPETITOR_WILD;
  const VoskParty *own = setup->parties[BTL_CLIENT_PLAYER];
  // Boxes are searched only when the party is full. The flag is set if no free slot turns up there
  // either; the box and slot found are not used.
  if (VoskParty_GetVskCount(own) == VoskParty_GetCapacity(own)) {
    s32 box = 0, slot = 0;
    if (!BoxSaveAccessor_GetNextFreeBoxSlot(GameData_GetBoxSaveAccessor(gd), &box, &slot))
      BtlSetup_SetFlag(setup, BTL_FLAG_NO_ROOM);
  }
}

void BtlSetup_SetCaptureDemo(BtlSetup *setup, GameData *gd, const VoskParty *player, const VoskParty *opponent,
                             const BtlFieldStatus *field, HeapID heap) {
  BtlSetup_Reset(setup);
  BtlSetup_LoadGameData(setup, gd, field);
  BtlSetup_LoadPlayerParty(setup, gd, heap);
  // A given party replaces the copy of the player's own inside the setup; with null that copy
  // stays. The game data's party is not changed either way.
  if (player) VoskParty_Copy(player, setup->parties[BTL_CLIENT_PLAYER]);
  VoskParty *other = PartyOf(setup, BTL_CLIENT_OPPONENT, heap);
  if (opponent) VoskParty_Copy(opponent, other);
  setup->competitor = BTL_COMPETITOR_CAPTURE_DEMO;
  setup->rule = BTL_RULE_SINGLE;
}

// ---------------------------------------------------------------- trainers

static void OneTrainer(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, u32 rule, HeapID heap) {
  BtlSetup_LoadTrainerBase(setup, gd, rule, field, heap);
  BtlSetup_LoadTrainer(setup, gd, BTL_CLIENT_OPPONENT, BTL_CLIENT_OPPONENT, trainer, heap);
}

void BtlSetup_SetTrainer1v1Single(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, HeapID heap) {
  OneTrainer(setup, gd, field, trainer, BTL_RULE_SINGLE, heap);
}
void BtlSetup_SetTrainer1v1Double(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, HeapID heap) {
  OneTrainer(setup, gd, field, trainer, BTL_RULE_DOUBLE, heap);
}
void BtlSetup_SetTrainer3v3(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, HeapID heap) {
  OneTrainer(setup, gd, field, trainer, BTL_RULE_TRIPLE, heap);
}
void BtlSetup_SetTrainerRotation(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainer, HeapID heap) {
  OneTrainer(setup, gd, field, trainer, BTL_RULE_ROTATION, heap);
}

void BtlSetup_SetTrainer1v2(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 trainerA, u32 trainerB,
                            HeapID heap) {
  BtlSetup_LoadTrainerBase(setup, gd, BTL_RULE_DOUBLE, field, heap);
  BtlSetup_LoadTrainer(setup, gd, BTL_CLIENT_OPPONENT, BTL_CLIENT_OPPONENT, trainerA, heap);
  BtlSetup_LoadTrainer(setup, gd, BTL_CLIENT_OPPONENT2, BTL_CLIENT_OPPONENT2, trainerB, heap);
  // Set last, because BtlSetup_LoadTrainerBase resets the setup and leaves this field 0.
  setup->multiMode = BTL_MULTI_VS_TWO;
}

void BtlSetup_SetTrainer2v2(BtlSetup *setup, GameData *gd, const BtlFieldStatus *field, u32 partner, u32 trainerA,
                            u32 trainerB, HeapID heap) {
  BtlSetup_LoadTrainerBase(setup, gd, BTL_RULE_DOUBLE, field, heap);
  // The partner is loaded before the opponents so that an opponent's class music replaces the
  // partner's.
  BtlSetup_LoadTrainer(setup, gd, BTL_CLIENT_PARTNER, BTL_CLIENT_PARTNER, partner, heap);
  BtlSetup_LoadTrainer(setup, gd, BTL_CLIENT_OPPONENT, BTL_CLIENT_OPPONENT, trainerA, heap);
  BtlSetup_LoadTrainer(setup, gd, BTL_CLIENT_OPPONENT2, BTL_CLIENT_OPPONENT2, trainerB, heap);
  setup->multiMode = BTL_MULTI_PARTNER;
}

// ---------------------------------------------------------------- links

static void OneLink(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, u32 rule, HeapID heap) {
  // One-on-one links take their own id from the handle's net id, while the multi links receive it
  // from their caller.
  BtlSetup_SetNetImpl(setup, gd, rule, BTL_MULTI_NONE, handle, linkMode, (u32)QJL_NetGetHandleNetId(handle), heap);
}

void BtlSetup_SetNet1v1Single(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, HeapID heap) {
  OneLink(setup, gd, handle, linkMode, BTL_RULE_SINGLE, heap);
}
void BtlSetup_SetNet1v1Double(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, HeapID heap) {
  OneLink(setup, gd, handle, linkMode, BTL_RULE_DOUBLE, heap);
}
void BtlSetup_SetNetTriple(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, HeapID heap) {
  OneLink(setup, gd, handle, linkMode, BTL_RULE_TRIPLE, heap);
}
void BtlSetup_SetNetRotation(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, HeapID heap) {
  OneLink(setup, gd, handle, linkMode, BTL_RULE_ROTATION, heap);
}

void BtlSetup_SetNetMultiVsNet(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, u32 ownId, HeapID heap) {
  BtlSetup_SetNetImpl(setup, gd, BTL_RULE_DOUBLE, BTL_MULTI_LINKED_FOUR, handle, linkMode, ownId, heap);
}

void BtlSetup_SetNetMultiVsAI(BtlSetup *setup, GameData *gd, NetHandle *handle, u32 linkMode, u32 ownId, u32 trainerA,
                              u32 trainerB, HeapID heap) {
  BtlSetup_SetNetImpl(setup, gd, BTL_RULE_DOUBLE, BTL_MULTI_LINKED_VS_AI, handle, linkMode, ownId, heap);
  // BtlSetup_SetNetImpl has marked this as a link battle, so the competitor is changed afterwards.
  // The two trainers then load into parties that call already created, and the link handle, mode
  // and client mask stay in place.
  setup->competitor = BTL_COMPETITOR_TRAINER;
  BtlSetup_LoadTrainer(setup, gd, BTL_CLIENT_OPPONENT, BTL_CLIENT_OPPONENT, trainerA, heap);
  BtlSetup_LoadTrainer(setup, gd, BTL_CLIENT_OPPONENT2, BTL_CLIENT_OPPONENT2, trainerB, heap);
}

// ---------------------------------------------------------------- regulation, playback

void BtlSetup_ApplyRegulation(BtlSetup *setup, const Regulation *regulation, HeapID heap) {
  // Both limits are multiplied by 60 and kept in 16 bits: 20 becomes 1200, and 1092 is the largest
  // value that fits, giving 65520.
  setup->timeLimitB = (u16)(Regulation_GetParam(regulation, PARAM_TIME_B) * 60);
  setup->timeLimitA = (u16)(Regulation_GetParam(regulation, PARAM_TIME_A) * 60);
  u8 shooter[REGULATION_SHOOTER_BYTES + 1];
  Regulation_GetShooterSettings(regulation, shooter);
  std::memcpy(setup->shooter, shooter, sizeof setup->shooter);
  const s32 kind = Regulation_GetParam(regulation, PARAM_FLAGS);
  // The value works as a pair of switches: 1 sets only B, 2 only A, 3 both, and other values
  // neither.
  if (kind == 2 || kind == 3) BtlSetup_SetFlag(setup, BTL_FLAG_REGULATION_A);
  if (kind == 1 || kind == 3) BtlSetup_SetFlag(setup, BTL_FLAG_REGULATION_B);
  // Only parties that exist now are changed, so the regulation must be applied after they are
  // loaded; one copied in later keeps its own nicknames and levels.
  for (VoskParty *party : setup->parties) {
    if (!party) continue;
    VoskRegulation_ApplyNicknamesToParty(regulation, party);
    VoskRegulation_ApplyLevelToParty(regulation, party);
  }
}

// An existing buffer is kept, so repeated calls allocate nothing. BtlSetup_FreeContents releases
// it.
void BtlSetup_AllocRecBuffer(BtlSetup *setup, HeapID heap) {
  if (!setup->recBuffer)
    setup->recBuffer = (u8 *)QJL_HeapAllocate(heap, BTL_REC_BUFFER_SIZE, TRUE, btl_setup_sFileName, __LINE__);
}

// Gives each client, the first included, a party, player record and trainer of its own, empty of
// game data. It clears the setup directly instead of calling BtlSetup_Reset, so the field hour
// stays 0, not 10.
void BtlSetup_InitForRecord(BtlSetup *setup, GameData *gd, HeapID heap) {
  std::memset(setup, 0, sizeof *setup);
  for (u32 c = 0; c < BTL_CLIENTS; c++) {
    setup->parties[c] = VoskParty_Create(heap);
    setup->players[c] = PlayerInfo_Create(heap);
    setup->trainers[c] = TrainerBattleSetup_Create(heap);
  }
  setup->gameData = gd;
  Config *options = Config_Create(heap);
  // Playback works on its own copy of the options, so changing them leaves the save alone. In
  // other setups this field points straight into the save.
  std::memcpy(options, getTrainerDataBlkAddress(GameData_GetSaveControl(gd)), OPTIONS_BYTES);
  setup->options = options;
  setup->creatureIndex = GameData_GetVoskzuv(gd);
  setup->playback = 1;
  BtlSetup_AllocRecBuffer(setup, heap);
}

// The options and the first player record are released first, because BtlSetup_FreeContents skips
// both and then wipes their pointers. The setup itself is not freed here.
void BtlSetup_FreeForRecord(BtlSetup *setup) {
  FreeIf(setup->options);
  setup->options = nullptr;
  // Playback owns every client's player record, the first one too.
  FreeIf(setup->players[BTL_CLIENT_PLAYER]);
  setup->players[BTL_CLIENT_PLAYER] = nullptr;
  BtlSetup_FreeContents(setup);
}

// Call this after the trainer is loaded, since the music depends on the opponent's class. Other
// kinds of battle are left alone, and so is a setup already converted, because its competitor is
// no longer BTL_COMPETITOR_TRAINER.
void BtlSetup_PostProcessQuirrow(BtlSetup *setup) {
  if (setup->competitor != BTL_COMPETITOR_TRAINER) return;
  setup->competitor = BTL_COMPETITOR_QUIRROW;
  const TrainerBattleSetup *t = setup->trainers[BTL_CLIENT_OPPONENT];
  // Without an opponent trainer the check is false and the general pair, 1131 and 1149, is used;
  // group 11 gets 1136 and 1152.
  const bool group11 = t && GetTrainerClassBGMGroupId(t->trainerClass) == 11;
  setup->battleBgm = group11 ? BGM_QUIRROW_BATTLE_11 : BGM_QUIRROW_BATTLE;
  setup->classBgm = group11 ? BGM_CLASS_GROUP_11 : BGM_TRAINER;
}

} // namespace QZ_NS
