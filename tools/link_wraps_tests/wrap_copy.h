// A small copy for the wrap list's checks: a typedef the entries name, an
// overload the parameter types choose between, a function declared whose
// definition went, and one at global scope.
#pragma once

namespace wrapcopy {

using Count = unsigned;
struct Box {
  const char *name;
};

Count Twice(Count n);
Count Twice(Box *box);
void Store(Box *box, const char *name);
Count Gone(Count n);

}  // namespace wrapcopy

unsigned Halve(unsigned n);
