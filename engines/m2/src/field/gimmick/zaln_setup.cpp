// The world tournament's simulated matches between the other entrants,
// and the parameters of the lobby's trainer list, win record and
// downloaded-tournament list.
#include <cstring>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/actor_save.h"
#include "m2/arc.h"
#include "m2/billboard_actor.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_actor.h"
#include "m2/game_data.h"
#include "m2/random.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/zaln_save.h"
#include "m2/zaln_system.h"

namespace QZ_NS {

// Simulates the early matches between a tournament's eight entrants and packs the results, with
// the entrants' names and textures, into the parameter block of the trainer list. ZalnSetup_Create
// has to run first, because it makes the string buffers and default texture values that
// ZalnSetup_Load then fills or keeps. Load seeds a random context from the tournament system,
// plays two rounds into its match table and copies that table out as display values. The win
// record and download parameters are simple blocks of values and borrowed pointers.
enum : u32 {
  OUTCOMES = 5,
  STANDINGS = 3,
  SCORE_CODES = 5,
  SETUP_NAME_CHARS = 40,
  SETUP_ENTRANT_CHARS = 16,
  SETUP_HEAP = 21,
  OBJ_TABLE_ARC = 47,
  OBJ_ROW_TEXTURE = 16,
  OBJ_ROW_ANIM_SET = 9,
  SETUP_TEXTURE_RESOURCE = 36,
  SETUP_TEXTURE_INDEX = 2,
  HIGH_RANK = 4,
};

// ROM-filled: the score of a match by outcome and type standing, the types'
// damage factors, and what the list shows for each score.
QZ_MACHDATA static u8 sScores[OUTCOMES][STANDINGS] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_setup_sScores", sScores, nullptr)
QZ_MACHDATA static u8 sTypeChart[ZALN_TYPES][ZALN_TYPES] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_setup_sTypeChart", sTypeChart, nullptr)
QZ_MACHDATA static u16 sScoreDisplay[SCORE_CODES] = {};
QZ_ASSET(QZ_GAME_CODE, "zaln_setup_sScoreDisplay", sScoreDisplay, "u16")

// ---------------------------------------------------------------- the simulation

u32 ZalnMatch_GetTypeEffectiveness(u32 a, u32 b) {
  // A type past the chart meets everything at normal strength, as none does.
  if (a >= ZALN_TYPES || b >= ZALN_TYPES) return 2;
  // Codes 2, 4 and 8 become 1, 2 and 3 and any other code becomes 0, so callers can compare two
  // results directly: the larger one is the better matchup.
  switch (sTypeChart[a][b]) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
  }
}

// Rank decides first, then the type matchup, and the score is looked up from how the winner
// compares with the loser. Random numbers are drawn only when the ranks are equal, so the numbers
// later matches see depend on the entrants of earlier ones.
void ZalnMatch_Play(ZalnMatchResult *result, MATHRandContext32 *rng, const ZalnEntrant *first,
                    const ZalnEntrant *second) {
  const u32 rF = first->rank, rS = second->rank;
  const u32 eF = ZalnMatch_GetTypeEffectiveness(first->type, second->type);
  const u32 eS = ZalnMatch_GetTypeEffectiveness(second->type, first->type);
  BOOL firstWins;
  if (rF != rS) firstWins = rF > rS;
  else if (eF == eS) firstWins = MATH_Rand32(rng, 2) == 0;
  else {
    firstWins = eF > eS;
    // The better matchup loses on draws 7, 8 and 9 out of 0 to 9, three times in ten.
    if (MATH_Rand32(rng, 10) >= 7) firstWins = !firstWins;
  }
  // The player's win is forced after the draws above, so it doesn't change how many numbers this
  // match takes from rng.
  if (first->kind == ZALN_KIND_PLAYER) firstWins = TRUE;
  else if (second->kind == ZALN_KIND_PLAYER) firstWins = FALSE;
  const u32 w = firstWins ? rF : rS, l = firstWins ? rS : rF;
  u32 outcome;
  // Two entrants of rank 4 or more use row 0 whatever their gap, so this test comes first.
  // Otherwise a winner of rank 3 gives row 1 against rank 1, row 2 against rank 2 and row 3
  // against rank 3. Row 4, a winner of lower rank, comes only from the player's forced win.
  if (rF >= HIGH_RANK && rS >= HIGH_RANK) outcome = 0;
  else if (w >= l + 2) outcome = 1;
  else if (w == l + 1) outcome = 2;
  else if (w == l) outcome = 3;
  else outcome = 4;
  const u32 ew = firstWins ? eF : eS, el = firstWins ? eS : eF;
  // Column 0 is a winner with the better matchup, 1 an even match and 2 a winner with the worse
  // one.
  const u32 standing = ew > el ? 0 : ew < el ? 2 : 1;
  result->firstWon = firstWins ? 1 : 0;
  result->score = sScores[outcome][standing];
}

void ZalnSystem_PlayFirstRounds(ZalnSystem *s, MATHRandContext32 *rng) {
  for (u32 m = 0; m < 4; m++) ZalnMatch_Play(&s->matches[m], rng, &s->entrants[2 * m], &s->entrants[2 * m + 1]);
  // The second round reads firstWon from the first four matches, so it can't be merged into the
  // loop above. For k = 1, matches 2 and 3 supply entrant 4 or 5 and entrant 6 or 7, and their
  // meeting is stored as match 5.
  for (u32 k = 0; k < 2; k++) {
    const u32 a = s->matches[2 * k].firstWon ? 4 * k : 4 * k + 1;
    const u32 b = s->matches[2 * k + 1].firstWon ? 4 * k + 2 : 4 * k + 3;
    ZalnMatch_Play(&s->matches[4 + k], rng, &s->entrants[a], &s->entrants[b]);
  }
}

// ---------------------------------------------------------------- the trainer list

void *ZalnSetup_Create(HeapID heap, GameSystem *gameSystem) {
  ZalnSetup *setup = (ZalnSetup *)QJL_HeapAlloc(heap, sizeof(ZalnSetup), TRUE);
  setup->gameSystem = gameSystem;
  for (ZalnSetupEntrant &e : setup->entrants) {
    e.name = QJL_StrBufCreate(SETUP_ENTRANT_CHARS, heap);
    // These values stay in place when ZalnSetup_LoadActorConfig finds no row for the entrant.
    e.textureResource = SETUP_TEXTURE_RESOURCE;
    e.textureIndex = SETUP_TEXTURE_INDEX;
    e.rank = 1;
  }
  setup->tournamentName = QJL_StrBufCreate(SETUP_NAME_CHARS, heap);
  setup->styleName = QJL_StrBufCreate(SETUP_NAME_CHARS, heap);
  return setup;
}

void ZalnSetup_Free(void *param) {
  ZalnSetup *setup = (ZalnSetup *)param;
  if (!setup) return;
  for (ZalnSetupEntrant &e : setup->entrants) QJL_StrBufFree(e.name);
  QJL_StrBufFree(setup->tournamentName);
  QJL_StrBufFree(setup->styleName);
  QJL_HeapFree(setup);
}

u32 ZalnSetup_GetTextureIndex(u32 animSet) {
  // The sets are the ROM's: a set or table that isn't there reads 0.
  if (animSet >= FLDBB_ANIM_SETS) return 0;
  const FldBillboardAnimSet &set = FIELD_BILLBOARD_ANIM_SETS[animSet];
  // The index comes from the first entry of the second animation, so a set with fewer than two is
  // refused. The mask keeps the low 14 bits: a code of 0x4005 gives 5.
  if (!set.anims || set.count < 2 || !set.anims[1]) return 0;
  return set.anims[1][0].code & 0x3FFF;
}

void ZalnSetup_LoadActorConfig(QJL_ArcTool *arc, u32 objCode, u8 *textureIndex, u16 *textureResource) {
  u8 row[NPC_MDL_INFO_SIZE];
  // Four bytes precede the first row, so row 2 starts at 4 + 2 * NPC_MDL_INFO_SIZE.
  const u32 at = 4 + NPC_MDL_INFO_SIZE * GetIndexOfObjID(objCode);
  // A code whose row lies past the table keeps the list's defaults.
  if (at + NPC_MDL_INFO_SIZE > QJL_ArcToolGetDataLength(arc, 0)) return;
  QJL_ArcToolReadRange(arc, 0, at, NPC_MDL_INFO_SIZE, row);
  *textureResource = (u16)(row[OBJ_ROW_TEXTURE] | row[OBJ_ROW_TEXTURE + 1] << 8);
  *textureIndex = (u8)ZalnSetup_GetTextureIndex(row[OBJ_ROW_ANIM_SET]);
}

void ZalnSetup_SetEntrant(HeapID heap, GameData *, ZalnSetupEntrant *out, const ZalnEntrant *e) {
  out->isPlayer = e->kind == ZALN_KIND_PLAYER;
  out->rank = e->rank;
  out->type = e->type;
  out->sex = e->sex;
  // The name is copied into the buffer made by ZalnSetup_Create, which the setup keeps owning.
  QJL_StrBufCopy(out->name, e->name);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle((ARCID)OBJ_TABLE_ARC, heap);
  ZalnSetup_LoadActorConfig(arc, e->objCode, &out->textureIndex, &out->textureResource);
  QJL_ArcToolFree(arc);
}

void ZalnSetup_SetMatches(ZalnSystem *s, ZalnSetup *setup) {
  for (u32 i = 0; i < ZALN_MATCHES; i++) {
    const ZalnMatchResult &r = s->matches[i];
    setup->matches[i].firstWon = r.firstWon;
    // A score past the display table falls back to entry 0, and only the low byte of the entry is
    // passed on.
    setup->matches[i].scoreValue = (u8)sScoreDisplay[r.score < SCORE_CODES ? r.score : 0];
  }
}

void ZalnSetup_Load(GameSystem *gameSystem, ZalnSystem *s, void *param) {
  ZalnSetup *setup = (ZalnSetup *)param;
  if (!setup || !s) return;
  GameData *gd = GSYS_GetGameData(gameSystem);
  for (u32 i = 0; i < ZALN_ENTRANTS; i++)
    ZalnSetup_SetEntrant((HeapID)SETUP_HEAP, gd, &setup->entrants[i], &s->entrants[i]);
  MATHRandContext32 rng;
  MATH_InitRand32(&rng, ZalnSystem_GetSeed(s));
  // The matches must be played before ZalnSetup_SetMatches copies them, and after the seeding,
  // which fixes the draws they use.
  ZalnSystem_PlayFirstRounds(s, &rng);
  ZalnSetup_SetMatches(s, setup);
  setup->stage = s->round == 2 ? 1 : s->round == 3 ? 2 : 0;
  ZalnSystem_LoadTournamentName(s, s->tournament, setup->tournamentName);
  ZalnStyle_LoadName(s->style, setup->styleName);
}

// ---------------------------------------------------------------- the win record and the downloads

void *ZalnSetup_CreateWinRecordParam(HeapID heap, GameSystem *gameSystem, u16 *resultVar) {
  ZalnWinRecordParam *p = (ZalnWinRecordParam *)QJL_HeapAlloc(heap, sizeof(ZalnWinRecordParam), TRUE);
  GameData *gd = GSYS_GetGameData(gameSystem);
  p->save = QuirrowSave_GetZalnSave(GameData_GetSaveControl(gd));
  p->playerInfo = GetGameDataPlayerInfo(gd);
  // The open flags are taken once here, so a tournament that opens later doesn't show in this
  // block.
  for (u32 r = 0; r < ZALN_RECORDS; r++) p->open[r] = (u8)ZalnTournament_IsOpen(gd, ZalnTournament_FromRecord(r));
  p->resultVar = resultVar;
  return p;
}

// Only the block itself is released; the save, player info and result pointers in it belong to
// others.
void ZalnSetup_FreeWinRecordParam(void *param) {
  if (param) QJL_HeapFree(param);
}

void *ZalnSetup_CreateDownloadParam(HeapID heap, GameSystem *gameSystem, u32 mode, u16 *result1, u16 *result2) {
  ZalnDownloadParam *p = (ZalnDownloadParam *)QJL_HeapAlloc(heap, sizeof(ZalnDownloadParam), TRUE);
  p->gameSystem = gameSystem;
  p->mode = mode;
  p->result1 = result1;
  p->result2 = result2;
  return p;
}

void ZalnSetup_FreeDownloadParam(void *param) {
  if (param) QJL_HeapFree(param);
}

}  // namespace QZ_NS
