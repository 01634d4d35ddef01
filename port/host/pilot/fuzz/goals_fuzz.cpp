// Goal tokens as a pilot script may hold them. Each token parses into a
// whole goal or into none: a refused token leaves the record clear and a
// message cut to the buffer; an accepted one has its kind's fields in range
// and, written back in the token's own form, parses to the same record.
#include <cstdio>
#include <cstring>
#include <string>

#include "pilot/pilot.h"
#include "pilot/planner.h"
#include "testsupport/fuzz_check.h"

namespace {

// The token that names `g`.
std::string Text(const ZuraRizorGoal &g) {
  static const char *const kWord[] = {"", "warp:", "npc:", "item:", "trig:", "bg:", "", "wall:", "ride:"};
  char b[96];
  if (g.kind == 0) std::snprintf(b, sizeof b, "G:%d,%d", g.x, g.z);
  else if (g.kind == 6) std::snprintf(b, sizeof b, "G:rail:%d,%d,%d", g.n, g.x, g.z);
  else {
    const bool mayTalk = g.kind == 2 || g.kind == 3 || g.kind == 5;
    std::snprintf(b, sizeof b, "G:%s%d%s", g.door ? "door:" : kWord[g.kind], g.n, mayTalk && !g.talk ? ":nota" : "");
  }
  return b;
}

bool Same(const ZuraRizorGoal &a, const ZuraRizorGoal &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  std::string s((const char *)data, size);
  for (char &c : s)
    if (c == 0) c = ' ';
  for (const char *t = s.c_str(); *t;) {
    while (*t == ' ') t++;
    if (!*t) break;
    ZuraRizorGoal g;
    std::memset(&g, 0x5A, sizeof g);
    char msg[24];
    std::memset(msg, 0x5A, sizeof msg);
    const size_t room = 1 + (size_t)(t - s.c_str()) % sizeof msg;  // buffers of every size
    if (ZuraRizor_ParseGoal(t, &g, msg, room)) {
      QZ_FUZZ_CHECK(g.kind >= 0 && g.kind <= 8);
      QZ_FUZZ_CHECK((g.talk == 0 || g.talk == 1) && (g.door == 0 || g.door == 1));
      QZ_FUZZ_CHECK(g.kind == 0 || g.n >= 0);
      QZ_FUZZ_CHECK(!g.door || g.kind == 1);
      QZ_FUZZ_CHECK(!g.talk || g.kind == 2 || g.kind == 3 || g.kind == 5);
      const std::string again = Text(g);
      ZuraRizorGoal h;
      QZ_FUZZ_CHECK(ZuraRizor_ParseGoal(again.c_str(), &h, nullptr, 0) && Same(g, h));
    } else {
      static const ZuraRizorGoal kClear = {};
      QZ_FUZZ_CHECK(Same(g, kClear));
      QZ_FUZZ_CHECK(std::memchr(msg, 0, room) != nullptr);
      for (size_t i = room; i < sizeof msg; i++) QZ_FUZZ_CHECK(msg[i] == 0x5A);
    }
    t = pilot::NextTok(t);
  }
  return 0;
}
