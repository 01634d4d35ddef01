// Fuzz entry of a downloaded tournament as the save keeps it: the input is
// the 4628-byte record (the rest zero). Its CRC guards against damage, not
// against a record made elsewhere, so the record is used whether it holds
// or not: the draw over its slot list, then every entrant met in turn as
// the opponent, its party made and its eight lines and music read. The
// game folder holds the tournament's trainer table (90 rows, so that both
// reserved groups exist), its four message banks and empty creature data
// for every species number, so that each recorded creature is made.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "card/card.h"
#include "kit_zaln_trainers.h"
#include "m2_fuzz.h"
#include "m2/field_helpers.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/zaln.h"
#include "m2/zaln_system.h"

using namespace QZ_NS;

namespace {

std::vector<uint16_t> Text(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

romfix::Bytes Bank(const char *prefix, int count) {
  std::vector<std::vector<uint16_t>> texts;
  for (int n = 0; n < count; n++) texts.push_back(Text(prefix + std::to_string(n)));
  return romfix::MessageFile({texts});
}

// The archives 0 to 257: empty but for the trainer table and the banks.
const char **GameFolder() {
  static const char *paths[ZALN_ARC_RENTALS + 1];
  static bool made = false;
  if (made) return paths;
  made = true;
  m2fuzz::ScratchArchive();
  std::vector<m2kit::ZalnTrainer> rows;
  for (uint8_t i = 0; i < 90; i++)
    rows.push_back({(uint8_t)(i % 17), (uint8_t)(i % 2), (uint16_t)(300 + i), (uint8_t)(40 + i), 0x7F, 1, 17,
                    (uint8_t)(i % 6), (uint8_t)i, (uint16_t)(1000 + i), (uint16_t)(1100 + i), (uint16_t)(i % 5 == 0)});
  romfix::WriteFile("empty.varc", romfix::Varc({}));
  romfix::WriteFile("trainers.varc", romfix::Varc({m2kit::ZalnTrainerTable(rows)}));
  std::vector<romfix::Bytes> banks(411);
  banks[407] = Bank("L", 800);
  banks[408] = Bank("D", 300);
  banks[409] = Bank("Tr", 90);
  banks[410] = Bank("Cl", 90);
  romfix::WriteFile("messages.varc", romfix::Varc(banks));
  romfix::WriteFile("personal.varc", romfix::Varc(std::vector<romfix::Bytes>(SPECIES_EGG)));
  for (const char *&p : paths) p = "empty.varc";
  paths[ZALN_ARC_TRAINERS] = "trainers.varc";
  paths[QWT_NAME_ARCHIVE] = "messages.varc";
  paths[ARC_PERSONAL] = "personal.varc";
  return paths;
}

// Entrant `i` in the current round's opponent seat.
void MeetAsOpponent(ZalnSystem *s, u32 i) {
  const u32 seat = ZalnSystem_GetOpponentSeat(s);
  if (seat == i || seat >= ZALN_ENTRANTS) return;
  ZalnEntrant t = s->entrants[seat];
  s->entrants[seat] = s->entrants[i];
  s->entrants[i] = t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const char **paths = GameFolder();
  m2fuzz::Heaps();
  m2fuzz::GameFrame();
  QJL_HeapCreateChild(0, 7, 0x27000);  // the save's initialisers' heap
  QJL_ArcSysInit(paths, ZALN_ARC_RENTALS + 1);
  m2fuzz::CardAsStarted();
  m2fuzz::UntilStopped([&] {
    GameData *gd = m2fuzz::NewSaveGameData();
    static GameSystem sys;
    sys = GameSystem{};
    sys.gameData = gd;
    ZalnSystem *s = ZalnSystem_Create(0, 0);
    std::memcpy(s->download.bytes, data, size < sizeof s->download.bytes ? size : sizeof s->download.bytes);
    s->downloadValid = 1;
    s->tournament = ZALN_TOURNAMENT_DOWNLOAD;
    s->style = ZalnStyle_Clamp(s->download.bytes[623]);
    ZalnMakeMatch_Make(s, gd);
    s->round = 2;
    QJL_StrBuf *line = QJL_StrBufCreate(304, 0);
    for (u32 i = 0; i < ZALN_ENTRANTS; i++) {
      MeetAsOpponent(s, i);
      ZalnEntrant *e = ZalnBattle_GetOpponent(s);
      ZalnBattle_MakeOpponentParty(s, &sys, e);
      for (u32 l = 0; l < 9; l++) ZalnBattle_LoadOpponentLine(s, l, line);
      u16 music = 0, victory = 0;
      ZalnBattle_GetBattleMusic(s, &music, &victory);
      ZalnBattle_GetOpponentName(s, line);
      VoskParty_GetVskCount(s->opponentParty);
    }
    QJL_StrBufFree(line);
    ZalnSystem_Free(s);
    GameData_Free(gd);
    SaveControl_Free();
  });
  return 0;
}
