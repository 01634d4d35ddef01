/*
 * Appends printf-style text to DbgLog.txt, reopening it for each call so nothing stays buffered;
 * SIM_Dbg_Init empties it.
 */
#include "hw/sim_dbg.h"

#include <cstdarg>
#include <cstdio>

void SIM_Dbg_Init(void) {
  if (FILE *f = std::fopen("DbgLog.txt", "w")) std::fclose(f);
}

void SIM_Dbg_Printf(const char *format, ...) {
  FILE *f = std::fopen("DbgLog.txt", "a");
  if (!f) return;
  va_list ap;
  va_start(ap, format);
  std::vfprintf(f, format, ap);
  va_end(ap);
  std::fclose(f);
}
