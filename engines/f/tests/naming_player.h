// A player of the naming screen by the pen alone, for the cases that pass
// through it: once the screen reads its keys it types a text key by key
// (changing pages with their buttons, deleting what differs), then touches
// OK (again while the screen fades out, which reads nothing). Asked once
// before each frame, it touches on one frame and lifts the
// pen on the next, so each touch is a new one.
#pragma once
#include <vector>

#include "f/naming_screen.h"
#include "tp/tp.h"

#include "fkit.h"

namespace ftest {

struct NamingPlayer {
  std::vector<u16> text;  // what to type; empty keeps the entry as it came
  bool touching = false;
  u32 touches = 0;

  // The key's touch point on the shown page, or on the page button of
  // pages 0-2 that has it.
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
  // Before a frame: the pen for it.
  void Frame() {
    using namespace QZ_NS;
    if (touching) {
      ::s_tpData = {};
      touching = false;
      return;
    }
    const NamingScreen *s = sNamingScreenDummy;
    if (!s || s->keyboardState != 4) return;
    u16 x = 0, y = 0;
    u32 typed = 0;
    while (typed < s->entryLength && typed < text.size() && s->entry[typed] == text[typed]) typed++;
    if (typed < s->entryLength && !text.empty()) {
      x = 170, y = 70;  // delete
    } else if (typed < text.size()) {
      if (!Place(s, text[typed], &x, &y)) return;
    } else {
      x = 210, y = 70;  // OK
    }
    ::s_tpData = {x, y, 1, TP_VALIDITY_VALID};
    touching = true;
    touches++;
  }
};

}  // namespace ftest
