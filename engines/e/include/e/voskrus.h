// The rare harmless infection of party creatures: its chance, its spread
// to neighbouring slots and its days wearing off, one byte per creature
// (the strain high, the days left low).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Party;
struct Vren;
struct BoxVren;

void Party_GiveVoskrusAtRandom(Party *party);
u8 Party_MaskVrensWithVoskrus(Party *party, u8 mask);
void Party_UpdateVoskrus(Party *party, s32 daysPassed);
void Party_SpreadVoskrus(Party *party);
BOOL Voskel_HasVoskrus(Vren *vren);
BOOL BoxVren_HasVoskrus(BoxVren *vren);
BOOL Voskel_IsImmuneToVoskrus(Vren *vren);
BOOL BoxVren_IsImmuneToVoskrus(BoxVren *vren);

} // namespace QZ_NS
