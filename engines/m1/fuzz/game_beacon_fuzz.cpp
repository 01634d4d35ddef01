// Fuzz entry of the heard game beacons: the input, cut into beacons, is
// received into a fresh log over a game on an erased card, which is then
// aged and read every way. New senders' survey answers count into the
// survey's current questions, among them one whose row reaches past the
// answer bits and the 150 counters.
#include <cstdint>
#include <cstring>

#include "host/asset.h"

#include "m1_fuzz.h"
#include "m1_save_card.h"
#include "m1/game_beacon_sys.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"
#include "m1/survey_save.h"

using namespace QZ_NS;

namespace {

// The survey's questions: q has 2 + q % 5 answers in 3 bits; question 28's
// row claims 200 answers in 7 bits from bit 76.
void SurveyQuestionsFilled() {
  u32 size = 0;
  auto *rows = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "field_events_sSurveyQuestions", &size);
  if (!rows || size < 4 * SURVEY_QUESTIONS) return;
  for (u32 q = 0, first = 0; q < SURVEY_QUESTIONS; q++) {
    u8 *r = rows + 4 * q;
    r[0] = (u8)first, r[1] = (u8)(3 * q % 78), r[2] = 3, r[3] = (u8)(2 + q % 5);
    first += r[3];
  }
  u8 *odd = rows + 4 * 28;
  odd[0] = 140, odd[1] = 76, odd[2] = 7, odd[3] = 200;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 64 * GAME_BEACON_SIZE) size = 64 * GAME_BEACON_SIZE;
  m1fuzz::ScratchArchive();
  m1fuzz::Heaps(0x200000, 0x40000);
  QJL_StrBufSetTerminator(0xFFFF);  // as the ROM image gives it
  SurveyQuestionsFilled();
  GameData *gd = m1fuzz::StartGameOnErasedCard();
  if (!gd) return 0;
  SaveControl *sc = GameData_GetSaveControl(gd);
  const u8 current[SURVEY_CURRENT] = {28, 29, 1};
  for (u32 i = 0; i < SURVEY_CURRENT; i++) SurveySave_SetQuestion(SurveySave_GetBlock(sc), current[i], i);
  TrainerGameInfo_SetSurveyQuestion(getTrainerGameInfoAddress(sc), 0, 28);
  TrainerGameInfo_SetSurveyQuestion(getTrainerGameInfoAddress(sc), 1, 1);
  game_beacon_sys_sInstance = nullptr;
  m1fuzz::UntilStopped([&] {
    GameBeaconSys_Create(0);
    GameBeaconSys_SetGameData(gd);
    for (size_t at = 0; at + GAME_BEACON_SIZE <= size; at += GAME_BEACON_SIZE) {
      GameBeacon b;
      std::memcpy(&b, data + at, sizeof b);
      if (GameBeaconSys_Receive(&b)) GameBeaconSys_MarkNew(&b);
    }
    u32 iter = 0;
    while (GameBeaconSys_GetNextNew(&iter) != GAME_BEACON_NO_SLOT) {
    }
    volatile u32 sum = 0;
    for (u32 n = 0; n <= GameBeaconSys_GetReceiveCount() && n < 100; n++)
      if (GameBeaconSlot *slot = GameBeaconSys_GetRecent(n)) sum = sum + slot->beacon.type + GameBeaconSys_GetAge(slot->beacon.trainerId);
    for (u32 i = 0; i < GAME_BEACON_LOG_SLOTS; i++) {
      GameBeaconSlot *slot = GameBeaconSys_GetLog(i);
      if (!slot) break;
      for (u16 c : slot->beacon.name) sum = sum + c;
    }
    GameBeaconSys_ClearNew(31);
    sum = sum + GameBeaconSys_PopSurveyUpdated() + SurveySave_GetTodayAnswerCount(SurveySave_GetBlock(sc), 28, 9);
  });
  game_beacon_sys_sInstance = nullptr;
  GameData_Free(gd);
  SaveControl_Free();
  return 0;
}
