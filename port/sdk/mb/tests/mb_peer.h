// The download-play parties of the link test: a parent that announces a
// program file over the link, and a watcher that checks its beacons in the
// host's player record.
#pragma once

#include "base/qz_types.h"

namespace mbpeer {
// The demo program's game id.
inline constexpr u32 kDemoGgid = 0x00400318;
// Called while a party waits, in place of a 5 ms sleep, when set (a game
// thread lets the wireless manager's answers in).
extern void (*gIdle)();
// MB start, the program registered, beacons until the file `until` exists
// (the watcher is done; null: none) or `ms` went by, then MB end. 0 on
// success.
int RunParent(const char *programFile, int ms, const char *until);
// Reads the player list every frame until two whole offers went by. 0 on success.
int Watch(int ms);
// A download-play child: scans for the parent's offer, joins, takes the
// program and its segments, checks them against `programFile` (the file the
// parent announces), and waits for the boot order. 0 on success.
int RunChild(const char *programFile, int ms, u32 ggid = kDemoGgid);
}  // namespace mbpeer
