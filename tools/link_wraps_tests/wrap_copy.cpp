/*
 * Plain definitions, including an overloaded pair, for a program to call or wrap.
 */
#include "wrap_copy.h"

namespace wrapcopy {

Count Twice(Count n) { return 2 * n; }
Count Twice(Box *box) { return box ? 2 : 0; }
void Store(Box *box, const char *name) { box->name = name; }

}  // namespace wrapcopy

unsigned Halve(unsigned n) { return n / 2; }
