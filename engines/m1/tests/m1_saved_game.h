// The kit's saved game as a card holds it, for the cases that continue it:
// zone 7 on tile (8, 8) facing left, a trainer name, 12:34:56 played, season
// 2, flag 100, one saved actor on (3, 0, 5), the kit's bag and gift, an empty party,
// an online friend and a met player, the subway's round, points and a
// marked room, a survey answer, counts and questions, a hidden creature.
#pragma once
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "m1/event_work.h"
#include "m1/actor_save.h"
#include "m1/player_info.h"
#include "m1kit.h"
#include "romfix/romfix.h"

namespace m1test {

inline const std::vector<u32> &GameSaveSizes() {
  static const std::vector<u32> sizes = m1kit::GameSaveBlockSizes();
  return sizes;
}
constexpr u32 kSavedFlag = 100, kSavedPlayerMirror = 128;

inline void SavePut32(romfix::Bytes &b, u32 at, u32 v) { std::memcpy(&b[at], &v, 4); }
inline void SavePut16(romfix::Bytes &b, u32 at, u16 v) { std::memcpy(&b[at], &v, 2); }

inline std::vector<romfix::Bytes> SavedGame(bool introSave = false) {
  std::vector<romfix::Bytes> b;
  for (u32 size : GameSaveSizes()) b.emplace_back(size, 0);
  b[25] = m1kit::KitSavedBag();
  b[34] = m1kit::KitSavedGift();
  SavePut32(b[26], 0, 6);  // an empty party of six places
  romfix::Bytes &trainer = b[27];
  for (u32 i = 0; i < 8; i++) SavePut16(trainer, 4 + 2 * i, u16(0x41 + i));
  SavePut16(trainer, 36, 12);
  trainer[38] = 34;
  trainer[39] = 56;
  trainer[44] = introSave ? 1 : 0;
  romfix::Bytes &player = b[28];
  SavePut16(player, kSavedPlayerMirror, 7);
  SavePut32(player, kSavedPlayerMirror + 4, (8 << 16) + 0x8000);
  SavePut32(player, kSavedPlayerMirror + 12, (8 << 16) + 0x8000);
  SavePut16(player, kSavedPlayerMirror + 24, 0x4000);
  player[115] = 2;
  romfix::Bytes &actors = b[41];
  SavePut32(actors, 0, QZ_NS::ACTOR_STATUS_IN_USE);
  SavePut16(actors, 18, 5);  // object code
  for (u32 i : {0u, 2u}) SavePut16(actors, 38 + 2 * i, i == 0 ? 3 : 5);
  SavePut32(actors, 44, 0x1000);
  b[45][QZ_NS::EVENT_WORK_VALUES * 2 + kSavedFlag / 8] |= 1 << (kSavedFlag % 8);
  b[38] = m1kit::KitSavedRecords();
  b[40] = m1kit::KitSavedMailbox();
  b[54] = m1kit::KitSavedShortcuts();
  b[66] = m1kit::KitSavedHallOfFameTeam();
  b[30] = m1kit::KitSavedFriendList();
  b[31] = m1kit::KitSavedRoster();
  b[57] = m1kit::KitSavedSubwayPlay();
  b[58] = m1kit::KitSavedSubwayScore();
  b[59] = m1kit::KitSavedSubwayOnline();
  b[61] = m1kit::KitSavedSymbols();
  b[63] = m1kit::KitSavedSurvey();
  for (u32 i = 0; i < 3; i++)
    b[52][offsetof(QZ_NS::TrainerGameInfo, surveyQuestions) + i] = m1kit::kSavedOwnSurveyQuestions[i];
  return b;
}

// Sets an event flag in the saved game's event work.
inline void SavedGameSetFlag(std::vector<romfix::Bytes> &b, u32 flag) {
  b[45][QZ_NS::EVENT_WORK_VALUES * 2 + flag / 8] |= 1 << (flag % 8);
}

// A card of the two main copies and any extra areas given by number.
inline void WriteCard(const romfix::Bytes &copy1, const romfix::Bytes &copy2,
                      const std::vector<std::pair<u32, romfix::Bytes>> &extras = {}) {
  romfix::Bytes card(0x80000, 0xFF);
  std::copy(copy1.begin(), copy1.end(), card.begin() + m1kit::kGameSaveCopy1);
  std::copy(copy2.begin(), copy2.end(), card.begin() + m1kit::kGameSaveCopy2);
  for (const auto &[extra, copy] : extras) std::copy(copy.begin(), copy.end(), card.begin() + m1kit::ExtraSaveAt(extra));
  std::ofstream("save.bin", std::ios::binary).write((const char *)card.data(), (std::streamsize)card.size());
}

// Both copies of one game.
inline void WriteSavedGame(const std::vector<romfix::Bytes> &blocks) {
  WriteCard(romfix::SaveCopy(GameSaveSizes(), blocks, m1kit::kGameSaveMagic, 4),
            romfix::SaveCopy(GameSaveSizes(), blocks, m1kit::kGameSaveMagic, 3));
}

// Both copies of one game and its downloaded musical program (extra area 6,
// saved once): the trainer data's marker and count for the area, block 42's
// flag. `damage` flips a byte of the program's stored copy.
inline void WriteSavedGameWithProgram(std::vector<romfix::Bytes> blocks, const romfix::Bytes &program,
                                      bool damage = false) {
  constexpr u32 kDist = 6, kMarkerAt = 48 + 2 * kDist, kCountAt = 68 + 4 * kDist, kMarker = 0xC21E;
  SavePut16(blocks[27], kMarkerAt, kMarker);
  SavePut32(blocks[27], kCountAt, 1);
  blocks[42][670] = 1;
  romfix::Bytes area(m1kit::kExtraSaveSizes[kDist], 0);
  SavePut32(area, 0, (u32)program.size());
  std::copy(program.begin(), program.end(), area.begin() + 16);
  romfix::Bytes copy = romfix::SaveCopy({m1kit::kExtraSaveSizes[kDist]}, {area}, m1kit::kGameSaveMagic, 1);
  if (damage) copy[20] ^= 0xFF;
  WriteCard(romfix::SaveCopy(GameSaveSizes(), blocks, m1kit::kGameSaveMagic, 4),
            romfix::SaveCopy(GameSaveSizes(), blocks, m1kit::kGameSaveMagic, 3), {{kDist, copy}});
}

}  // namespace m1test
