// The battle record tool: a finished battle's setup written into the current
// battle recording (or the film studio's movie record) in its compact stored
// form, and read back into a setup prepared for a replay.
#include "m2/battle_rec_tool.h"

#include <cstdio>
#include <cstring>

#include "m2/battle_rec.h"
#include "m2/btl_setup.h"
#include "m2/player_info.h"
#include "m2/random.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/zuridovu_save.h"

namespace QZ_NS {

namespace {

// Byte offsets into two stored records, written and read with the little-endian helpers below. The
// regions of the battle recording's body follow each other closely: four parties of 4 + 6 * 112 =
// 676 bytes fill 3128 to 5831, and four clients of 68 bytes fill 5832 to 6103, where the marker
// stands. The movie record starts with the same 52 bytes of parameters but keeps a single party
// and a single client, so its party at 440 ends at 1116. Moving one offset or resizing one form
// shifts whatever follows it.
enum : u32 {
  CLIENTS = 4,
  // The battle recording's body.
  PARAMS_AT = 0,
  INPUT_LENGTH_AT = 52,
  INPUT_AT = 56,
  PARTIES_AT = 3128,
  CLIENTS_AT = 5832,
  BODY_MARKER_AT = 6104,
  BODY_CRC_AT = 6108,
  // The movie record.
  MOVIE_ID_AT = 52,
  MOVIE_ENDING_AT = 56,
  MOVIE_SCENES_AT = 60,
  MOVIE_SCENES = 20,
  MOVIE_INPUT_LENGTH_AT = 80,
  MOVIE_INPUT_AT = 84,
  MOVIE_PARTY_AT = 440,
  MOVIE_CLIENT_AT = 1116,
  MOVIE_LOOK_AT = 1184,
  MOVIE_AUDIENCE_AT = 1186,
  MOVIE_CAST_AT = 1187,
  MOVIE_SCORE_AT = 1196,
  // The compact forms.
  PARAMS_SIZE = 52,
  TRAINER_NAME_AT = 16,
  TRAINER_NAME_CHARS = 16,
  CLIENT_PAYLOAD_AT = 4,
  CLIENT_ABSENT = 0,
  CLIENT_PLAYER = 1,
  CLIENT_TRAINER = 2,
  // The setup's film-studio mode, bits 3-4 of its option bits.
  STUDIO_MODE_SHIFT = 3,
  STUDIO_MODE_MASK = 3,
  STUDIO_MODE_ACT = 1,
  STUDIO_MODE_WATCH = 2,
  // The creature record's state flags.
  VSK_PARTY_PLAIN = 1,
  VSK_DATA_PLAIN = 2,
  VSK_BAD_EGG = 4,
  VSK_PARAM_PARTY_BYTE = 159,
};

u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
// The last byte is widened to u32 before its shift, since a promoted int shifted by 24 could run
// into the sign bit.
u32 Get32(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }
// Keeps just the low 16 bits of v. Put32 counts on this when it passes the whole value first and
// the upper half second, so 0x12345678 is stored as 78 56 34 12.
void Put16(u8 *p, u32 v) {
  p[0] = (u8)v;
  p[1] = (u8)(v >> 8);
}
void Put32(u8 *p, u32 v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

u32 BattleRecTool_Min(u32 a, u32 b) { return a < b ? a : b; }

// The creature's pid goes into the lookup of block n, so box.pid has to be set before the first
// call. BattleRecTool_LoadVsk therefore writes the pid ahead of everything else.
u8 *Block(PartyVsk *c, u32 n) { return (u8 *)QVL_VskGetParamBlockCore(&c->box, c->box.pid, n); }

// Two bits taken out of the option word: miscBits 0x08 gives 1 (act) and 0x10 gives 2 (watch).
u32 StudioMode(const BtlSetup *setup) { return (setup->miscBits >> STUDIO_MODE_SHIFT) & STUDIO_MODE_MASK; }

// ---------------------------------------------------------------- creatures

void StoreVsk(PartyVsk *c, u8 *out) {
  // The form has bytes that no field fills, namely 10, 11, 49, 90 and 91. Clearing first makes
  // them zero instead of leftovers of an earlier recording.
  std::memset(out, 0, BATTLE_REC_TOOL_VSK_SIZE);
  const BOOL token = VoskParty_DecryptVsk(c);
  const u8 *a = Block(c, 0), *b = Block(c, 1), *cc = Block(c, 2), *d = Block(c, 3);
  const u8 *party = c->party;
  Put32(out, c->box.pid);
  const u32 special = (Get16(b + 26) >> 1) & 1;
  // Three fields share this halfword: the bad-egg flag stays at bit 2, b[25] takes bits 3 to 10
  // and the special bit goes to 11. With b[25] = 0x12 and the special bit set the word is 0x0090 |
  // 0x0800 = 0x0890.
  Put16(out + 4, (c->box.flags & VSK_BAD_EGG) | (u32)b[25] << 3 | special << 11);
  std::memcpy(out + 6, a, 2);       // species
  std::memcpy(out + 8, a + 2, 2);   // held item
  std::memcpy(out + 12, a + 4, 8);  // trainer id, experience
  out[20] = a[12];
  out[21] = a[13];
  std::memcpy(out + 22, a + 16, 6);  // effort
  std::memcpy(out + 28, b, 20);      // moves, PP, PP raises, the individual-values word
  out[48] = b[24];
  std::memcpy(out + 50, cc, 22);
  std::memcpy(out + 72, d, 16);
  out[88] = d[27];
  out[89] = a[15];
  std::memcpy(out + 92, party, 5);  // status, level
  out[97] = d[31];
  std::memcpy(out + 98, party + 6, 14);  // hit points and stats
  VoskParty_EncryptVsk(c, token);
}

} // namespace

// Rebuilds a full creature from the 112-byte form. The target is cleared first, so whatever the
// form leaves out, such as a[14], b[20] to b[23] or party[5], comes back as zero.
void BattleRecTool_LoadVsk(const void *recorded, PartyVsk *out) {
  const u8 *in = (const u8 *)recorded;
  std::memset(out, 0, PARTYVSK_SIZE);
  out->box.pid = Get32(in);
  const u32 flags = Get16(in + 4);
  // Written plain, then scrambled the way the record keeps it.
  out->box.flags = (u16)(VSK_PARTY_PLAIN | VSK_DATA_PLAIN | (flags & VSK_BAD_EGG));
  u8 *a = Block(out, 0), *b = Block(out, 1), *c = Block(out, 2), *d = Block(out, 3);
  std::memcpy(a, in + 6, 2);
  std::memcpy(a + 2, in + 8, 2);
  std::memcpy(a + 4, in + 12, 8);
  a[12] = in[20];
  a[13] = in[21];
  std::memcpy(a + 16, in + 22, 6);
  a[15] = in[89];
  std::memcpy(b, in + 28, 20);
  b[24] = in[48];
  // The shift drops the three low flag bits and the cast drops the special bit above: 0x0890 >> 3
  // is 0x112, and its low byte 0x12 is the value that was stored.
  b[25] = (u8)(flags >> 3);
  if (flags & (1u << 11)) b[26] |= 2;
  std::memcpy(c, in + 50, 22);
  std::memcpy(d, in + 72, 16);
  d[27] = in[88];
  d[31] = in[97];
  std::memcpy(out->party, in + 92, 5);
  std::memcpy(out->party + 6, in + 98, 14);
  // Has to come after the last write through a, b, c, d and party, because all of those writes are
  // made in plain form.
  VoskParty_EncryptVsk(out, TRUE);
}

namespace {

// ---------------------------------------------------------------- parties

void StoreParty(VoskParty *party, u8 *out) {
  std::memset(out, 0, BATTLE_REC_TOOL_PARTY_SIZE);
  const u32 count = BattleRecTool_Min(VoskParty_GetVskCount(party), PARTY_SLOTS);
  if (count == 0) return;
  Put16(out, (u32)VoskParty_GetCapacity(party));
  Put16(out + 2, count);
  for (u32 k = 0; k < count; k++) StoreVsk(VoskParty_GetVsk(party, k), out + 4 + BATTLE_REC_TOOL_VSK_SIZE * k);
}

// A stored capacity or count past the six slots is held to them.
void LoadParty(VoskParty *party, const u8 *in, u32 capacity, HeapID heap) {
  // One scratch creature serves every slot. It is overwritten on each pass and freed at the end,
  // so the loop depends on VoskParty_AddVsk not holding on to this buffer.
  auto *creature = (PartyVsk *)QJL_HeapAlloc((HeapID)(heap | 0x8000), PARTYVSK_SIZE, TRUE);
  // The capacity comes from the caller and not from the region itself: the battle recording passes
  // its stored value, the movie record passes a plain six.
  VoskParty_InitCore(party, (s32)BattleRecTool_Min(capacity, PARTY_SLOTS));
  const u32 count = BattleRecTool_Min(Get16(in + 2), PARTY_SLOTS);
  const u32 zero = 0;
  for (u32 k = 0; k < count; k++) {
    BattleRecTool_LoadVsk(in + 4 + BATTLE_REC_TOOL_VSK_SIZE * k, creature);
    VoskParty_SetParam(creature, VSK_PARAM_PARTY_BYTE, &zero);
    VoskParty_AddVsk(party, creature);
  }
  QJL_HeapFree(creature);
}

void BattleRecTool_StoreParties(const BtlSetup *setup, u8 *body) {
  // All four regions are cleared before storing, so a client without a party reads back as count 0
  // and not as the party of an earlier battle.
  std::memset(body + PARTIES_AT, 0, (u32)BATTLE_REC_TOOL_PARTY_SIZE * CLIENTS);
  for (u32 i = 0; i < CLIENTS; i++)
    if (setup->parties[i]) StoreParty(setup->parties[i], body + PARTIES_AT + BATTLE_REC_TOOL_PARTY_SIZE * i);
}

// Fills only party objects the setup already has. A recorded party whose slot is null in the setup
// is passed over, so the caller must create the parties before loading.
void BattleRecTool_LoadParties(BtlSetup *setup, const u8 *body, HeapID heap) {
  for (u32 i = 0; i < CLIENTS; i++) {
    const u8 *in = body + PARTIES_AT + BATTLE_REC_TOOL_PARTY_SIZE * i;
    if (setup->parties[i]) LoadParty(setup->parties[i], in, Get16(in), heap);
  }
}

// ---------------------------------------------------------------- clients

void StoreTrainer(const TrainerBattleSetup *t, u8 *out) {
  Put32(out, t->aiFlags);
  Put16(out + 4, t->trainerId);
  Put16(out + 6, t->trainerClass);
  for (u32 k = 0; k < 4; k++) Put16(out + 8 + 2 * k, t->items[k]);
  if (t->name) {
    u16 name[TRAINER_NAME_CHARS];
    QJL_StrBufStoreString(t->name, name, TRAINER_NAME_CHARS);
    const u16 end = QJL_StrBufGetTerminator();
    for (u32 k = 0; k < TRAINER_NAME_CHARS; k++) {
      Put16(out + TRAINER_NAME_AT + 2 * k, name[k]);
      // Stops once the terminator has been written, because the units of the local array behind it
      // are not set here.
      if (name[k] == end) break;
    }
  }
  std::memcpy(out + 48, t->sentences, sizeof t->sentences);
}

// Reads the same layout back. The name goes into the string buffer the setup already owns; without
// one it is dropped.
void LoadTrainer(TrainerBattleSetup *t, const u8 *in) {
  t->aiFlags = Get32(in);
  t->trainerId = Get16(in + 4);
  t->trainerClass = Get16(in + 6);
  for (u32 k = 0; k < 4; k++) t->items[k] = Get16(in + 8 + 2 * k);
  if (t->name) {
    // A stored name without its terminator is ended at its 16 units.
    u16 name[TRAINER_NAME_CHARS + 1];
    for (u32 k = 0; k < TRAINER_NAME_CHARS; k++) name[k] = Get16(in + TRAINER_NAME_AT + 2 * k);
    name[TRAINER_NAME_CHARS] = QJL_StrBufGetTerminator();
    QJL_StrBufLoadString(t->name, name);
  }
  std::memcpy(t->sentences, in + 48, sizeof t->sentences);
}

// Each client region starts with a kind and the chatter value, and the payload follows at 4. A
// trainer takes precedence: if a client has both a trainer and player info, just the trainer is
// stored.
void BattleRecTool_StoreClients(const BtlSetup *setup, u8 *body) {
  for (u32 i = 0; i < CLIENTS; i++) {
    u8 *c = body + CLIENTS_AT + BATTLE_REC_TOOL_CLIENT_SIZE * i;
    if (setup->trainers[i]) {
      StoreTrainer(setup->trainers[i], c + CLIENT_PAYLOAD_AT);
      Put16(c, CLIENT_TRAINER);
    } else if (setup->playerInfos[i]) {
      std::memcpy(c + CLIENT_PAYLOAD_AT, setup->playerInfos[i], sizeof(PlayerInfo));
      Put16(c, CLIENT_PLAYER);
    } else {
      Put16(c, CLIENT_ABSENT);
    }
    Put16(c + 2, setup->chatterEffect[i]);
  }
}

// A payload is taken when its kind matches an object the setup already holds; otherwise that
// object stays untouched. The chatter value is restored in either case, even for an absent client.
void BattleRecTool_LoadClients(BtlSetup *setup, const u8 *body) {
  for (u32 i = 0; i < CLIENTS; i++) {
    const u8 *c = body + CLIENTS_AT + BATTLE_REC_TOOL_CLIENT_SIZE * i;
    const u32 kind = Get16(c);
    if (kind == CLIENT_PLAYER && setup->playerInfos[i])
      std::memcpy(setup->playerInfos[i], c + CLIENT_PAYLOAD_AT, sizeof(PlayerInfo));
    else if (kind == CLIENT_TRAINER && setup->trainers[i])
      LoadTrainer(setup->trainers[i], c + CLIENT_PAYLOAD_AT);
    setup->chatterEffect[i] = (u8)Get16(c + 2);
  }
}

// ---------------------------------------------------------------- recorded input

BOOL StoreInput(const BtlSetup *setup, u8 *lengthAt, u8 *dataAt, u32 limit) {
  if (!setup->recBuffer || setup->recLength >= limit) return FALSE;
  Put32(lengthAt, setup->recLength);
  std::memcpy(dataAt, setup->recBuffer, setup->recLength);
  return TRUE;
}

// A stored length the target can't have held is never copied.
BOOL InputFits(const BtlSetup *setup, const u8 *lengthAt, u32 limit) {
  const u32 length = Get32(lengthAt);
  // Two bounds apply: the length must be below the record's own limit and must also fit the
  // setup's buffer of BTL_REC_BUFFER bytes.
  if (setup->recBuffer && length < limit && length <= BTL_REC_BUFFER) return TRUE;
  std::fprintf(stderr, "qzport: the recording's input claims %u bytes (at most %u); it is not played\n", length,
               limit - 1);
  return FALSE;
}

// Copies as many bytes as the record claims and checks nothing itself. InputFits must have
// accepted the same length field first, as BattleRecTool_LoadSetup arranges.
void LoadInput(BtlSetup *setup, const u8 *lengthAt, const u8 *dataAt) {
  setup->recLength = Get32(lengthAt);
  std::memcpy(setup->recBuffer, dataAt, setup->recLength);
}

void BattleRecTool_StoreRecData(const BtlSetup *setup, u8 *body) {
  StoreInput(setup, body + INPUT_LENGTH_AT, body + INPUT_AT, BATTLE_REC_TOOL_INPUT_MAX);
}
void BattleRecTool_LoadRecData(BtlSetup *setup, const u8 *body) {
  LoadInput(setup, body + INPUT_LENGTH_AT, body + INPUT_AT);
}

// ---------------------------------------------------------------- setup parameters

void BattleRecTool_StoreSetupParams(const BtlSetup *setup, u8 *out) {
  std::memcpy(out, setup->randomState, sizeof setup->randomState);
  std::memcpy(out + 24, &setup->fieldStatus, sizeof setup->fieldStatus);
  if (setup->options) std::memcpy(out + 40, setup->options, 4);
  Put16(out + 44, setup->battleBgm);
  Put16(out + 46, setup->winBgm);
  Put16(out + 48, setup->syncValue);
  // Five fields in 16 bits: battle type in 0 to 4, net id in 5 to 7, style in 8 to 11, multi mode
  // in 12 to 14, shooter flag in 15. Type 2, net id 1, style 3, multi mode 0 with the shooter on
  // gives 0x0002 + 0x0020 + 0x0300 + 0x8000 = 0x8322. A value wider than its field is cut to it.
  Put16(out + 50, (setup->battleType & 0x1F) | (setup->netId & 7u) << 5 | (setup->battleStyle & 0xF) << 8 |
                      (setup->multiMode & 7u) << 12 | (setup->shooterEnabled ? 1u : 0u) << 15);
}

// The options stay those the replay's setup was given.
void BattleRecTool_LoadSetupParams(BtlSetup *setup, const u8 *in) {
  std::memcpy(setup->randomState, in, sizeof setup->randomState);
  std::memcpy(&setup->fieldStatus, in + 24, sizeof setup->fieldStatus);
  setup->battleBgm = Get16(in + 44);
  setup->winBgm = Get16(in + 46);
  setup->syncValue = Get16(in + 48);
  const u32 packed = Get16(in + 50);
  setup->battleType = packed & 0x1F;
  setup->netId = (u8)((packed >> 5) & 7);
  setup->battleStyle = (packed >> 8) & 0xF;
  setup->multiMode = (u8)((packed >> 12) & 7);
  setup->shooterEnabled = (u8)(packed >> 15);
}

// ---------------------------------------------------------------- the movie record

void BattleRecTool_StoreZuridovuPartyCore(VoskParty *party, u8 *out) {
  const u32 capacity = BattleRecTool_Min(PARTY_SLOTS, (u32)(VoskParty_GetCapacity(party) < 0 ? 0 : VoskParty_GetCapacity(party)));
  const u32 count = BattleRecTool_Min(VoskParty_GetVskCount(party), capacity);
  if (count == 0) return;
  Put16(out, capacity);
  Put16(out + 2, count);
  for (u32 k = 0; k < count; k++) StoreVsk(VoskParty_GetVsk(party, k), out + 4 + BATTLE_REC_TOOL_VSK_SIZE * k);
}

void BattleRecTool_StoreZuridovuParty(const BtlSetup *setup, u8 *movie) {
  std::memset(movie + MOVIE_PARTY_AT, 0, BATTLE_REC_TOOL_PARTY_SIZE);
  if (setup->parties[0]) BattleRecTool_StoreZuridovuPartyCore(setup->parties[0], movie + MOVIE_PARTY_AT);
}

void BattleRecTool_LoadZuridovuParty(BtlSetup *setup, const u8 *movie, HeapID heap) {
  if (setup->parties[0]) LoadParty(setup->parties[0], movie + MOVIE_PARTY_AT, PARTY_SLOTS, heap);
}

// The movie keeps one client. Its payload is player info although the kind written is
// CLIENT_TRAINER; the matching load goes by position and does not read the kind.
void BattleRecTool_StoreZuridovuClients(const BtlSetup *setup, u8 *movie) {
  u8 *c = movie + MOVIE_CLIENT_AT;
  const PlayerInfo *player = setup->playerInfos[0];
  if (player) std::memcpy(c + CLIENT_PAYLOAD_AT, player, sizeof *player);
  // The look is the trainer's class if client 0 has a trainer. Otherwise it is 1 or 0 from the
  // player's sex, and 0 when there is no player info either.
  const u32 look = setup->trainers[0] ? setup->trainers[0]->trainerClass : (player && player->sex ? 1u : 0u);
  Put16(movie + MOVIE_LOOK_AT, look);
  Put16(c, CLIENT_TRAINER);
  Put16(c + 2, setup->chatterEffect[0]);
}

void BattleRecTool_LoadZuridovuClients(BtlSetup *setup, const u8 *movie) {
  const u8 *c = movie + MOVIE_CLIENT_AT;
  if (setup->playerInfos[0]) std::memcpy(setup->playerInfos[0], c + CLIENT_PAYLOAD_AT, sizeof(PlayerInfo));
  // A replayed film gives the trainer the fixed id 1 and takes the class from the stored look.
  if (TrainerBattleSetup *t = setup->trainers[0]) {
    t->trainerId = 1;
    t->trainerClass = Get16(movie + MOVIE_LOOK_AT);
  }
  setup->chatterEffect[0] = (u8)Get16(c + 2);
}

void BattleRecTool_StoreZuridovuRecData(const BtlSetup *setup, u8 *movie) {
  StoreInput(setup, movie + MOVIE_INPUT_LENGTH_AT, movie + MOVIE_INPUT_AT, BATTLE_REC_TOOL_MOVIE_INPUT_MAX);
}
void BattleRecTool_LoadZuridovuRecData(BtlSetup *setup, const u8 *movie) {
  LoadInput(setup, movie + MOVIE_INPUT_LENGTH_AT, movie + MOVIE_INPUT_AT);
}

// The setup keeps 12 scene choices; the record's other 8 stay zero.
void BattleRecTool_StoreZuridovuInfo(const BtlSetup *setup, u8 *movie) {
  Put32(movie + MOVIE_ID_AT, setup->studioDataId);
  Put32(movie + MOVIE_ENDING_AT, setup->studioResult);
  std::memset(movie + MOVIE_SCENES_AT, 0, MOVIE_SCENES);
  std::memcpy(movie + MOVIE_SCENES_AT, setup->studioChoices, sizeof setup->studioChoices);
}

void BattleRecTool_LoadZuridovuInfo(BtlSetup *setup, const u8 *movie) {
  setup->studioDataId = (u8)Get32(movie + MOVIE_ID_AT);
  setup->studioResult = Get32(movie + MOVIE_ENDING_AT);
  std::memcpy(setup->studioChoices, movie + MOVIE_SCENES_AT, sizeof setup->studioChoices);
}

void BattleRecTool_StoreZuridovuExtra(const BtlSetup *setup, u8 *movie) {
  movie[MOVIE_AUDIENCE_AT] = setup->studioRating;
  movie[MOVIE_CAST_AT] = setup->studioCastSource;
  Put32(movie + MOVIE_SCORE_AT, (u32)setup->studioScore);
}

void BattleRecTool_LoadZuridovuExtra(BtlSetup *setup, const u8 *movie) {
  setup->studioRating = movie[MOVIE_AUDIENCE_AT];
  setup->studioCastSource = movie[MOVIE_CAST_AT];
}

// A body carrying its marker must carry its checksum too; a body stored
// after this battle and not yet saved has neither.
BOOL BodyIntact(const u8 *body) {
  if (Get16(body + BODY_MARKER_AT) != BATTLE_REC_MARKER) return TRUE;
  if (getCRC16(body, BATTLE_REC_BODY_SIZE) == Get16(body + BODY_CRC_AT)) return TRUE;
  std::fprintf(stderr, "qzport: the battle recording's body fails its checksum; it is not played\n");
  return FALSE;
}

} // namespace

// Film-studio modes 1 and 2 store into the movie record, modes 0 and 3 into the battle recording.
// The parameters end at byte 52, exactly where the movie's id begins, so the storing steps do not
// overwrite each other. Without a recording body nothing is stored.
void BattleRecTool_StoreSetup(BtlSetup *setup) {
  const u32 mode = StudioMode(setup);
  if (mode == STUDIO_MODE_ACT || mode == STUDIO_MODE_WATCH) {
    u8 *movie = (u8 *)getZuridovuBlock();
    BattleRecTool_StoreZuridovuParty(setup, movie);
    BattleRecTool_StoreZuridovuClients(setup, movie);
    BattleRecTool_StoreZuridovuRecData(setup, movie);
    BattleRecTool_StoreSetupParams(setup, movie);
    BattleRecTool_StoreZuridovuInfo(setup, movie);
    BattleRecTool_StoreZuridovuExtra(setup, movie);
    return;
  }
  u8 *body = (u8 *)BattleRec_GetBody();
  if (!body) return;
  BattleRecTool_StoreParties(setup, body);
  BattleRecTool_StoreClients(setup, body);
  BattleRecTool_StoreRecData(setup, body);
  BattleRecTool_StoreSetupParams(setup, body + PARAMS_AT);
}

// Checks come before any loading: a refused record changes nothing in the setup but recLength,
// which becomes 0, and the caller gets FALSE. The setup must bring its own parties, trainers,
// player infos and input buffer, since the loaders fill objects and create none.
BOOL BattleRecTool_LoadSetup(BtlSetup *setup, u32 source, HeapID heap) {
  if (source == BATTLE_REC_TOOL_FROM_MOVIE) {
    const u8 *movie = (const u8 *)getZuridovuBlock();
    if (!InputFits(setup, movie + MOVIE_INPUT_LENGTH_AT, BATTLE_REC_TOOL_MOVIE_INPUT_MAX)) {
      setup->recLength = 0;
      return FALSE;
    }
    BattleRecTool_LoadZuridovuParty(setup, movie, heap);
    BattleRecTool_LoadZuridovuClients(setup, movie);
    BattleRecTool_LoadZuridovuRecData(setup, movie);
    BattleRecTool_LoadSetupParams(setup, movie);
    BattleRecTool_LoadZuridovuInfo(setup, movie);
    BattleRecTool_LoadZuridovuExtra(setup, movie);
    // A film loaded from the record is always watched, whatever mode the setup came with. Only
    // bits 3 and 4 change: 0x0F becomes 0x07 after the mask and 0x17 with the watch mode set.
    setup->miscBits = (u16)((setup->miscBits & ~(STUDIO_MODE_MASK << STUDIO_MODE_SHIFT)) |
                            STUDIO_MODE_WATCH << STUDIO_MODE_SHIFT);
    return TRUE;
  }
  const u8 *body = (const u8 *)BattleRec_GetBody();
  // The order matters: the body pointer is tested before it is read, and the checksum before the
  // length field inside the body is believed.
  if (!body || !BodyIntact(body) || !InputFits(setup, body + INPUT_LENGTH_AT, BATTLE_REC_TOOL_INPUT_MAX)) {
    setup->recLength = 0;
    return FALSE;
  }
  BattleRecTool_LoadParties(setup, body, heap);
  BattleRecTool_LoadClients(setup, body);
  BattleRecTool_LoadRecData(setup, body);
  BattleRecTool_LoadSetupParams(setup, body + PARAMS_AT);
  return TRUE;
}

} // namespace QZ_NS
