// Drives the name entry screen through its keyboard as a player would:
// finds the running screen under a process manager, types characters by
// moving the cursor to their keys, and confirms with Start and A.
#pragma once
#include <functional>

#include "m2/event_battle_return.h"
#include "m2/key.h"
#include "m2/name_entry.h"
#include "m2/name_entry_keyboard.h"
#include "m2/proc.h"
#include "m2/script_helpers.h"

namespace m2test {

// The running name entry's work under a manager (children included, and
// the applications of a battle's return), or null.
inline QZ_NS::NameEntryWork *NameEntryUnder(QZ_NS::QJL_ProcMgr *mgr) {
  using namespace QZ_NS;
  for (QJL_Proc *p = mgr ? mgr->current : nullptr; p; p = p->child) {
    if (!p->work) continue;
    if (p->funcs.main == NAME_ENTRY_PROC_FUNCTIONS.main) return (NameEntryWork *)p->work;
    if (p->funcs.main == EVENT_BATTLE_RETURN_PROC_FUNCTIONS.main && p->state == PROC_STATE_MAIN)
      if (NameEntryWork *w = NameEntryUnder(((EventBattleReturnWork *)p->work)->apps)) return w;
  }
  return nullptr;
}

struct NameEntryDriver {
  // One frame with these keys newly pressed.
  std::function<void(u32)> frame;
  // The running screen, or null.
  std::function<QZ_NS::NameEntryWork *()> find;

  void Press(u32 keys) {
    frame(keys);
    frame(0);
  }
  // Frames until the screen runs; false when it never does.
  bool AwaitScreen(int frames = 600) {
    for (int f = 0; f < frames; f++) {
      if (find()) return true;
      frame(0);
    }
    return find() != nullptr;
  }
  // Moves the cursor to the key of character c on the shown keyboard and
  // presses it until the box takes it; false when no key holds it or the
  // box never does.
  bool Type(u16 c, int limit = 400) {
    using namespace QZ_NS;
    NameEntryWork *w = find();
    if (!w) return false;
    KeyPos target{-1, -1};
    for (s32 r = 0; r < w->keyboard.layout.rows && target.row < 0; r++)
      for (s32 col = 0; col < w->keyboard.layout.columns; col++) {
        u16 ch = 0;
        if (KeyLayout_GetChar(&w->keyboard.layout, {col, r}, &ch) == KEY_KIND_CHAR && ch == c) {
          target = {col, r};
          break;
        }
      }
    if (target.row < 0) return false;
    for (int i = 0; i < limit; i++) {
      const KeyPos at = w->keyboard.cursor;
      if (at.column == target.column && at.row == target.row && !GCTX_HIDIsUsingTouch()) {
        if (w->keyboard.state != KEY_STATE_INPUT) {
          frame(0);
          continue;
        }
        // Before the screen takes input the press does nothing: again.
        const u16 before = w->box.length;
        Press(KEY_A);
        if (find() != w || w->box.length != before) return true;
        continue;
      }
      Press(at.row != target.row ? KEY_DOWN : KEY_RIGHT);
      if (find() != w) return false;
    }
    return false;
  }
  // Start to the OK key, then A, until the screen has ended; false when it
  // is still up after the limit (a refused name stays).
  bool Confirm(int limit = 600) {
    using namespace QZ_NS;
    for (int i = 0; i < limit; i++) {
      NameEntryWork *w = find();
      if (!w) return true;
      u16 ch = 0;
      const bool onOk = KeyLayout_GetChar(&w->keyboard.layout, w->keyboard.cursor, &ch) == KEY_KIND_OK;
      Press(onOk && !GCTX_HIDIsUsingTouch() ? KEY_A : KEY_START);
    }
    return find() == nullptr;
  }
  // Confirms the screen as it stands, with a letter first where the mode
  // refuses an empty box; false when it is still up after the limit.
  bool Finish(int limit = 600) {
    using namespace QZ_NS;
    NameEntryWork *w = find();
    if (!w) return true;
    const u32 mode = w->param->mode;
    const bool needsName = mode == NAME_ENTRY_MODE_PLAYER || mode == NAME_ENTRY_MODE_RIVAL ||
                           mode == NAME_ENTRY_MODE_AVENUE2 || mode == NAME_ENTRY_MODE_AVENUE3 ||
                           mode == NAME_ENTRY_MODE_AVENUE4;
    if (needsName && w->box.length == 0 && !Type('A', limit)) return false;
    return Confirm(limit);
  }
};

} // namespace m2test
