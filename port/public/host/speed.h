// What the engines tell the host about game speed, and the user's settings
// by key they read: the front end's speed module defines them.
#pragma once

extern "C" {
// Speed classes the engines report.
int SIM_SetBattle(int flag);
void SIM_SetTransition(int speed);
void SIM_SetSave(int speed);
// Settings by key: -1 for an unknown key; Set returns non-zero for one.
int SIM_UISettingGet(const char *key);
int SIM_UISettingSet(const char *key, int value);
}
