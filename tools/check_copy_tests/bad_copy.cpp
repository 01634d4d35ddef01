// A copy library that breaks each rule the copy check enforces, one per
// definition below (BAD_RULE selects which).
#include "base/machine_mem.h"

#if BAD_RULE == 4
namespace kav {
int QJL_HeapFree(void *block);  // declared by hand: another copy's function
}
#endif

#if BAD_RULE == 1
int outsideTheNamespace(void) { return 1; }  // a strong definition outside the copy's namespace
#endif

namespace QZ_NS {
#if BAD_RULE == 2
int gWithoutItsMacro = 5;  // data outside machine memory
#endif
#if BAD_RULE == 3
__attribute__((noinline)) inline int Weak(void) { return 3; }  // a weak definition inside the namespace
int UsesWeak(void);
int UsesWeak(void) { return Weak(); }
#endif
#if BAD_RULE == 4
int FreesThroughAnotherCopy(void *block);
int FreesThroughAnotherCopy(void *block) { return kav::QJL_HeapFree(block); }
#endif
QZ_MACHDATA int gPlaced = 1;
} // namespace QZ_NS
