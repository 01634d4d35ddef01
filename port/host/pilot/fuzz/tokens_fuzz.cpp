// Pilot scripts as a user may write them. The input is a script; every token
// goes through the readers the interpreter uses, which stay inside the token
// and give values in their ranges.
#include <cstring>
#include <string>

#include "pilot/pilot.h"
#include "testsupport/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 65535) return 0;
  std::string s((const char *)data, size);
  for (char &c : s)
    if (c == 0) c = ' ';
  const char *text = s.c_str();
  for (const char *t = text; *t;) {
    while (*t == ' ') t++;
    if (!*t) break;
    const char *end = pilot::NextTok(t);
    QZ_FUZZ_CHECK(end > t && (*end == ' ' || *end == 0));
    const char *stop;
    u32 keys = pilot::KeyBits(t, &stop);
    QZ_FUZZ_CHECK(keys <= 0xFFF && stop >= t && stop <= end);
    s32 n = pilot::Num(t, end, &stop, 0);
    QZ_FUZZ_CHECK(stop >= t && stop <= end);
    (void)n;
    ZuraRizorCheatQueue q;
    if (pilot::CheatParse(t, &q)) QZ_FUZZ_CHECK(q.kind >= 1 && q.kind <= 9 && q.pending == 0 && q.result == 0);
    if (pilot::Starts(t, "T:")) QZ_FUZZ_CHECK(pilot::TouchParse(t).frames >= 1);
    int mode = pilot::PkTokenMode(t);
    QZ_FUZZ_CHECK(mode >= 0 && mode <= 2);
    t = end;
  }
  return 0;
}
