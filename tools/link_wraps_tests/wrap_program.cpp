// Stands in for the copy's functions the way the engines' tests do; with
// WRAP_GONE, also for the one whose definition went.
#include <cstdio>

#include "wrap_copy.h"

using namespace wrapcopy;

extern "C" {
Count __wrap__ZN8wrapcopy5TwiceEj(Count n) { return n + 1; }
void __wrap__ZN8wrapcopy5StoreEPNS_3BoxEPKc(Box *box, const char *) { box->name = "stand-in"; }
unsigned __wrap__Z5Halvej(unsigned n) { return n; }
#ifdef WRAP_GONE
Count __wrap__ZN8wrapcopy4GoneEj(Count n) { return n; }
#endif
}

int main() {
  Box box{};
  Store(&box, "real");
  unsigned sum = Twice(1u) + Twice(&box) + Halve(4);
#ifdef WRAP_GONE
  sum += Gone(1);
#endif
  std::printf("%s %u\n", box.name, sum);
  return 0;
}
