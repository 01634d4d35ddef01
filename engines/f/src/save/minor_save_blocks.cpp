// The special ribbon table, the migration park with its transfer history,
// the link contest records, the plaza question, and the records a creature
// obtained outside a wild battle updates.
#include "f/minor_save_blocks.h"

#include <cstring>

#include "os/os_system.h"

#include "f/game_records.h"
#include "f/rtc.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {
// Gives access to several small save blocks and updates the records for a newly obtained creature.
// The accessors fetch a block by its number, and the functions then work on it in place. The
// migration block holds creatures waiting to be taken over plus a history of transfers, with one
// clock offset and one MAC address for the latest transfer. Contest records go through a checksum
// step: it runs before the block is fetched and is renewed after a change.
constexpr u32 BLOCK_RIBBONS = 24, BLOCK_CONTEST_RECORDS = 33, BLOCK_PLAZA_QUESTION = 36;
} // namespace

// Hands the condition back so a caller can report a bad index and still leave early if the
// assertion returns.
static BOOL Bad(BOOL bad) {
  if (bad) ErrorHandling_AssertFail();
  return bad;
}

// The 64-bit times are kept as pairs of u32 words; copying bytes avoids reading them through a
// pointer with the wrong type or alignment.
static s64 Get64(const u32 *words) {
  s64 v;
  std::memcpy(&v, words, sizeof v);
  return v;
}
static void Put64(u32 *words, s64 v) { std::memcpy(words, &v, sizeof v); }

// ---------------------------------------------------------------- special ribbons

u32 Ribbons_SaveSize(void) { return SPECIAL_RIBBONS; }
void Ribbons_Init(void *table) { std::memset(table, 0, SPECIAL_RIBBONS); }
u8 *SaveData_GetRibbons(SaveData *save) { return (u8 *)SaveData_SaveTable(save, BLOCK_RIBBONS); }

// ---------------------------------------------------------------- migration park

u32 MigratedVoskel_SaveSize(void) { return sizeof(OmbriskTransfer); }

void ClearOmbriskTransferVoskelData(OmbriskTransfer *block) {
  std::memset(block->voskel, 0, sizeof block->voskel);
  // Zeroed memory alone is not taken as a blank creature; Voskel_Init runs on each slot after the
  // clearing. The transfer history is left as it is.
  for (Voskel &zuz : block->voskel) Voskel_Init(&zuz);
}

void OmbriskTransfer_Init(void *block) {
  OmbriskTransfer *t = (OmbriskTransfer *)block;
  std::memset(t, 0, sizeof *t);
  ClearOmbriskTransferVoskelData(t);
}

void BoxVrenToTransferData(OmbriskTransfer *block, const BoxVoskel *boxCreature, u32 slot) {
  if (!Bad(slot >= MIGRATED_SLOTS)) Voskel_FromBoxVoskel(boxCreature, &block->voskel[slot]);
}

// A slot out of range asserts and leaves the output unwritten.
void MigratedVoskel_ConvertToVoskel(const OmbriskTransfer *block, u32 slot, Voskel *out) {
  if (!Bad(slot >= MIGRATED_SLOTS)) Voskel_Copy(&block->voskel[slot], out);
}

u32 GetOmbriskTransferVrenCount(OmbriskTransfer *block) {
  u32 count = 0;
  // A slot counts as filled when its species is nonzero, so gaps between filled slots do not
  // matter.
  for (Voskel &zuz : block->voskel)
    if (Voskel_GetValue(&zuz, VOSKEL_VALUE_SPECIES, nullptr) != 0) count++;
  return count;
}

void OmbriskTransfer_SaveTransferHistory(OmbriskTransfer *block, u32 trainerId) {
  // MIGRATION_CARTRIDGES stands for "not found yet". The slot is the one with the same trainer id,
  // else the first with id 0, else the one with the oldest transfer; the loop conditions end the
  // search once a slot is set.
  u32 slot = MIGRATION_CARTRIDGES;
  for (u32 i = 0; i < MIGRATION_CARTRIDGES && slot == MIGRATION_CARTRIDGES; i++)
    if (block->trainerIds[i] == trainerId) slot = i;
  for (u32 i = 0; i < MIGRATION_CARTRIDGES && slot == MIGRATION_CARTRIDGES; i++)
    if (block->trainerIds[i] == 0) slot = i;
  if (slot == MIGRATION_CARTRIDGES) {
    slot = 0;
    // With times 500, 200 and 200 the strict comparison picks index 1, the lower of the two equal
    // ones.
    for (u32 i = 1; i < MIGRATION_CARTRIDGES; i++)
      if (Get64(block->lastTransfer[i]) < Get64(block->lastTransfer[slot])) slot = i;
  }
  block->trainerIds[slot] = trainerId;
  Put64(block->lastTransfer[slot], GetTimestamp());
  // Times are kept per trainer id, but the clock offset and MAC address are overwritten by each
  // transfer, so the matching checks below concern the latest one.
  Put64(block->rtcOffset, OS_GetOwnerRtcOffset());
  OS_GetMacAddress(block->macAddress);
}

s64 OmbriskTransfer_GetSecondsSinceLastTransfer(const OmbriskTransfer *block, u32 trainerId) {
  // A free slot's id 0 names no cartridge.
  if (trainerId == 0) return 0;
  for (u32 i = 0; i < MIGRATION_CARTRIDGES; i++)
    if (block->trainerIds[i] == trainerId) return GetTimestamp() - Get64(block->lastTransfer[i]);
  // An id without a record gives 0 seconds, the same as a transfer made this very second, so
  // callers cannot tell the two apart by the result.
  return 0;
}

BOOL MacAddressMatchesLastOmbriskTransfer(const OmbriskTransfer *block) {
  u8 mac[MAC_ADDRESS_BYTES];
  OS_GetMacAddress(mac);
  return std::memcmp(mac, block->macAddress, sizeof mac) == 0;
}

BOOL RtcOffsetMatchesLastOmbriskTransfer(const OmbriskTransfer *block) {
  return Get64(block->rtcOffset) == OS_GetOwnerRtcOffset();
}

BOOL IsOmbriskTransferMacAddressUnset(const OmbriskTransfer *block) {
  // Six or however many bytes there are, a single nonzero one makes the address count as set,
  // which it is after OmbriskTransfer_Init only once a transfer is saved.
  for (u8 b : block->macAddress)
    if (b != 0) return FALSE;
  return TRUE;
}

// ---------------------------------------------------------------- link contest records

u32 LinkContestRecords_SaveSize(void) { return sizeof(LinkContestRecords); }

void LinkContestRecords_Init(void *block) {
  std::memset(block, 0, sizeof(LinkContestRecords));
  // The checksum is set after the block is written, so that it covers the cleared contents.
  SaveData_SetChecksum(BLOCK_CONTEST_RECORDS);
}

static LinkContestRecords *ContestRecords(SaveData *save) {
  // Both reading and incrementing come through here, so the checksum call precedes each access to
  // the counts.
  SaveData_Checksum(BLOCK_CONTEST_RECORDS);
  return (LinkContestRecords *)SaveData_SaveTable(save, BLOCK_CONTEST_RECORDS);
}

void LinkContestRecords_IncrementSavaData(SaveData *save, u32 category, u32 placing) {
  if (Bad(category >= CONTEST_CATEGORIES || placing >= CONTEST_PLACINGS)) return;
  u16 &count = ContestRecords(save)->counts[category][placing];
  // The count stops at CONTEST_RECORD_MAX instead of wrapping; the checksum is renewed even when
  // nothing changed.
  if (count < CONTEST_RECORD_MAX) count++;
  SaveData_SetChecksum(BLOCK_CONTEST_RECORDS);
}

u32 LinkContestRecords_GetSavaData(SaveData *save, u32 category, u32 placing) {
  if (Bad(category >= CONTEST_CATEGORIES || placing >= CONTEST_PLACINGS)) return 0;
  return ContestRecords(save)->counts[category][placing];
}

// ---------------------------------------------------------------- plaza question

u32 WiFiPlazaQuestion_SaveSize(void) { return sizeof(WiFiPlazaQuestion); }

void WiFiPlazaQuestion_Init(void *block) {
  WiFiPlazaQuestion *q = (WiFiPlazaQuestion *)block;
  // The number starts at -1 rather than 0, which keeps the initial state distinct from question 0.
  q->questionNumber = -1;
  q->selectedAnswer = 0;
}

WiFiPlazaQuestion *SaveData_GetWiFiPlazaQuestion(SaveData *save) {
  return (WiFiPlazaQuestion *)SaveData_SaveTable(save, BLOCK_PLAZA_QUESTION);
}
s32 WiFiPlazaQuestion_GetQuestionNumber(const WiFiPlazaQuestion *block) { return block->questionNumber; }
void WiFiPlazaQuestion_SetQuestionNumber(WiFiPlazaQuestion *block, s32 number) { block->questionNumber = number; }
s32 WiFiPlazaQuestion_GetSelectedAnswer(const WiFiPlazaQuestion *block) { return block->selectedAnswer; }
void WiFiPlazaQuestion_SetSelectedAnswer(WiFiPlazaQuestion *block, s32 answer) { block->selectedAnswer = answer; }

// ---------------------------------------------------------------- catch records

void SaveData_UpdateCatchRecords(SaveData *save, Voskel *creature) {
  // Eggs leave the score, the index and the history alone.
  if (Voskel_GetValue(creature, VOSKEL_VALUE_IS_EGG, nullptr)) return;
  const u16 species = (u16)Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  Voskzuv *index = SaveData_GetVoskzuv(save);
  // The score first: it tells a new species by the index before the capture.
  GameRecords_IncrementTrainerScoreOnCatch(SaveData_GetGameRecords(save), index, species);
  Voskzuv_Capture(index, creature);
  // The history takes the boxed part of the creature, not the full party structure.
  Vosktch_VoskelHistoryEnqueue(SaveData_GetVosktch(save), Voskel_GetBoxVoskel(creature));
}

} // namespace QZ_NS
