// The steps that answer the screens interrupting a play-through (questions,
// naming, lists), the waits, and saving through the field menu.
#include <cstdio>
#include <cstring>

#include "core/machine.h"
#include "pilot/pilot.h"

namespace pilot {

// Limits in frames. The hang messages for answers and naming spell out 600 and 1200 as text, so a
// change here needs the same change there.
enum : int { ANSWER_FRAMES = 600, NAMING_FRAMES = 1200, MENU_OPEN_FRAMES = 300, CURSOR_FRAMES = 72 };

// Releases the buttons while the field is free, else presses through.
static void Idle(const ZuraRizorStatus &status) {
  if (status.event) PressEvent(status);
  else SetKeys(0);
}

// Callers put no return after this call, so End must not come back.
[[noreturn]] static void Hang(const ZuraRizorStatus &status) {
  SetKeys(0);
  End(status, "hang");
}

// A frame before the screen has come: a hang at the hang limit, else the
// field's keys released or its event pressed through.
static void NotYet(const ZuraRizorStatus &status, const char *token, int len, const char *screen, int age,
                   bool needZone) {
  // Steps count age from 1 on their first frame, so age - 1 frames have passed without the screen.
  if (age >= HangLimit()) {
    std::fprintf(stderr, "pilot: hang: %.*s: no %s in %d frames, zone %u %d,%d at V-blank %u\n", len, token, screen,
                 age - 1, status.zone, status.x, status.z, VBlank());
    Hang(status);
  }
  // With needZone set, a frame that has no event but also no zone still goes to PressEvent. The
  // naming step is the one that asks for this.
  if (status.event == 0 && (!needZone || status.zone != NO_ZONE)) SetKeys(0);
  else PressEvent(status);
}

// ---------------------------------------------------------------- yes/no

static bool sYnUp, sYnPressed;
static int sYnUpAge;

// Called once a frame with age counting from 1; returns 1 once the list has come and gone, else 0.
// The second letter of the token picks the answer: y is Yes, anything else is No.
int YesNoStep(const ZuraRizorStatus &status, const char *token, int age) {
  if (age == 1) sYnUp = sYnPressed = false;
  bool yes = token[1] == 'y';
  if (!sYnUp) {
    if (gZuraRizorFieldYesNo == 0) {
      NotYet(status, token, 2, "yes/no list", age, false);
      return 0;
    }
    sYnUp = true;
    // sCnt is shared with other steps, so it restarts here. It is counted up below in this same
    // frame, so the first key goes out seven frames after the list is seen.
    sCnt = 0;
    sYnUpAge = age;
    int v = gZuraRizorFieldYesNo;
    std::fprintf(stderr, "pilot: %.2s: yes/no list up (cursor on %s) at V-blank %u: answering %s\n", token,
                 v == 1 || v == 3 ? "Yes" : "No", VBlank(), yes ? "Yes" : "No");
  }
  int v = gZuraRizorFieldYesNo;
  // The list has been up, so a zero now means that the answer was taken.
  if (v == 0) {
    std::fprintf(stderr, "pilot: %.2s done at V-blank %u\n", token, VBlank());
    SetKeys(0);
    return 1;
  }
  if (age - sYnUpAge > ANSWER_FRAMES) {
    std::fprintf(stderr, "pilot: hang: %.2s: the yes/no list takes no answer in 600 frames at V-blank %u\n", token,
                 VBlank());
    Hang(status);
  }
  sCnt++;
  u32 key = 0;
  // One frame in eight carries a key and the seven between release it, so each press is a new one.
  if (sCnt % 8 == 0) {
    // In states 1 and 2, B answers No from either row. For Yes, Up is sent at most once: from
    // state 2 the eighth count sends Up and the sixteenth sends A.
    if (v == 1 || v == 2) {
      if (!yes) {
        key = ZR_KEY_B;
      } else if (v == 2 && !sYnPressed) {
        key = ZR_KEY_UP;
        sYnPressed = true;
      } else {
        key = ZR_KEY_A;
      }
    } else {
      // States 3 (Yes) and 4 (No) need the cursor on the wanted row before A. For Yes from state
      // 4, Up repeats every eight frames until the state reads 3.
      int want = yes ? 3 : 4;
      key = v == want ? ZR_KEY_A : yes ? ZR_KEY_UP : ZR_KEY_DOWN;
    }
  }
  SetKeys(key);
  return 0;
}

// ---------------------------------------------------------------- naming

static bool sNameUp;
static int sNameUpAge;

// The exact lengths matter: a longer token that merely begins with Pk gives 0.
int PkTokenMode(const char *token) {
  int len = TokLen(token);
  if (len == 2 && Starts(token, "Pk")) return 1;
  if (len == 5 && Starts(token, "Pk:pw")) return 2;
  return 0;
}

// Accepts whatever the screen holds by tapping A and START until it closes; no letters are picked.
// Returns 1 on the frame the screen is found closed.
int NameStep(const ZuraRizorStatus &status, int age, int password) {
  if (age == 1) sNameUp = false;
  // Written every frame, also before the screen is up, so the flag is already in place when it
  // opens. It is cleared once the screen closes.
  gZuraRizorNamePassword = password ? 1 : 0;
  if (!sNameUp) {
    if (gZuraRizorNameIn == 0) {
      NotYet(status, "Pk", 2, "naming screen", age, true);
      return 0;
    }
    sNameUp = true;
    sNameUpAge = age;
    std::fprintf(stderr, "pilot: Pk: naming screen up at V-blank %u\n", VBlank());
  }
  if (gZuraRizorNameIn == 0) {
    std::fprintf(stderr, "pilot: Pk done at V-blank %u\n", VBlank());
    SetKeys(0);
    gZuraRizorNamePassword = 0;
    return 1;
  }
  int d = age - sNameUpAge;
  if (d > NAMING_FRAMES) {
    std::fprintf(stderr, "pilot: hang: Pk: the naming screen takes no OK in 1200 frames at V-blank %u\n", VBlank());
    Hang(status);
  }
  // The first 120 frames leave the keys alone, then every eighth frame presses one.
  if (d < 120 || d % 8 != 0) {
    SetKeys(0);
    return 0;
  }
  // At d = 120 the beat is 15: a password gets START, a name gets A. At 128 the beat is 16 and
  // they swap. Passwords alternate the two keys, while names get START on one beat in three.
  bool start = password ? (d / 8) % 2 == 1 : (d / 8) % 3 == 1;
  SetKeys(start ? ZR_KEY_START : ZR_KEY_A);
  return 0;
}

// ---------------------------------------------------------------- list

static bool sListUp;
static int sListUpAge, sListKey;

// The number after the token's three-character prefix is the row to choose, counted from 1; 0
// cancels the list with B.
int ListStep(const ZuraRizorStatus &status, const char *token, int age) {
  int len = TokLen(token);
  int n = Num(token + 3, token + len, nullptr);
  if (age == 1) sListUp = false;
  if (!sListUp) {
    if (gZuraRizorList == 0) {
      NotYet(status, token, len, "list menu", age, false);
      return 0;
    }
    sListUp = true;
    sListKey = 0;
    sListUpAge = age;
    std::fprintf(stderr, "pilot: %.*s: list up (%d rows, cursor on row %d) at V-blank %u\n", len, token,
                 gZuraRizorListCount, gZuraRizorListRow + 1, VBlank());
    // Checked once, as the list comes up, because the cursor could never reach a row past the end.
    if (gZuraRizorListCount < n) {
      std::fprintf(stderr, "pilot: hang: %.*s: the list has only %d rows\n", len, token, gZuraRizorListCount);
      Hang(status);
    }
  }
  if (gZuraRizorList == 0) {
    std::fprintf(stderr, "pilot: %.*s done at V-blank %u: the answer is %d\n", len, token, VBlank(),
                 gZuraRizorListResult);
    SetKeys(0);
    return 1;
  }
  if (age - sListUpAge > ANSWER_FRAMES) {
    std::fprintf(stderr, "pilot: hang: %.*s: the list takes no answer in 600 frames at V-blank %u\n", len, token,
                 VBlank());
    Hang(status);
  }
  sListKey++;
  u32 key = 0;
  if (sListKey % 8 == 0) {
    // The probe's row counts from 0 and n from 1. While the two lie on different pages of high
    // rows, Left or Right turns the page. With high 7, row 0 and n 10, the pages are 0 and 1, so
    // Right goes first. Then Up or Down closes the gap, and A follows at row 9. The test for high
    // >= 1 keeps the division from a zero.
    int row = gZuraRizorListRow, high = gZuraRizorListHigh;
    if (n == 0) key = ZR_KEY_B;
    else if (high >= 1 && row / high != (n - 1) / high) key = row / high < (n - 1) / high ? ZR_KEY_RIGHT : ZR_KEY_LEFT;
    else if (row + 1 < n) key = ZR_KEY_DOWN;
    else if (row + 1 > n) key = ZR_KEY_UP;
    else key = ZR_KEY_A;
  }
  SetKeys(key);
  return 0;
}

// ---------------------------------------------------------------- waits

static int sWaitN, sWaitR0;
static bool sWaitBattle;

// Returns nonzero when the wait named by the token's second letter is over. Apart from the r and t
// kinds, it ends after a run of frames without an event, and an event starts that run again.
int WaitStep(const ZuraRizorStatus &status, const char *token, int age) {
  int len = TokLen(token);
  const char *end = token + len;
  char kind = token[1];
  if (age == 1) {
    sWaitBattle = false;
    sWaitN = 0;
    // Resets from before this step must not end it, so the count is noted on the first frame.
    if (kind == 'r') sWaitR0 = PORT_MachineResets();
  }
  if (kind == 'r') {
    if (PORT_MachineResets() > sWaitR0) return 1;
    Idle(status);
    return 0;
  }
  // This kind presses nothing through. It needs two zero frames in a row, reading the event when
  // the text state is negative.
  if (kind == 't') {
    SetKeys(0);
    int v = status.text < 0 ? status.event : status.text;
    if (v == 0) sWaitN++;
    else sWaitN = 0;
    return sWaitN > 1;
  }
  const char *arg = len > 3 ? token + 3 : end;
  if (kind == 's' && !ZuraRizorStory_Cond(status.game, arg)) {
    sWaitN = 0;
    Idle(status);
    return 0;
  }
  // Both sides are widened to 64 bits, so a negative number does not match a large unsigned zone.
  if (kind == 'z' && (s64)status.zone != (s64)Num(arg, end, nullptr)) {
    sWaitN = 0;
    Idle(status);
    return 0;
  }
  int frames = 8;
  if (kind == 'b') {
    // Free frames count only after event 2 has been seen, so the quiet field before the battle
    // does not end the wait.
    if (status.event == 2) sWaitBattle = true;
    frames = 30;
  } else if (kind == 'f' && len > 3 && token[2] == ':') {
    frames = Num(token + 3, end, nullptr);
  }
  if (status.event) {
    sWaitN = 0;
    PressEvent(status);
    return 0;
  }
  SetKeys(0);
  if (kind != 'b' || sWaitBattle) sWaitN++;
  return sWaitN >= frames;
}

// ---------------------------------------------------------------- field menu guide

static int sMenuSlot = -1;
// Directions, as DirBit bits, that left the cursor on sMenuSlot when they were tried.
static u32 sMenuBlocked;

// Needed whenever the menu opens anew; otherwise the slot remembered from the last time could mark
// a direction as blocked.
void MenuGuideReset(void) {
  sMenuSlot = -1;
  sMenuBlocked = 0;
}

static int DirBit(u32 key) {
  switch (key) {
    case ZR_KEY_UP: return 1;
    case ZR_KEY_DOWN: return 2;
    case ZR_KEY_LEFT: return 4;
    case ZR_KEY_RIGHT: return 8;
    default: return 0;
  }
}

// Call it once per press, after the cursor has had time to move: an unchanged cursor is taken as
// proof that lastDir is blocked there. A lastDir of 0 blocks nothing.
u32 MenuDir(const ZuraRizorMenuProbe &menu, u32 lastDir) {
  if (menu.saveKey) return (u32)menu.saveKey;
  if (!menu.slotsValid || menu.saveSlot < 0) return ZR_KEY_DOWN;
  if (menu.cursor == sMenuSlot) sMenuBlocked |= (u32)DirBit(lastDir);
  else sMenuBlocked = 0;
  sMenuSlot = menu.cursor;
  // Slots lie in two columns, so slot 5 is row 2, column 1. From slot 0 that gives Down first; if
  // the cursor stays at 0, Right is next, then Up.
  int row = menu.cursor / 2, col = menu.cursor % 2, trow = menu.saveSlot / 2, tcol = menu.saveSlot % 2;
  u32 cands[6];
  int n = 0;
  if (row != trow) cands[n++] = row < trow ? ZR_KEY_DOWN : ZR_KEY_UP;
  if (col != tcol) cands[n++] = col < tcol ? ZR_KEY_RIGHT : ZR_KEY_LEFT;
  cands[n++] = ZR_KEY_DOWN;
  cands[n++] = ZR_KEY_RIGHT;
  cands[n++] = ZR_KEY_UP;
  cands[n++] = ZR_KEY_LEFT;
  for (int i = 0; i < n; i++)
    if (!(sMenuBlocked & (u32)DirBit(cands[i]))) return cands[i];
  return ZR_KEY_DOWN;
}

// ---------------------------------------------------------------- the field menu's entries

bool FieldMenuLive(void) { return Fresh(gZuraRizorMenu.stamp) && gZuraRizorMenu.open; }

// Returns -1 while an event is pressed through, 0 while the keys rest, and 1 on a frame that
// presses X.
int MenuCallFrame(const ZuraRizorStatus &status, int wait) {
  if (status.event) {
    PressEvent(status);
    return -1;
  }
  SetKeys(wait < 8 ? 0 : ZR_KEY_X);
  return wait >= 8;
}

// Expects wait to start at 1. Returns 1 when the menu is live, 0 while waiting and -1 after 300
// frames.
int MenuOpenWait(int wait) {
  SetKeys(wait == 1 ? ZR_KEY_X : 0);
  if (FieldMenuLive()) {
    MenuGuideReset();
    return 1;
  }
  return wait > 300 ? -1 : 0;
}

// Works in beats of six frames. The first frame of a beat reads the cursor and chooses, and dir
// carries the choice through the rest, so the caller must keep it between calls. Returns 1 when A
// is pressed on the slot, -1 when the menu is gone.
int MenuToSlot(int wait, s32 slot, s32 key, u32 *dir) {
  if (!FieldMenuLive()) {
    SetKeys(0);
    return -1;
  }
  const ZuraRizorMenuProbe &m = gZuraRizorMenu;
  if (wait % 6 == 1 && wait > 6 && m.cursor == slot) {
    SetKeys(ZR_KEY_A);
    return 1;
  }
  if (wait % 6 == 1) {
    // MenuDir steers toward saveSlot, so a copy of the probe gets the wanted slot and the live
    // probe stays as it is.
    ZuraRizorMenuProbe toward = m;
    toward.saveSlot = slot;
    toward.saveKey = key;
    *dir = MenuDir(toward, *dir);
  }
  SetKeys(FlyPulse(wait) ? *dir : 0);
  return 0;
}

// ---------------------------------------------------------------- save

static int sSavePhase, sSaveWait, sSaveTries;
static bool sSaved;
static u32 sSaveDir;

static bool MenuUp(void) { return Fresh(gZuraRizorMenu.stamp) && gZuraRizorMenu.open == 1; }

static void TapA(void) {
  sCnt++;
  SetKeys(sCnt % 4 == 0 ? ZR_KEY_A : 0);
}

// Phases: 0 waits for a free field and presses X, 1 waits for the menu, 2 moves to SAVE, 3 answers
// the save's questions, 4 backs out to the field. Each phase change sets sSaveWait to 0, so it
// reads 1 on the next frame.
int SaveStep(const ZuraRizorStatus &status, int age) {
  if (age == 1) {
    sSavePhase = sSaveWait = sSaveTries = 0;
    sSaved = false;
    sSaveDir = 0;
    MenuGuideReset();
  }
  sSaveWait++;
  switch (sSavePhase) {
    case 0:
      if (status.event) {
        sSaveWait = 0;
        PressEvent(status);
        return 0;
      }
      if (sSaveWait > 7) {
        SetKeys(ZR_KEY_X);
        std::fprintf(stderr, "pilot: S: X at V-blank %u\n", VBlank());
        sSavePhase = 1;
        sSaveWait = 0;
      } else {
        SetKeys(0);
      }
      return 0;
    case 1:
      // X stays down for a second frame, then is released.
      SetKeys(sSaveWait == 1 ? ZR_KEY_X : 0);
      if (MenuUp()) {
        sSavePhase = 2;
        sSaveWait = 0;
      } else if (sSaveWait > MENU_OPEN_FRAMES) {
        // The first two timeouts go back to phase 0 and press X again; the third ends the run.
        if (++sSaveTries >= 3) End(status, "save: the field menu does not open");
        sSavePhase = 0;
        sSaveWait = 0;
      }
      return 0;
    case 2: {
      if (!MenuUp()) {
        SetKeys(0);
        if (sSaveWait > MENU_OPEN_FRAMES) End(status, "save: the field menu stopped taking input");
        return 0;
      }
      // Frame 1 of each six reads the cursor, frames 1 and 2 hold the direction, and the rest
      // release it. The limit of 72 frames allows twelve moves, and frame 73 still checks for SAVE
      // before giving up.
      int m = sSaveWait % 6;
      if (m == 1) {
        if (gZuraRizorMenu.onSave) {
          std::fprintf(stderr, "pilot: S: SAVE chosen at V-blank %u\n", VBlank());
          SetKeys(ZR_KEY_A);
          sSavePhase = 3;
          sSaveWait = 0;
          return 0;
        }
        sSaveDir = MenuDir(gZuraRizorMenu, sSaveDir);
      }
      SetKeys(m == 1 || m == 2 ? sSaveDir : 0);
      if (sSaveWait > CURSOR_FRAMES) End(status, "save: the cursor does not reach SAVE");
      return 0;
    }
    case 3:
      if (sSaveWait == 1) {
        SetKeys(ZR_KEY_A);
        return 0;
      }
      // -1 means no save is running. That is the end only if a state above 7 was seen before;
      // otherwise the save is still awaited.
      if (status.save == -1) {
        SetKeys(0);
        if (sSaved) {
          std::fprintf(stderr, "pilot: S: done at V-blank %u\n", VBlank());
          sSavePhase = 4;
          sSaveWait = 0;
        } else if (sSaveWait > ANSWER_FRAMES) {
          End(status, "save: the save does not start");
        }
        return 0;
      }
      if (status.save > 7) sSaved = true;
      // States 5 to 10 get no keys; the others get A on every fourth frame.
      if (status.save < 5 || status.save > 10) TapA();
      else SetKeys(0);
      return 0;
    default:
      // B closes what is still open, and the step ends on the eighth frame in a row with neither
      // event nor menu.
      if (status.event || MenuUp()) {
        sSaveWait = 0;
        sCnt++;
        SetKeys(sCnt % 4 == 0 ? ZR_KEY_B : 0);
        return 0;
      }
      SetKeys(0);
      return sSaveWait > 7;
  }
}

}  // namespace pilot
