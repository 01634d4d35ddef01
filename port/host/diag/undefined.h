// The trap of functions the program names but does not carry, and the
// handheld's boot hooks that have nothing to do on the host.
#pragma once

extern "C" {
// Reports a call of the stub `name` (its flag at `flag`): without
// QZPORT_UNDEFINED=return0 the message is printed and the process aborts;
// with it, the first call of each stub prints one line and every call
// returns 0.
void *qzport_undefined(const char *name, int *flag);

void VantorStartUp(void);
void *MIi_UncompressBackward(void *p);
void *_start_AutoloadDoneCallback(void *p);
void *OSi_ReferSymbol(void *p);
}
