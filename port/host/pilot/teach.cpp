// The teach step: a move from the bag's TMs and HMs pocket, through the
// field menu, the bag, the party list and its learning questions.
#include <cstdio>
#include <cstring>

#include "pilot/pilot.h"

namespace pilot {

// Drives the game from the open field to a learned move, one step of a phase machine per call.
// TeachStep checks the party, opens the field menu, then the Bag, picks the item and Use, picks
// the party slot, answers the learning questions, and backs out to the field. It sees the game
// through probes stamped with a V-blank number, and a stamp counts as live for three V-blanks: 100
// is fresh at 103 and stale at 104, and 0 is never fresh. It returns 0 while working and 1 when
// the party shows the result; every failure goes through Stuck.
bool TeachFresh(s32 stamp, u32 now) { return stamp != 0 && (u32)stamp + 3 >= now; }

namespace {

// The id of the token the state below belongs to; a different id starts the step afresh.
long sFor = -1;
// sWait counts calls in the present phase and sTotal calls for the token. sTries survives a phase
// change, so phases 1, 3 and 5 draw on one count of retries. The slots hold -1 until found.
int sItem, sSpecies, sForget, sPhase, sWait, sTotal, sTries, sSlot, sForgetSlot, sMove, sFree;
bool sAsked;
u32 sDir;
int sLast = -1;
char sLabel[32];

bool Live(s32 stamp) { return TeachFresh(stamp, VBlank()); }
bool BagLive() { return Live(gZuraRizorBag.stamp) && gZuraRizorBag.active; }
bool BagMenuOpen() { return gZuraRizorBag.menuCount > 0; }
bool ListFresh() { return Live(gZuraRizorPList.stamp); }
// Narrower than ListFresh: the list must also be in states 2 to 4 with kind 1. Phase 8 needs
// states 7 and 9 as well, so it asks ListFresh for those.
bool ListLive() {
  const ZuraRizorPListProbe &p = gZuraRizorPList;
  return ListFresh() && p.state >= 2 && p.state <= 4 && p.kind == 1;
}
bool SubLive() { return Live(gZuraRizorPList.subStamp) && gZuraRizorPList.subCount > 0; }
bool SkillFresh() { return Live(gZuraRizorSkill.stamp); }

// Callers rely on this not returning: the lines after a failed check index arrays with the slot
// that check was about. Keys are released before the run ends.
[[noreturn]] void Stuck(const ZuraRizorStatus &st, const char *why) {
  char reason[200];
  std::snprintf(reason, sizeof reason, "stuck: F:teach: %s", why);
  SetKeys(0);
  End(st, reason);
}

// TeachStep raises sWait before its switch, so the first call in the new phase sees 1. Phases 3, 5
// and 8 press A on exactly that call.
void Next(int phase) {
  sPhase = phase;
  sWait = 0;
}

bool Knows(int slot, int move) {
  for (int i = 0; i < 4; i++)
    if (gZuraRizorParty[slot].moves[i] == move) return true;
  return false;
}

// A cursor key toward `target` in a menu of two columns.
u32 Toward(s32 cursor, s32 target, u32 *dir) {
  // Borrows MenuDir by putting the target in the save slot of a throwaway menu probe. The last
  // direction goes in and the new one is stored, so the caller's variable carries the choice from
  // call to call.
  ZuraRizorMenuProbe t = {};
  t.slotsValid = 1;
  t.cursor = cursor;
  t.saveSlot = target;
  return *dir = MenuDir(t, *dir);
}

}  // namespace

int TeachStep(const ZuraRizorStatus &st, const char *token, int age) {
  long id = TokenId(token);
  const char *end = NextTok(token);
  // The age test restarts the state when the same token comes round again with an unchanged id.
  if (age == 1 || id != sFor) {
    sFor = id;
    // Skips the eight characters of "F:teach:". With 300:25:33 behind it, the item is 300, the
    // species 25 and the move to forget 33. A missing number stays 0, which phase 0 rejects for
    // the species and takes as "forget nothing" for the move.
    const char *p = token + 8, *e;
    sItem = Num(p, end, &e);
    sSpecies = sForget = 0;
    if (e < end && *e == ':') sSpecies = Num(e + 1, end, &e);
    if (e < end && *e == ':') sForget = Num(e + 1, end, &e);
    sPhase = sWait = sTotal = sTries = sFree = 0;
    sSlot = sForgetSlot = sMove = -1;
    sAsked = false;
    sDir = 0;
    MenuGuideReset();
    // Zero stamps keep screens seen before this token from passing as live; each must be stamped
    // again first.
    gZuraRizorBag.stamp = gZuraRizorSkill.stamp = gZuraRizorPList.subStamp = gZuraRizorPList.stamp = 0;
    gZuraRizorBag.active = 0;
    std::snprintf(sLabel, sizeof sLabel, "F:teach:%d", sItem);
  }
  sWait++;
  sTotal++;
  const ZuraRizorBagProbe &bag = gZuraRizorBag;
  const ZuraRizorPListProbe &list = gZuraRizorPList;
  if (sTotal % 60 == 0 && sWait > 60)
    std::fprintf(stderr,
                 "pilot: %s: phase %d wait %d: menu %d bag %d/%d pocket %d idx %d menu %d/%d list %d st %d/%d ask %d "
                 "msg %d sub %d/%d skill %d cur %d conf %d\n",
                 sLabel, sPhase, sWait, FieldMenuLive(), BagLive(), bag.mode, bag.pocket, bag.index, BagMenuOpen(),
                 bag.menuCursor, ListFresh(), list.state, list.kind, gZuraRizorPListTeach.ask,
                 gZuraRizorPListTeach.message, SubLive(), list.subCursor, SkillFresh(), gZuraRizorSkill.cursor,
                 gZuraRizorSkill.confirm);
  // decide is true on calls 1, 7, 13 and so on of a phase, so a cursor is judged once in six
  // calls.
  bool pulse = FlyPulse(sWait), decide = sWait % 6 == 1;
  switch (sPhase) {
    case 0: {
      const char *g = st.game ? st.game : "";
      if (std::strcmp(g, "KMV") && std::strcmp(g, "KLV")) Stuck(st, "written for Morvane and Lunvane only");
      if (sItem < 1 || sSpecies < 1) Stuck(st, "want F:teach:ITEM:SPECIES[:FORGET] (numbers: item, species, move)");
      sSlot = -1;
      int count = gZuraRizorPartyCount < 0 ? 0 : gZuraRizorPartyCount > 6 ? 6 : gZuraRizorPartyCount;
      // Runs downward so that the lowest slot wins: with the species in slots 4 and 1, 1 is
      // written last.
      for (int i = count - 1; i >= 0; i--)
        if (gZuraRizorParty[i].species == sSpecies) sSlot = i;
      if (sSlot < 0) Stuck(st, "no party member of that species");
      const ZuraRizorPartyEntry &e = gZuraRizorParty[sSlot];
      // A filled fourth entry means there is no free one, so learning would need a move to give
      // up.
      if (e.moves[3] && !sForget)
        Stuck(st, "it knows 4 moves: give the move to forget (F:teach:ITEM:SPECIES:FORGET)");
      sForgetSlot = -1;
      if (sForget) {
        for (int i = 0; i < 4; i++)
          if (e.moves[i] == sForget) sForgetSlot = i;
        if (sForgetSlot < 0) {
          std::fprintf(stderr, "pilot: %s: slot %d knows moves %d %d %d %d\n", sLabel, sSlot, e.moves[0], e.moves[1],
                       e.moves[2], e.moves[3]);
          Stuck(st, "it does not know the move to forget");
        }
      }
      int call = MenuCallFrame(st, sWait);
      // A negative answer starts the wait over, so the next call counts from 1 again; zero just
      // waits.
      if (call < 0) sWait = 0;
      if (call <= 0) return 0;
      std::fprintf(stderr, "pilot: %s: X at V-blank %u, species %d in slot %d, forget %d (slot %d)\n", sLabel, VBlank(),
                   sSpecies, sSlot, sForget, sForgetSlot);
      Next(1);
      return 0;
    }
    case 1: {
      int open = MenuOpenWait(sWait);
      if (open > 0) {
        Next(2);
      } else if (open < 0) {
        // The fourth failure ends the run, counting retries from the other phases too.
        if (++sTries > 3) Stuck(st, "the field menu does not open");
        Next(0);
      }
      return 0;
    }
    case 2: {
      const ZuraRizorMenuProbe &m = gZuraRizorMenu;
      if (FieldMenuLive() && m.bagSlot < 0) Stuck(st, "the field menu has no Bag entry");
      int r = MenuToSlot(sWait, m.bagSlot, m.saveKey, &sDir);
      if (r < 0 && sWait > 300) Stuck(st, "the field menu stopped taking input");
      if (r > 0) {
        std::fprintf(stderr, "pilot: %s: A on the Bag entry (slot %d) at V-blank %u\n", sLabel, m.bagSlot, VBlank());
        Next(3);
      }
      return 0;
    }
    case 3:
      // A goes down on the first call only. If the field menu is still live after 60 calls, the
      // press counts as lost and phase 2 steers to the entry again.
      SetKeys(sWait == 1 ? ZR_KEY_A : 0);
      if (BagLive() && bag.mode == 1) {
        std::fprintf(stderr, "pilot: %s: the Bag at V-blank %u (pocket %d, index %d of %d)\n", sLabel, VBlank(),
                     bag.pocket, bag.index, bag.count);
        Next(4);
      } else if (sWait > 60 && FieldMenuLive()) {
        if (++sTries > 3) Stuck(st, "the field menu takes no A on the Bag entry");
        Next(2);
      } else if (sWait > 600) {
        Stuck(st, "the Bag does not open");
      }
      return 0;
    case 4: {
      if (!(BagLive() && bag.mode == 1)) {
        SetKeys(0);
        if (sWait > 300) Stuck(st, "the Bag's list stopped taking keys");
        return 0;
      }
      if (bag.pocket != 2) {
        SetKeys(pulse ? (bag.pocket < 2 ? ZR_KEY_RIGHT : ZR_KEY_LEFT) : 0);
        if (sWait > 600) Stuck(st, "the Bag does not go to the TMs and HMs pocket");
        return 0;
      }
      int at = -1, count = bag.count < 0 ? 0 : bag.count > 128 ? 128 : bag.count;
      for (int i = 0; i < count; i++)
        if (bag.items[i] == sItem) at = i;
      if (at < 0) Stuck(st, "the TMs and HMs pocket has no such item");
      // With decide true on calls 1 and 7, the lower limit rules out the first call, so the
      // earliest press comes on call 7, after the index has had time to follow the pocket change.
      if (sWait >= 7 && decide && bag.index == at) {
        std::fprintf(stderr, "pilot: %s: A on the item (index %d) at V-blank %u\n", sLabel, at, VBlank());
        SetKeys(ZR_KEY_A);
        Next(5);
        return 0;
      }
      SetKeys(pulse ? (bag.index < at ? ZR_KEY_DOWN : ZR_KEY_UP) : 0);
      if (sWait > 1200) Stuck(st, "the Bag's cursor does not reach the item");
      return 0;
    }
    case 5: {
      // Phase 4 set A on its last call and this sets it once more, so the key is down for two
      // calls running. Phase 8 does the same after phase 7.
      if (sWait == 1) {
        SetKeys(ZR_KEY_A);
        return 0;
      }
      if (!(BagLive() && bag.mode == 2 && BagMenuOpen())) {
        SetKeys(0);
        if (BagLive() && bag.mode == 1 && sWait > 60) {
          if (++sTries > 5) Stuck(st, "the Bag's list takes no A on the item");
          Next(4);
        } else if (sWait > 300) {
          Stuck(st, "no item menu after A on the item");
        }
        return 0;
      }
      int use = -1, n = bag.menuCount > 4 ? 4 : bag.menuCount;
      // Looks for the entry by its value 0, since its place in the menu is not fixed; running
      // downward keeps the first match.
      for (int i = n - 1; i >= 0; i--)
        if (bag.menu[i] == 0) use = i;
      if (use < 0) Stuck(st, "the item's menu has no Use");
      if (decide && bag.menuCursor == use) {
        std::fprintf(stderr, "pilot: %s: A on Use (entry %d) at V-blank %u\n", sLabel, use, VBlank());
        SetKeys(ZR_KEY_A);
        Next(6);
        return 0;
      }
      SetKeys(pulse ? (bag.menuCursor < use ? ZR_KEY_DOWN : ZR_KEY_UP) : 0);
      return 0;
    }
    case 6:
      if (ListLive()) {
        // The token names only the item. The move it teaches is known from here on, and phase 9
        // needs it to check the result.
        sMove = gZuraRizorPListTeach.move;
        std::fprintf(stderr, "pilot: %s: the Voskel list at V-blank %u (mode %d, move %d, cursor %d)\n", sLabel,
                     VBlank(), list.mode, sMove, list.cursor);
        if (Knows(sSlot, sMove)) Stuck(st, "it already knows the move");
        MenuGuideReset();
        Next(7);
        return 0;
      }
      if (BagLive() && (bag.mode == 3 || bag.mode == 5 || (bag.mode == 0 && !BagMenuOpen()))) {
        SetKeys(pulse ? ZR_KEY_A : 0);
        if (bag.mode == 5) Stuck(st, "the Bag will not use the item (its message, then the list)");
      } else if (BagLive() && bag.mode == 4 && BagMenuOpen()) {
        // In this menu entry 0 is the one wanted: from cursor 1 it presses UP, then A.
        SetKeys(pulse ? (bag.menuCursor == 0 ? ZR_KEY_A : ZR_KEY_UP) : 0);
      } else if (BagLive() && bag.mode == 1 && sWait > 120) {
        Stuck(st, "the Bag went back to its list without teaching");
      } else {
        SetKeys(0);
      }
      if (sWait > 1200) Stuck(st, "no Voskel list after the TM's question");
      return 0;
    case 7:
      if (!ListLive()) {
        SetKeys(0);
        if (sWait > 600) Stuck(st, "the Voskel list stopped taking input");
        return 0;
      }
      if (decide && list.cursor == sSlot) {
        std::fprintf(stderr, "pilot: %s: A on party slot %d at V-blank %u\n", sLabel, sSlot, VBlank());
        SetKeys(ZR_KEY_A);
        sAsked = false;
        Next(8);
        return 0;
      }
      // The direction is worked out anew only on decide calls; the pulses between them repeat it.
      if (decide) Toward(list.cursor, sSlot, &sDir);
      SetKeys(pulse ? sDir : 0);
      return 0;
    // The order of the tests matters: the move page comes first, then a question, then a message,
    // and only then the signs of failure or of the end. Each earlier case returns, so a list still
    // asking is not taken for a finished one.
    case 8: {
      if (sWait == 1) {
        SetKeys(ZR_KEY_A);
        return 0;
      }
      const ZuraRizorPListTeachProbe &t = gZuraRizorPListTeach;
      if (ListFresh()) {
        // Packs three values into one number, so a change in any prints a line: state 9, ask 1
        // with a live menu gives 911.
        int v = list.state * 100 + t.ask * 10 + SubLive();
        if (v != sLast)
          std::fprintf(stderr, "pilot: %s: the list's state %d (ask %d, menu %d: cursor %d of %d) at V-blank %u\n",
                       sLabel, list.state, t.ask, SubLive(), list.subCursor, list.subCount, VBlank());
        sLast = v;
      }
      // Holds A for two calls in every eight: 8 and 9, then 16 and 17.
      bool tap = sWait % 8 == 0 || sWait % 8 == 1;
      if (SkillFresh()) {
        const ZuraRizorSkillProbe &s = gZuraRizorSkill;
        sAsked = true;
        // A confirms a move only when the cursor is on the chosen slot and that slot still shows
        // the move to forget. With slot 2 wanted, cursor 0 goes down and cursor 4 goes up.
        if (s.busy) SetKeys(0);
        else if (s.confirm) SetKeys(tap ? ZR_KEY_A : 0);
        else if (s.cursor == sForgetSlot && sForgetSlot >= 0 && s.moves[sForgetSlot] == sForget) SetKeys(tap ? ZR_KEY_A : 0);
        else SetKeys(pulse ? (s.cursor < sForgetSlot || s.cursor > 4 ? ZR_KEY_DOWN : ZR_KEY_UP) : 0);
        if (sWait > 1800) Stuck(st, "the move page takes no A on the move to forget (an HM move cannot be forgotten)");
        return 0;
      }
      if (ListFresh() && list.state == 9 && SubLive()) {
        sAsked = true;
        if (t.ask != 1 && t.ask != 2) Stuck(st, "the list asks a question the pilot does not know");
        if (t.ask == 2 && !sForget) Stuck(st, "the list asks to give up learning (no move to forget)");
        // Question 1 takes entry 14 and question 2, about giving up, takes entry 15. The entry is
        // found by value: with 15 at place 1, cursor 0 presses DOWN and then A.
        int want = t.ask == 1 ? 14 : 15, at = -1, n = list.subCount > 8 ? 8 : list.subCount;
        for (int i = 0; i < n; i++)
          if (list.sub[i] == want) at = i;
        if (at < 0) Stuck(st, "the list's question has no Yes or No");
        if (list.subCursor == at) SetKeys(tap ? ZR_KEY_A : 0);
        else SetKeys(pulse ? (list.subCursor < at ? ZR_KEY_DOWN : ZR_KEY_UP) : 0);
        return 0;
      }
      if (ListFresh() && list.state == 7) {
        SetKeys(sWait % 8 == 1 ? ZR_KEY_A : 0);
        return 0;
      }
      // Only a list that never asked anything counts as a refusal; once a question or the move
      // page was seen, sAsked holds this test off.
      if (ListLive() && list.mode == 6 && !sAsked && sWait > 120)
        Stuck(st, "the list did not teach it (it cannot learn the move?)");
      // Three ways to be done: the Bag's list is back, the field menu is back, or neither list nor
      // Bag is fresh and no event runs. The last needs 60 calls, so a short gap between screens
      // does not pass for the end.
      if ((BagLive() && bag.mode == 1) || FieldMenuLive() || (sWait > 60 && !ListFresh() && !Live(bag.stamp) && !st.event)) {
        std::fprintf(stderr, "pilot: %s: the list is done at V-blank %u (bag %d, menu %d)\n", sLabel, VBlank(),
                     BagLive(), FieldMenuLive());
        Next(9);
        return 0;
      }
      SetKeys(0);
      if (sWait > 3000) Stuck(st, "the learning does not end");
      return 0;
    }
    case 9: {
      if (BagLive() || FieldMenuLive()) {
        SetKeys(pulse ? ZR_KEY_B : 0);
        sFree = 0;
      } else if (st.event || ListFresh()) {
        SetKeys(0);
        sFree = 0;
      } else {
        SetKeys(0);
        sFree++;
      }
      // Asks for 30 quiet calls in a row. A menu, list or event on the 29th sets the count back to
      // 0.
      if (sFree >= 30) {
        const ZuraRizorPartyEntry &e = gZuraRizorParty[sSlot];
        std::fprintf(stderr, "pilot: %s: slot %d moves %d %d %d %d (V-blank %u)\n", sLabel, sSlot, e.moves[0],
                     e.moves[1], e.moves[2], e.moves[3], VBlank());
        // Success is read from the party's moves, not from the keys pressed: the new move must be
        // there and the forgotten one gone.
        if (!Knows(sSlot, sMove) || (sForget && Knows(sSlot, sForget)))
          Stuck(st, "the move is not in its slots after the list");
        std::fprintf(stderr, "pilot: %s done: species %d knows move %d\n", sLabel, sSpecies, sMove);
        return 1;
      }
      if (sWait > 1200) Stuck(st, "the Bag or the field menu does not close");
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace pilot
