/*
 * A call ends the process unless the option, looked up each time, is exactly return0; an unset one
 * aborts too. The flag belongs to the calling stub, so each stub is reported once, and the boot
 * hooks hand their pointer straight back.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "diag/undefined.h"
#include "base/options.h"

void *qzport_undefined(const char *name, int *flag) {
  const char *mode = QzOptionText("QZPORT_UNDEFINED");
  if (!mode || std::strcmp(mode, "return0") != 0) {
    std::fprintf(stderr, "qzport: undefined function %s called\n", name);
    std::fflush(stderr);
    std::abort();
  }
  if (!*flag) {
    std::fprintf(stderr, "qzport: undefined function %s called: returns 0 (QZPORT_UNDEFINED)\n", name);
    *flag = 1;
  }
  return nullptr;
}

// On the host no module is compressed and nothing is loaded at boot.
void VantorStartUp(void) {}
void *MIi_UncompressBackward(void *p) { return p; }
void *_start_AutoloadDoneCallback(void *p) { return p; }
void *OSi_ReferSymbol(void *p) { return p; }
