// Driving the start menu on a continued field: a key tapped over three
// passes, the running menu, and passes until it takes input again.
#pragma once
#include <initializer_list>

#include "e/field_system.h"
#include "e/main.h"
#include "e/screen_fade.h"
#include "e/start_menu.h"
#include "e_test.h"

namespace etest {

// One pass with `keys` newly pressed, after one with none, and one more
// for the menu's next state.
inline void TapKeys(u32 keys) {
  for (u32 k : {0u, keys, 0u}) {
    Press(k);
    QZ_NS::MainLoopPass();
  }
}

inline QZ_NS::StartMenu *RunningStartMenu(QZ_NS::FieldSystem *fs) {
  return fs->task && fs->task->func == QZ_NS::Task_StartMenu ? static_cast<QZ_NS::StartMenu *>(fs->task->env)
                                                              : nullptr;
}

// Passes until the menu takes input again, at most `cap`.
inline bool UntilStartMenuInput(QZ_NS::FieldSystem *fs, u32 cap) {
  for (u32 i = 0; i < cap; i++) {
    QZ_NS::StartMenu *menu = RunningStartMenu(fs);
    if (menu && menu->state == QZ_NS::START_MENU_STATE_INPUT && QZ_NS::IsPaletteFadeFinished()) return true;
    QZ_NS::MainLoopPass();
  }
  return false;
}

} // namespace etest
