// The kit's saved game as a card holds it, for the cases that continue it
// (m1kit.h tells what it holds), with the trainer's own survey questions.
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
constexpr u32 kSavedFlag = m1kit::kKitSavedFlag, kSavedPlayerMirror = m1kit::kKitSavedPlayerMirror;
static_assert(m1kit::kKitEventWorkValues == QZ_NS::EVENT_WORK_VALUES && m1kit::kKitActorInUse == QZ_NS::ACTOR_STATUS_IN_USE,
              "the kit's saved game and the engine's blocks");

inline void SavePut32(romfix::Bytes &b, u32 at, u32 v) { std::memcpy(&b[at], &v, 4); }
inline void SavePut16(romfix::Bytes &b, u32 at, u16 v) { std::memcpy(&b[at], &v, 2); }

inline std::vector<romfix::Bytes> SavedGame(bool introSave = false) {
  std::vector<romfix::Bytes> b = m1kit::KitSavedGame(introSave);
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
  const romfix::Bytes card = m1kit::KitSavedCard(blocks);
  std::ofstream("save.bin", std::ios::binary).write((const char *)card.data(), (std::streamsize)card.size());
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
