// The pad test script over any text: every frame's call ends, the script is
// consumed only forwards, and by the last frame all of it is.
#include <string>

#include "frontend.h"
#include "perftest.h"
#include "testsupport/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  const std::string text((const char *)data, size);
  simfe::PadScriptSet(text.c_str());
  size_t left = simfe::PadScriptLeft();
  for (u32 f : {0u, 1u, 100u, 65535u, 0xFFFFFFFFu}) {
    simfe::PadTestScript(f);
    const size_t now = simfe::PadScriptLeft();
    QZ_FUZZ_CHECK(now <= left);
    left = now;
  }
  QZ_FUZZ_CHECK(left == 0);
  simfe::PadScriptResetForTests();
  simfe::InputResetForTests();
  return 0;
}
