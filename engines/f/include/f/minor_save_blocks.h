// Four small blocks: the special ribbon table (24), the migration park (32),
// the link contest records (33, with its own CRC) and the Wi-Fi plaza
// question (36); and the records kept when a creature is obtained.
#pragma once
#include "base/qz_types.h"
#include "f/voskel.h"

namespace QZ_NS {

struct SaveData;

enum : u32 {
  SPECIAL_RIBBONS = 14,
  MIGRATED_SLOTS = 6,
  MIGRATION_CARTRIDGES = 20,
  MAC_ADDRESS_BYTES = 6,
  CONTEST_CATEGORIES = 5,
  CONTEST_PLACINGS = 4,
  CONTEST_RECORD_MAX = 9999,
};

// The times are s64 seconds kept as two words: the block lies in the image
// at an offset a 64-bit field can't rely on.
struct OmbriskTransfer {
  Voskel voskel[MIGRATED_SLOTS];
  u32 trainerIds[MIGRATION_CARTRIDGES];
  u32 lastTransfer[MIGRATION_CARTRIDGES][2];
  u32 rtcOffset[2];
  u8 macAddress[MAC_ADDRESS_BYTES];
  u8 unused[2];
};
static_assert(sizeof(OmbriskTransfer) == 1672, "the migration park block's layout");

struct LinkContestRecords {
  u16 counts[CONTEST_CATEGORIES][CONTEST_PLACINGS];
};
static_assert(sizeof(LinkContestRecords) == 40, "the link contest records' layout");

struct WiFiPlazaQuestion {
  s32 questionNumber;
  s32 selectedAnswer;
};

// ---------------------------------------------------------------- special ribbons

u32 Ribbons_SaveSize(void);
void Ribbons_Init(void *table);
u8 *SaveData_GetRibbons(SaveData *save);

// ---------------------------------------------------------------- migration park

u32 MigratedVoskel_SaveSize(void);
void OmbriskTransfer_Init(void *block);
void ClearOmbriskTransferVoskelData(OmbriskTransfer *block);
// Slots 0-5; another is reported and changes nothing.
void BoxVrenToTransferData(OmbriskTransfer *block, const BoxVoskel *boxCreature, u32 slot);
void MigratedVoskel_ConvertToVoskel(const OmbriskTransfer *block, u32 slot, Voskel *out);
u32 GetOmbriskTransferVrenCount(OmbriskTransfer *block);
void OmbriskTransfer_SaveTransferHistory(OmbriskTransfer *block, u32 trainerId);
s64 OmbriskTransfer_GetSecondsSinceLastTransfer(const OmbriskTransfer *block, u32 trainerId);
BOOL MacAddressMatchesLastOmbriskTransfer(const OmbriskTransfer *block);
BOOL RtcOffsetMatchesLastOmbriskTransfer(const OmbriskTransfer *block);
BOOL IsOmbriskTransferMacAddressUnset(const OmbriskTransfer *block);

// ---------------------------------------------------------------- link contest records

u32 LinkContestRecords_SaveSize(void);
void LinkContestRecords_Init(void *block);
// Category 0-4, placing 0-3; others are reported and count nothing.
void LinkContestRecords_IncrementSavaData(SaveData *save, u32 category, u32 placing);
u32 LinkContestRecords_GetSavaData(SaveData *save, u32 category, u32 placing);

// ---------------------------------------------------------------- plaza question

u32 WiFiPlazaQuestion_SaveSize(void);
void WiFiPlazaQuestion_Init(void *block);
WiFiPlazaQuestion *SaveData_GetWiFiPlazaQuestion(SaveData *save);
s32 WiFiPlazaQuestion_GetQuestionNumber(const WiFiPlazaQuestion *block);
void WiFiPlazaQuestion_SetQuestionNumber(WiFiPlazaQuestion *block, s32 number);
s32 WiFiPlazaQuestion_GetSelectedAnswer(const WiFiPlazaQuestion *block);
void WiFiPlazaQuestion_SetSelectedAnswer(WiFiPlazaQuestion *block, s32 answer);

// ---------------------------------------------------------------- catch records

void SaveData_UpdateCatchRecords(SaveData *save, Voskel *creature);

} // namespace QZ_NS
