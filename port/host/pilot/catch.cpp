// The catch step: walk to and fro in grass until a wild battle, throw the
// ball through the battle's menus, and check that the party grew; and the
// catch of a scripted battle that a talk starts.
#include <cstdio>
#include <cstring>

#include "pilot/pilot.h"

namespace pilot {

namespace {

// KEYS_MAX is a string length without the terminator. TAP_FRAMES goes to TapList as n, where one
// key entry lasts n + 2 calls, so 22 here.
enum : int { KEYS_MAX = 47, TAP_FRAMES = 20 };

// sPhase is 0 while walking, 1 in the battle and 2 back in the field. sSeq tracks the battle's
// screens: 1 the action menu, 2 the Bag, 3 the Bag closed again. It makes the work due on a screen
// change run once.
int sPhase, sTx, sX0, sDir, sParty, sSeq, sFree, sBagFrames, sTries, sTextFrames, sKeysDone, sYesNoAge, sBall;
bool sYesNo;
u32 sStartV;
// The entry reached in the key list, then the calls spent on that entry.
int sTap[2];
char sBallKeys[KEYS_MAX + 1];
int sShotN;
// The catch talk's own age and question state.
int sTalkAge, sTalkYesNoAge;
bool sTalkYesNo;

// Releases the keys and undoes the encounter and catch settings first, since End does not come
// back.
[[noreturn]] void Fail(const ZuraRizorStatus &st, const char *why) {
  SetKeys(0);
  sEncOverride = 1;
  gZuraRizorCatch = 0;
  End(st, why);
}

// Answers a field question no while one is up; true while it runs.
bool AnswerNo(const ZuraRizorStatus &st, bool *running, int *age) {
  // Once begun, the answer runs until YesNoStep reports its end, even if the question flag drops
  // meanwhile. The age restarts with each question, so YesNoStep first sees 1.
  if (!*running && !gZuraRizorFieldYesNo) return false;
  if (!*running) *age = 0;
  *running = true;
  if (YesNoStep(st, "Pn", ++*age)) *running = false;
  return true;
}

}  // namespace

// The counter moves on only when shots are enabled, so the limits on sShotN that the callers test
// count shots really asked for.
void CatchShot(const char *name) {
  static const bool on = EnvOn("QZPORT_CATCH_SHOTS");
  if (!on) return;
  char shot[60];
  std::snprintf(shot, sizeof shot, "c%02d-%s", sShotN, name);
  PORT_ShotRequest(shot);
  sShotN++;
}

// Builds the Bag's key list for one ball in sBallKeys. The page holds six slots in two columns.
// With the ball at index 3 and the cursor on 0, the list is "R,a,R,D,a,a": one column right, one
// row down, then two presses. Returns 0 if the ball is missing or on another page, as no page is
// turned here.
int BallKeys(int item) {
  int n = 0, at = -1;
  for (; n < 20 && gZuraRizorBalls[n]; n++)
    if (at < 0 && gZuraRizorBalls[n] == item) at = n;
  if (at < 0 || at / 6 != gZuraRizorBattle.bagPage) {
    std::fprintf(stderr, "pilot: C:ball: item %d is not on the Bag's page %d (balls in the bag: %d)\n", item,
                 gZuraRizorBattle.bagPage, n);
    return 0;
  }
  // The second modulo folds a negative cursor into 0..5: -1 becomes 5.
  int slot = at % 6, cursor = ((gZuraRizorBattle.bagCursor % 6) + 6) % 6;
  int used = std::snprintf(sBallKeys, sizeof sBallKeys, "R,a");
  auto add = [&](const char *k) {
    if (used + 2 <= KEYS_MAX) used += std::snprintf(sBallKeys + used, sizeof sBallKeys - used, "%s", k);
  };
  if (slot % 2 != cursor % 2) add(slot % 2 > cursor % 2 ? ",R" : ",L");
  for (int r = cursor / 2; r < slot / 2; r++) add(",D");
  for (int r = cursor / 2; r > slot / 2; r--) add(",U");
  if (used + 4 <= KEYS_MAX) add(",a,a");
  std::fprintf(stderr, "pilot: C:ball: item %d is slot %d (the cursor starts on %d): keys %s\n", item, slot, cursor,
               sBallKeys);
  return 1;
}

// An environment list wins over everything. The keys made by BallKeys come next, for the Bag alone
// (which is 1), and the fixed lists last.
const char *CatchKeys(int which) {
  const char *v = Env(which ? "QZPORT_CATCH_KEYS1" : "QZPORT_CATCH_KEYS0");
  if (v && *v) return v;
  if (which && sBallKeys[0]) return sBallKeys;
  return which ? "R,a,a,a" : "D,R,U,L,a";
}

// Plays a comma-separated key list, one call per frame step. It finds its entry again from the
// start each time, so the list must stay the same until state is reset. Returns 1, with the keys
// released, once the list is used up.
int TapList(int *state, const char *list, int n) {
  const char *p = list;
  for (int i = 0; i < state[0] && *p; i++) {
    p = std::strchr(p, ',');
    // After the last entry there is no comma, so p moves to the terminator and the list counts as
    // finished.
    p = p ? p + 1 : list + std::strlen(list);
  }
  if (!*p) {
    SetKeys(0);
    return 1;
  }
  char entry[16];
  size_t len = std::strcspn(p, ",");
  if (len > 15) len = 15;
  std::memcpy(entry, p, len);
  entry[len] = 0;
  // The entry is held for its first two calls and released for the rest, which lets the next entry
  // register as a new press even if it is the same key.
  SetKeys(state[1] < 2 ? KeyBits(entry, nullptr) : 0);
  state[1]++;
  if (state[1] == n + 1) CatchShot(entry);
  if (state[1] >= n + 2) {
    state[0]++;
    state[1] = 0;
  }
  return 0;
}

// Runs one step of the catch and returns 1 when the party has grown, 0 while it goes on. The first
// call must have age 1, because that resets the state left by an earlier catch.
int CatchStep(const ZuraRizorStatus &st, int age, const char *token) {
  bool talk = Starts(token, "C:talk");
  if (age == 1) {
    if (!talk) sEncOverride = 0;
    gZuraRizorCatch = 1;
    sPhase = sSeq = sFree = sBagFrames = sTries = sTextFrames = sKeysDone = sYesNoAge = 0;
    sYesNo = false;
    sTap[0] = sTap[1] = 0;
    const char *end = NextTok(token);
    // Without a ball number sBall stays 0, which skips both BallKeys and the check of the thrown
    // item.
    sBall = Starts(token, "C:ball:") ? Num(token + 7, end, nullptr) : 0;
    sBallKeys[0] = 0;
    sParty = gZuraRizorPartyCount;
    sX0 = st.x;
    sStartV = VBlank();
    sDir = 1;
    sTx = st.x + 1;
    if (talk) {
      sPhase = 1;
      // Clears the probe so that stamps and items of an earlier battle are not taken for this one.
      std::memset(&gZuraRizorBattle, 0, sizeof gZuraRizorBattle);
      std::fprintf(stderr, "pilot: Cc: the scripted battle is a catch, party %d (V-blank %u)\n", sParty, VBlank());
    } else {
      WalkTo(st, sTx, st.z, 1);
      std::fprintf(stderr, "pilot: C:ball: encounters on at %d,%d, party %d (V-blank %u)\n", st.x, st.z, sParty,
                   VBlank());
    }
  }
  // The unsigned difference stays right when the V-blank counter wraps round.
  if (VBlank() - sStartV > (u32)TokenTimeout()) {
    SetKeys(0);
    sEncOverride = 1;
    gZuraRizorCatch = 0;
    std::fprintf(stderr, "pilot: timeout: C:ball not done in %u V-blanks (phase %d, tries %d)\n", VBlank() - sStartV,
                 sPhase, sTries);
    End(st, "timeout");
  }
  bool battle = BattleOn();
  if (sPhase == 0) {
    if (!battle) {
      if (st.event) {
        PressEvent(st);
        return 0;
      }
      // Result 1 swaps the goal between the start tile and its neighbour, result 2 tries the other
      // side. From x 10 the goals run 11, 10, 11, and after a 2 the next goal is 9.
      int r = WalkTo(st, sTx, st.z, 0);
      if (r == 1) {
        sTx = sTx == sX0 ? sX0 + sDir : sX0;
        WalkTo(st, sTx, st.z, 1);
      } else if (r == 2) {
        sDir = -sDir;
        sTx = sX0 + sDir;
        WalkTo(st, sTx, st.z, 1);
      }
      return 0;
    }
    std::memset(&gZuraRizorBattle, 0, sizeof gZuraRizorBattle);
    std::fprintf(stderr, "pilot: C:ball: a wild battle at V-blank %u\n", VBlank());
    // Falls through, so the battle's first frame is already handled by phase 1.
    sPhase = 1;
  }
  if (sPhase == 1) {
    if (!battle) {
      sPhase = 2;
      SetKeys(0);
      std::fprintf(stderr, "pilot: C:ball: the battle is over at V-blank %u\n", VBlank());
      return 0;
    }
    bool menu = Fresh(gZuraRizorBattle.menuStamp), bag = Fresh(gZuraRizorBattle.bagStamp);
    if (!menu && !bag) {
      // The Bag was up and is now gone, so the probe tells what was thrown. Setting sSeq to 3
      // keeps this from running again on each following text frame.
      if (sSeq == 2) {
        const ZuraRizorBattleProbe &b = gZuraRizorBattle;
        std::fprintf(stderr, "pilot: C:ball: the Bag closed: item %d pocket %d done %d ballError %d (V-blank %u)\n",
                     b.item, b.pocket, b.done, b.ballError, VBlank());
        sSeq = 3;
        if (sBall && b.item && b.item != sBall) {
          std::fprintf(stderr, "pilot: C:ball: item %d went, %d was asked for\n", b.item, sBall);
          Fail(st, "catch failed: another ball");
        }
        if (!b.item || b.ballError) {
          std::fprintf(stderr, "pilot: C:ball: no ball was thrown (try %d)\n", ++sTries);
          // Tries add up over the whole step, not per turn; the third one without a throw ends the
          // run.
          if (sTries >= 3) Fail(st, "catch failed: no ball thrown");
        }
      }
      if (sTextFrames++ % 60 == 0 && sShotN < 60) CatchShot("text");
      PressEvent(st);
      return 0;
    }
    if (menu) {
      // Also true after a failed throw, so every return of the menu plays its key list from the
      // start.
      if (sSeq != 1) {
        sSeq = 1;
        sTap[0] = sTap[1] = 0;
        std::fprintf(stderr, "pilot: C:ball: the action menu is up at V-blank %u\n", VBlank());
        CatchShot("menu");
      }
      TapList(sTap, CatchKeys(0), TAP_FRAMES);
      return 0;
    }
    if (sSeq != 2) {
      sSeq = 2;
      sTap[0] = sTap[1] = 0;
      sBagFrames = sKeysDone = 0;
      std::fprintf(stderr, "pilot: C:ball: the Bag is up at V-blank %u\n", VBlank());
      CatchShot("bag");
      if (sBall && !BallKeys(sBall)) Fail(st, "catch failed: ball not in the Bag");
    }
    // The keys stay released for the Bag's first 39 calls, and tapping starts on the 40th.
    if (sBagFrames++ < 39) {
      SetKeys(0);
      return 0;
    }
    // sKeysDone counts only the calls after the list has run out. From the 301st on, B is tapped,
    // two calls down and two up, to leave a Bag that is still open.
    if (TapList(sTap, CatchKeys(1), TAP_FRAMES) && ++sKeysDone > 300) SetKeys(sKeysDone % 4 < 2 ? ZR_KEY_B : 0);
    return 0;
  }
  // Questions come before the event branch, so that PressEvent does not act on them.
  if (AnswerNo(st, &sYesNo, &sYesNoAge)) {
    sFree = 0;
    return 0;
  }
  if (st.event) {
    sFree = 0;
    if (sTextFrames++ % 30 == 0 && sShotN < 80) CatchShot("field");
    PressEvent(st);
    return 0;
  }
  SetKeys(0);
  // Needs 30 calls in a row without a question or event; either one sets sFree back to 0.
  if (++sFree < 30) return 0;
  std::fprintf(stderr, "pilot: C:ball: party %d -> %d\n", sParty, gZuraRizorPartyCount);
  sEncOverride = 1;
  gZuraRizorCatch = 0;
  // An unchanged party count is a failure too, whatever the battle itself reported.
  if (gZuraRizorPartyCount <= sParty) End(st, "catch failed");
  return 1;
}

// Moves sCatchTalk from 1 (waiting for the battle) to 2 (catching) to 3 (battle over). In state 3
// a further battle is just pressed through, so one talk makes one catch.
void CatchTalk(const ZuraRizorStatus &st) {
  if (BattleOn()) {
    if (sCatchTalk == 3) {
      PressEvent(st);
      return;
    }
    if (sCatchTalk == 1) {
      sCatchTalk = 2;
      // The increment below makes this 1, the age at which CatchStep resets itself.
      sTalkAge = 0;
      sTalkYesNo = false;
    }
    CatchStep(st, ++sTalkAge, "C:talk");
    return;
  }
  if (sCatchTalk == 2) {
    sCatchTalk = 3;
    gZuraRizorCatch = 0;
  }
  if (sCatchTalk == 3 && AnswerNo(st, &sTalkYesNo, &sTalkYesNoAge)) return;
  PressEvent(st);
}

}  // namespace pilot
