// The debug log DbgLog.txt in the working folder.
#pragma once

void SIM_Dbg_Init(void);
void SIM_Dbg_Printf(const char *format, ...) __attribute__((format(printf, 1, 2)));
