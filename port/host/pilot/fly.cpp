// The fly step: the field menu, the party list, the member's submenu and
// the town map, to fly to a zone.
#include <cstdio>
#include <cstring>

#include "pilot/pilot.h"

namespace pilot {

// Flies to a zone by driving the field menu, the party list, the submenu and the town map in
// numbered phases, steered by what the probes report. FlyStep runs once a frame; Next changes the
// phase and zeroes sWait, which is raised before the switch, so a phase's first frame sees 1.
// Cursor keys in the party list and the submenu go out as pulses: FlyPulse is true on frames 7 and
// 8 but not on 9 to 12, which gives the cursor time to move before it is read again on frame 13. A
// phase that gives up calls Stuck, which releases the keys and ends the run.
bool FlyPulse(int n) { return n % 6 == 1 || n % 6 == 2; }

namespace {

long sFor = -1;
// Next does not clear sTries, so a menu that fails to open and an A that is not taken share one
// allowance of three. sTarget is an index into the map's places, or -1 before the lookup.
int sZone, sPhase, sWait, sTries, sTarget, sArrive, sFree;
// sSeen has bit n set once the submenu cursor has been read at position n.
u32 sDir, sSeen;
bool sAcross, sPressed;
char sLabel[32];

bool ListLive() {
  const ZuraRizorPListProbe &p = gZuraRizorPList;
  return Fresh(p.stamp) && p.state >= 2 && p.state <= 4 && p.kind == 1;
}
bool SubLive() { return Fresh(gZuraRizorPList.subStamp) && gZuraRizorPList.subCount > 0; }
bool MapLive() { return Fresh(gZuraRizorTownMap.stamp) && gZuraRizorTownMap.active; }

[[noreturn]] void Stuck(const ZuraRizorStatus &st, const char *why) {
  char reason[160];
  std::snprintf(reason, sizeof reason, "stuck: F:fly: %s", why);
  SetKeys(0);
  End(st, reason);
}

void Next(int phase) {
  sPhase = phase;
  sWait = 0;
}

}  // namespace

int FlyStep(const ZuraRizorStatus &st, const char *token, int age) {
  long id = TokenId(token);
  if (age == 1 || id != sFor) {
    sFor = id;
    // The number starts after the six characters of "F:fly:".
    sZone = Num(token + 6, NextTok(token), nullptr);
    sPhase = sWait = sTries = sArrive = sFree = 0;
    sDir = sSeen = 0;
    sAcross = sPressed = false;
    sTarget = -1;
    MenuGuideReset();
    // Zero stamps disown what earlier lists and maps left in the probes, so old data is not taken
    // for the screens of this flight.
    gZuraRizorTownMap.stamp = gZuraRizorPList.subStamp = gZuraRizorPList.stamp = 0;
    std::snprintf(sLabel, sizeof sLabel, "F:fly:%d", sZone);
  }
  sWait++;
  switch (sPhase) {
    case 0: {
      const char *g = st.game ? st.game : "";
      bool known = !std::strcmp(g, "KMV") || !std::strcmp(g, "KLV") || !std::strcmp(g, "KOV") ||
                   !std::strcmp(g, "VAZ") || !std::strcmp(g, "KYV");
      if (!known) Stuck(st, "written for Morvane, Lunvane, Ferrion, Emberoak and Frostvane only");
      if (gZuraRizorFlySlot < 0) Stuck(st, "no party member knows Fly (X:vren:SPECIES:LEVEL:1:19 gives one)");
      int call = MenuCallFrame(st, sWait);
      // A negative answer starts the call over: the next frame counts as 1 again.
      if (call < 0) sWait = 0;
      if (call <= 0) return 0;
      std::fprintf(stderr, "pilot: %s: X at V-blank %u, Fly in slot %d\n", sLabel, VBlank(), gZuraRizorFlySlot);
      Next(1);
      return 0;
    }
    case 1: {
      int open = MenuOpenWait(sWait);
      if (open > 0) {
        sDir = 0;
        Next(2);
      } else if (open < 0) {
        // Calls the menu again from phase 0; the fourth failure ends the run.
        if (++sTries > 3) Stuck(st, "the field menu does not open");
        Next(0);
      }
      return 0;
    }
    case 2: {
      const ZuraRizorMenuProbe &m = gZuraRizorMenu;
      if (FieldMenuLive() && m.partySlot < 0) Stuck(st, "the field menu has no Voskel entry");
      int r = MenuToSlot(sWait, m.partySlot, m.partyKey, &sDir);
      if (r < 0 && sWait > 300) Stuck(st, "the field menu stopped taking input");
      if (r > 0) {
        std::fprintf(stderr, "pilot: %s: A on the Voskel entry (slot %d) at V-blank %u\n", sLabel, m.partySlot,
                     VBlank());
        Next(3);
      }
      return 0;
    }
    case 3:
      // A is down for the phase's first frame only. A field menu still live after 60 frames did
      // not take it, so phase 2 checks the cursor and presses again.
      SetKeys(sWait == 1 ? ZR_KEY_A : 0);
      if (ListLive()) {
        std::fprintf(stderr, "pilot: %s: the Voskel list at V-blank %u (mode %d, cursor %d)\n", sLabel, VBlank(),
                     gZuraRizorPList.mode, gZuraRizorPList.cursor);
        // From here the guide steers a different list, so it starts afresh.
        MenuGuideReset();
        Next(4);
      } else if (sWait > 60 && FieldMenuLive()) {
        if (++sTries > 3) Stuck(st, "the field menu takes no A on the Voskel entry");
        Next(2);
      } else if (sWait > 600) {
        Stuck(st, "the Voskel list does not open");
      }
      return 0;
    case 4: {
      if (!ListLive()) {
        SetKeys(0);
        if (sWait > 600) Stuck(st, "the Voskel list stopped taking input");
        return 0;
      }
      if (gZuraRizorFlySlot < 0) Stuck(st, "the party lost its Fly move");
      // The cursor is read and the direction chosen once in six frames, at the start of a pulse,
      // so a cursor still moving is not acted on.
      if (sWait % 6 == 1) {
        if (gZuraRizorPList.cursor == gZuraRizorFlySlot) {
          std::fprintf(stderr, "pilot: %s: A on party slot %d at V-blank %u\n", sLabel, gZuraRizorFlySlot, VBlank());
          SetKeys(ZR_KEY_A);
          Next(5);
          sSeen = 0;
          sAcross = false;
          return 0;
        }
        // MenuDir works on a field-menu probe, so the party list's cursor and the wanted slot are
        // dressed up as one, with the slot in saveSlot.
        ZuraRizorMenuProbe toward = {};
        toward.slotsValid = 1;
        toward.cursor = gZuraRizorPList.cursor;
        toward.saveSlot = gZuraRizorFlySlot;
        sDir = MenuDir(toward, sDir);
      }
      SetKeys(FlyPulse(sWait) ? sDir : 0);
      return 0;
    }
    case 5: {
      // Second frame of the A that phase 4 began; the submenu is looked at from the next frame on.
      if (sWait == 1) {
        SetKeys(ZR_KEY_A);
        return 0;
      }
      if (!SubLive()) {
        SetKeys(0);
        if (sWait > 300) Stuck(st, "no submenu after A on the Voskel");
        return 0;
      }
      const ZuraRizorPListProbe &p = gZuraRizorPList;
      // The count is capped at 8 before it bounds the scan of p.sub, whatever the probe holds.
      int count = p.subCount > 8 ? 8 : p.subCount, entry = -1;
      for (int i = 0; i < count; i++)
        if (p.sub[i] == 16 + gZuraRizorFlyMove) entry = i;
      if (entry < 0) {
        std::fprintf(stderr, "pilot: %s: submenu items %d %d %d %d %d %d\n", sLabel, p.sub[0], p.sub[1], p.sub[2],
                     p.sub[3], p.sub[4], p.sub[5]);
        Stuck(st, "the submenu has no Fly entry");
      }
      if (sWait % 6 == 1) {
        if (p.subCursor == entry) {
          std::fprintf(stderr, "pilot: %s: A on Fly (submenu entry %d of %d) at V-blank %u\n", sLabel, entry, count,
                       VBlank());
          SetKeys(ZR_KEY_A);
          Next(6);
          return 0;
        }
        // Coming back to a position already read means up and down do not lead to the entry, so
        // RIGHT is tried once. With the entry at 3 and the cursor read at 2 twice, the first
        // reading sets bit 2 and the second finds it, presses RIGHT and clears sSeen. A cursor
        // outside 0 to 31 gives no bit and never counts as seen.
        u32 bit = p.subCursor >= 0 && p.subCursor < 32 ? 1u << p.subCursor : 0;
        sAcross = (sSeen & bit) != 0;
        if (sAcross) sSeen = 0;
        else sSeen |= bit;
      }
      u32 key = sAcross ? ZR_KEY_RIGHT : entry > p.subCursor ? ZR_KEY_DOWN : ZR_KEY_UP;
      SetKeys(FlyPulse(sWait) ? key : 0);
      return 0;
    }
    case 6: {
      SetKeys(sWait == 1 ? ZR_KEY_A : 0);
      const ZuraRizorTownMapProbe &t = gZuraRizorTownMap;
      if (MapLive()) {
        std::fprintf(stderr, "pilot: %s: the Town Map at V-blank %u (mode %d, %d places, cursor %d,%d)\n", sLabel,
                     VBlank(), t.mode, t.placeCount, t.cursorX, t.cursorY);
        Next(7);
      } else if (sWait > 400) {
        Stuck(st, "no Town Map (cannot fly here?)");
      }
      return 0;
    }
    case 7: {
      const ZuraRizorTownMapProbe &t = gZuraRizorTownMap;
      // Without exact positions the cursor may rest up to 2 units off the place on each axis.
      int slack = t.exact ? 0 : 2;
      if (!MapLive()) {
        SetKeys(0);
        // A stamp with active off means the map has reported its own end, and only result 2 is
        // accepted as a flight. A map that merely stops reporting falls to the time limit.
        if (t.stamp && !t.active) {
          std::fprintf(stderr, "pilot: %s: the Town Map ended at V-blank %u (result %d, zone %d)\n", sLabel, VBlank(),
                       t.result, t.zone);
          if (t.result != 2) Stuck(st, "the Town Map closed without a flight");
          Next(8);
        } else if (sWait > 300) {
          Stuck(st, "the Town Map stopped");
        }
        return 0;
      }
      if (t.busy) {
        SetKeys(0);
        return 0;
      }
      int places = t.placeCount < 0 ? 0 : t.placeCount > 64 ? 64 : t.placeCount;
      // Looked up once, then kept by index, while its position is worked out anew each frame
      // because the map may scroll.
      if (sTarget < 0) {
        for (int i = 0; i < places; i++)
          if (t.places[i].zone == sZone) sTarget = i;
        if (sTarget < 0) {
          std::fprintf(stderr, "pilot: %s: the map's places (zone:canFly):", sLabel);
          for (int i = 0; i < places; i++) std::fprintf(stderr, " %d:%d", t.places[i].zone, t.places[i].canFly);
          std::fprintf(stderr, "\n");
          Stuck(st, "the zone is no place on the Town Map");
        }
        if (!t.places[sTarget].canFly) Stuck(st, "the zone's town is not visited (canFly 0)");
        std::fprintf(stderr, "pilot: %s: place %d at %d,%d (scroll %d,%d), the cursor at %d,%d\n", sLabel, sTarget,
                     t.places[sTarget].x, t.places[sTarget].y, t.scrollX, t.scrollY, t.cursorX, t.cursorY);
      }
      // Scroll plus place is compared with the cursor. With scrollX 16, place x 40 and slack 2 the
      // aim is 56: a cursor at 50 gets RIGHT, and one at 54 gets no key. Both axes may move at
      // once.
      s64 px = (s64)t.scrollX + t.places[sTarget].x, py = (s64)t.scrollY + t.places[sTarget].y;
      u32 key = 0;
      if (px > (s64)t.cursorX + slack) key |= ZR_KEY_RIGHT;
      else if (px < (s64)t.cursorX - slack) key |= ZR_KEY_LEFT;
      if (py > (s64)t.cursorY + slack) key |= ZR_KEY_DOWN;
      else if (py < (s64)t.cursorY - slack) key |= ZR_KEY_UP;
      // Being within the slack is not enough: the map itself must name the target in placeAt and
      // placePicked. A then goes out on two frames in eight and repeats until the map closes.
      if (!key && t.placeAt == sTarget && t.placePicked == sTarget && sWait % 8 < 2) {
        // sPressed only keeps the log to one line; it does not stop later presses.
        if (!sPressed)
          std::fprintf(stderr, "pilot: %s: A on the place at V-blank %u (cursor %d,%d)\n", sLabel, VBlank(), t.cursorX,
                       t.cursorY);
        sPressed = true;
        key = ZR_KEY_A;
      }
      SetKeys(key);
      if (sWait > 1500) Stuck(st, "the cursor did not reach the place");
      return 0;
    }
    default:
      SetKeys(0);
      sArrive++;
      // The 60 frames must be in a row: an event or another zone starts the count again, so the
      // landing scene is over before the step ends.
      if ((s64)st.zone == sZone && !st.event) sFree++;
      else sFree = 0;
      if (sFree >= 60) {
        std::fprintf(stderr, "pilot: %s done at %d,%d zone %u (V-blank %u)\n", sLabel, st.x, st.z, st.zone, VBlank());
        return 1;
      }
      if (sArrive > 2400) {
        std::fprintf(stderr, "pilot: %s: in zone %u after 2400 frames\n", sLabel, st.zone);
        Stuck(st, "the flight did not arrive");
      }
      return 0;
  }
}

}  // namespace pilot
