// A fuzz target linked on its own in the normal build (see QzFuzz.cmake):
// the program is never run, its link is the check.
#include "testsupport/fuzz_replay.h"

// One level more, so the name is expanded before it is pasted.
#define QZ_FUZZ_LINK_DECLARE(n) QZ_FUZZ_DECLARE(n)
QZ_FUZZ_LINK_DECLARE(QZ_FUZZ_LINK_TARGET)

#define QZ_FUZZ_LINK_CAT2(a, b, c) a##b##c
#define QZ_FUZZ_LINK_CAT(a, b, c) QZ_FUZZ_LINK_CAT2(a, b, c)

int main(int argc, char **argv) {
  if (QZ_FUZZ_LINK_CAT(qzfuzz_, QZ_FUZZ_LINK_TARGET, _Initialize))
    QZ_FUZZ_LINK_CAT(qzfuzz_, QZ_FUZZ_LINK_TARGET, _Initialize)(&argc, &argv);
  return QZ_FUZZ_LINK_CAT(qzfuzz_, QZ_FUZZ_LINK_TARGET, _TestOneInput)(nullptr, 0);
}
