// What the fuzz entries over the game's save share: the card as the host's
// start-up leaves it, the game's block table over the kit's copies, and a
// game started over an erased card.
#pragma once
#include "card/card.h"

#include "m1kit.h"
#include "m1/game_data.h"
#include "m1/main.h"
#include "m1/ovl.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/services.h"
#include "m1/std.h"
#include "m1/ui.h"

namespace m1fuzz {

inline void IgnoreSaveError(int) {}

inline void StartCard() {
  QZ_NS::svsys = nullptr;
  CARD_Enable(TRUE);
  cardi_common.lock_owner = CARD_LOCK_FREE;
  cardi_common.cmd = &cardi_arg;
  QZ_NS::QJL_HIDInit(0, 0);
  QZ_NS::mainBackupSystemInit(0, IgnoreSaveError, IgnoreSaveError);
}

inline QZ_NS::SaveImageDesc &KitGameSave() {
  QZ_NS::SaveImageDesc &game = QZ_NS::save_blocks_save_block_data;
  game.copy1 = m1kit::kGameSaveCopy1;
  game.copy2 = m1kit::kGameSaveCopy2;
  game.area = m1kit::kGameSaveArea;
  game.magic = m1kit::kGameSaveMagic;
  return game;
}

// The save control and game data over an erased save.bin, on heap 0 (give
// it room: two megabytes). The caller frees both.
inline QZ_NS::GameData *StartGameOnErasedCard() {
  using namespace QZ_NS;
  if (!romfix::WriteFile("save.bin", romfix::Bytes(0x80000, 0xFF))) return nullptr;
  StartCard();
  QJL_OvlManagerInit(0, 16, 4, 4);  // the overlays the online friend list's initialiser swaps
  KitGameSave();
  initTableArea(0);
  static QJL_FrameWork frameWork;
  sWork = &frameWork;
  QJL_RandomInit();
  SaveControl_Create(0);
  return GameData_Create(0);
}

} // namespace m1fuzz
