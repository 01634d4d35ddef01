// What the fuzz entries over the game's save share: the card as the host's
// start-up leaves it, and the game's block table over the kit's copies.
#pragma once
#include "card/card.h"

#include "m1kit.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/services.h"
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

} // namespace m1fuzz
