// The built units of a library that breaks, one at a time (BAD_RULE), each
// rule the least-body checks enforce: a command table of four slots, one
// empty, and a real definition.
#include "base/machine_mem.h"

namespace QZ_NS {
typedef int (*Command)(int);
int Handler(int v);
int Handler(int v) { return v + 1; }
int StillToCome(int v);
long Shared(long v);
#if BAD_RULE == 2
int Shared(int v);
int Shared(int v) { return v; }  // a real definition of a least body's name
#endif
#if BAD_RULE == 1
QZ_MACHDATA Command TABLE[4] = {Handler, StillToCome, nullptr, Handler};  // slot 1 names a least body
#else
QZ_MACHDATA Command TABLE[4] = {Handler, Handler, nullptr, Handler};
#endif
int CallsTheLeastBody(int v);
int CallsTheLeastBody(int v) { return StillToCome(v) + (int)Shared(v); }
// The real step of the stand-in table, and a unit that runs the table.
int RealStep(int v);
int RealStep(int v) { return v; }
extern Command PENDING_STEPS[2];
int RunsTheSteps(int v);
int RunsTheSteps(int v) { return PENDING_STEPS[0](v) + PENDING_STEPS[1](v); }
} // namespace QZ_NS
