// The pilot probes: plain host globals that the engines' screen hooks write
// and the pilot's steps read (and a few requests the other way).
#include "host/pilot.h"

ZuraRizorMenuProbe gZuraRizorMenu;
s32 gZuraRizorFieldYesNo;
s32 gZuraRizorList, gZuraRizorListCount, gZuraRizorListRow, gZuraRizorListResult, gZuraRizorListHigh;
s32 gZuraRizorYesNo;
ZuraRizorBattleProbe gZuraRizorBattle;
s32 gZuraRizorBalls[20];
s32 gZuraRizorCatch;
ZuraRizorCheatQueue gZuraRizorCheat;
ZuraRizorClockProbe gZuraRizorClock;
ZuraRizorPartyEntry gZuraRizorParty[6];
s32 gZuraRizorPartyCount;
s32 gZuraRizorFlySlot = -1, gZuraRizorFlyMove = -1;
s32 gZuraRizorNameIn, gZuraRizorNamePassword;
ZuraRizorTownMapProbe gZuraRizorTownMap;
ZuraRizorPListProbe gZuraRizorPList;
ZuraRizorPListTeachProbe gZuraRizorPListTeach;
ZuraRizorSkillProbe gZuraRizorSkill;
ZuraRizorBagProbe gZuraRizorBag;
void (*gZuraRizorStoryFill)(ZuraRizorStoryData *data, int withLists);
