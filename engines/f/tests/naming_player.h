// A player of the naming screen, for the cases that pass through it: once
// the screen reads its input it presses its keys (one a frame, a frame
// without between two), then types its text by the pen key by key
// (changing pages with their buttons, deleting what differs) and touches
// OK. Asked once before each frame, it touches on one frame and lifts the
// pen on the next, so each touch is a new one.
#pragma once
#include <vector>

#include "f/naming_screen.h"
#include "tp/tp.h"

#include "fkit.h"

namespace ftest {

struct NamingPlayer {
  std::vector<u32> keys;  // pressed first
  std::vector<u16> text;  // then typed; empty keeps the entry as it came
  size_t keyAt = 0;
  bool touching = false, gap = false;

  // The screen while it reads its input: past its six settling frames,
  // its keyboard neither sliding nor showing the battle's message.
  static const QZ_NS::NamingScreen *Ready() {
    const QZ_NS::NamingScreen *s = QZ_NS::sNamingScreenDummy;
    return s && s->frameCount >= 6 && s->keyboardState == 4 ? s : nullptr;
  }
  // The key's touch point on the shown page, or the page button of pages
  // 0-2 that has it.
  static bool Place(const QZ_NS::NamingScreen *s, u16 code, u16 *x, u16 *y) {
    for (u32 r = 1; r < QZ_NS::NAMING_SCREEN_ROWS; r++)
      for (u32 c = 0; c < QZ_NS::NAMING_SCREEN_COLUMNS; c++)
        if (s->keys[r][c] == code) {
          *x = (u16)(28 + 16 * c + 8), *y = (u16)(88 + 19 * (r - 1) + 9);
          return true;
        }
    for (u32 page = 0; page < 3; page++)
      for (u32 r = 1; r < QZ_NS::NAMING_SCREEN_ROWS; r++)
        for (u32 c = 0; c < QZ_NS::NAMING_SCREEN_COLUMNS; c++)
          if (fkit::KitNamingKey(page, r, c) == code && page != s->page) {
            *x = (u16)(25 + 32 * page + 10), *y = 70;
            return true;
          }
    return false;
  }
  // Before a frame: the pen for it (in `s_tpData`) and the keys to hold.
  u32 Frame() {
    if (touching || gap) {
      if (touching) ::s_tpData = {};
      touching = gap = false;
      return 0;
    }
    const QZ_NS::NamingScreen *s = Ready();
    if (!s) return 0;
    if (keyAt < keys.size()) {
      gap = true;
      return keys[keyAt++];
    }
    u16 x = 210, y = 70;  // OK
    u32 typed = 0;
    while (typed < s->entryLength && typed < text.size() && s->entry[typed] == text[typed]) typed++;
    if (typed < s->entryLength && !text.empty()) {
      x = 170;  // delete
    } else if (typed < text.size() && !Place(s, text[typed], &x, &y)) {
      return 0;
    }
    ::s_tpData = {x, y, 1, TP_VALIDITY_VALID};
    touching = true;
    return 0;
  }
};

}  // namespace ftest
