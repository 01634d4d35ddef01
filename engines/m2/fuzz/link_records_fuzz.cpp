// Fuzz entry of the records another machine sends: the input is cut into a
// regulation, a tournament entry, a battle examination, a party, five
// sentences, a mail, a downloaded recording, a trainer log and a trainer
// card (the rest zero), and every reader and check runs over them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "m2_fuzz.h"
#include "m2/battle_box.h"
#include "m2/battle_rec.h"
#include "m2/mail.h"
#include "m2/main.h"
#include "m2/qms_data.h"
#include "m2/random.h"
#include "m2/regulation.h"
#include "m2/strbuf.h"
#include "m2/trainer_card.h"
#include "m2/trainer_log.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace {

// The raw input is copied straight over this struct, so the order and size of its members decide
// which input byte reaches which record. Moving or resizing one changes what every stored input
// after it means.
struct Input {
  Regulation regulation;
  TournamentEntry entry;
  BattleExamination exam;
  VoskParty party;
  QMSData sentences[5];
  MailData mail;
  u8 order[6];
  u8 profile[BATTLE_REC_PROFILE];
  u8 header[BATTLE_REC_HEADER_SIZE];
  u8 body[BATTLE_REC_BODY_STORED];
  TrainerLogSave log;
  TrainerGameInfo card;
};

// The text is made before either QMSData_Validate call, so the conversion meets the words just as
// they arrived. The string it returns belongs to this function and is freed at once.
void Sentence(QMSData *s) {
  QMSData_IsValid(s, 0);
  QMSData_IsComplete(s, 0);
  QJL_StrBufFree(QMSData_ToString(s, 0));
  QMSData_Validate(s, TRUE, 0);
  QMSData_Validate(s, FALSE, 0);
  for (u32 slot = 0; slot < 3; slot++) QMSWord_AreEquivalent(QMSData_GetWord(s, slot), 100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::Heaps();
  initTableArea(0);
  static QJL_FrameWork frame;  // the generator the fortune's ties draw from
  sWork = &frame;
  // Seeded anew for each input, so the same bytes draw the same numbers again.
  MATH_InitRand32(&frame.lc, 1);
  static Input in;
  // The struct is static and still holds the last input, with what the calls below did to it.
  std::memset(&in, 0, sizeof in);
  if (size) std::memcpy(&in, data, size < sizeof in ? size : sizeof in);

  Regulation *r = &in.regulation;
  for (u32 p = 0; p < 25; p++) Regulation_GetParam(r, p);
  // Steps of 7 from 0 to 693 give 100 indexes for each of the three parameters.
  for (u32 i = 0; i < 700; i += 7)
    for (u32 p : {9u, 10u, 14u}) Regulation_CheckParamBit(r, p, i);
  u8 shooter[8];
  Regulation_GetShooterSettings(r, shooter);
  TournamentEntry_CheckCRC(&in.entry);
  for (u32 f = 0; f < 14; f++) TournamentEntry_GetField(&in.entry, f);
  Regulation_GetParam(TournamentEntry_GetRegulation(&in.entry), 11);

  BattleExamination_IsValid(&in.exam);
  BattleExamination_IsSingle(&in.exam);
  BattleExamination_GetNumber(&in.exam);
  for (u32 n = 0; n < 7; n++) BattleExamination_GetTrainer(&in.exam, n);
  // Marked only after the reads above, which so see the examination as it came.
  BattleExamination_SetUsed(&in.exam);

  u32 bits = 0;
  VoskRegulation_CheckParty(r, &in.party, &bits);
  VoskRegulation_CheckPartyCanEnter(r, &in.party);
  u8 team[6];
  VoskRegulation_PickTeam(r, &in.party, team);
  VoskRegulation_CheckPicked(r, &in.party, in.order);
  // The order bytes serve again as a rule: bytes 2 and 3 join low byte first, so 0x34, 0x12 give
  // 0x1234.
  RegulationExtraRule rule = {in.order[0], in.order[1], (u16)(in.order[2] | in.order[3] << 8)};
  for (u32 i = 0; i < PARTY_SLOTS; i++) VoskRegulation_CheckVoskelExtraRule(r, &rule, VoskParty_GetVsk(&in.party, i));
  VoskRegulation_PartyHasEgg(r, &in.party);
  VoskRegulation_ApplyLevelToParty(r, &in.party);

  for (QMSData &s : in.sentences) Sentence(&s);
  MailData_IsValid(&in.mail);
  for (u32 n = 0; n < 5; n++) Sentence(MailData_GetMessage(&in.mail, n));

  BattleRec_Init(0);
  BattleRec_StoreDownloaded(in.profile, in.header, in.body);
  BattleRec_HasVideo();
  const BattleRecHeader *h = BattleRec_GetHeader();
  for (u32 type = 0; type < 9; type++)
    for (u32 index = 0; index < 14; index++) BattleRec_GetHeaderValue(h, type, index);
  u32 clients, creatures;
  BattleRec_GetModeCounts(h->mode, &clients, &creatures);
  BattleRec_IsVersionSupported(h->version);
  freeVSPlayerBlkClearPtr();

  TrainerLogSave *log = &in.log;
  const u32 n = TrainerLogSave_CountEntries(log);
  // Goes one entry past the count, but never past the array: a count of 3 asks for 0 to 3, a full
  // log stops at its last entry.
  for (u32 i = 0; i <= n && i < TRAINER_LOG_ENTRIES; i++) {
    TrainerLogSave_GetEntryValue(log, i);
    TrainerLogSave_GetEntryCount(log, i);
  }
  // The remainders let values just outside the calendar through: 27 gives month 13, 65 gives day
  // 32, and zeros stay.
  const RTC_Date date = {(u32)(in.order[4] % 100), (u32)(in.order[5] % 14), (u32)(in.order[0] % 33), 0};
  TrainerLogSave_FindFortuneEntry(log, in.order[1] % 14, in.order[2] % 33, &date);
  const u16 name[8] = {'A', 0xFFFF};
  // The id comes from the log's own first entry, so the add can meet a trainer already held.
  TrainerLogSave_AddTrainer(log, name, in.order[3], TRUE, 1, 2, log->entries[0].id, 1, 2, 3, TRUE);
  TrainerLogSave_ClearToday(log);

  TrainerGameInfo *card = &in.card;
  addCashToTotal(card, 5000);
  subCashFromTotal(card, 7);
  getBadgeCount(card);
  TrainerGameInfo_IncPasserbyCount(card);
  TrainerGameInfo_IncThankedCount(card);
  TrainerGameInfo_SetGreeting(card, TrainerGameInfo_GetThanks(card));
  return 0;
}
