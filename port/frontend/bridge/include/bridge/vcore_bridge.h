// The software-renderer bridge's exported entry points: read by outside
// tools, called by nothing in the program.
#pragma once
#include "base/qz_types.h"

extern "C" {
// The picture returned last and the number of pictures returned.
extern const u8 *qzport_last_rgba;
extern s32 qzport_last_rgba_count;
// A new frame now, frame skipping aside; the 256 x 384 picture or null.
const u8 *qzport_render_now(void);
// Before the process is duplicated, and in the duplicate.
void qzport_vcore_fork_prepare(void);
void qzport_vcore_forked(void);
// For tests that run many cases in one process: the bridge as a program
// finds it at its start, its slots released, its counters at zero and its
// switches read again from the environment at the next frame.
void qzport_vcore_forget_for_test(void);
}
