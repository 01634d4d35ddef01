// The least bodies of the library the checks are tried on.
#include "base/machine_mem.h"
#include "base/qz_types.h"

namespace QZ_NS {
// Stands in for a command still to come: it does nothing.
int StillToCome(int v);
int StillToCome(int) { return 0; }
// Stands in for a shared operation.
long Shared(long v);
long Shared(long) { return 0; }
#if BAD_RULE == 3
// The same operation stood in for twice, with two signatures.
short Shared(short v);
short Shared(short) { return 0; }
#endif
// A stand-in table whose steps end at once.
typedef int (*Step)(int);
static int StepEnds(int) { return 1; }
extern Step PENDING_STEPS[2];
QZ_MACHDATA Step PENDING_STEPS[2] = {StepEnds, StepEnds};
} // namespace QZ_NS
