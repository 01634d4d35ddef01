// What the union room's pair sides share: each side's trainer, the other
// side's beacon entry, and standing before a figure to talk to it.
#pragma once
#include "net_pair_side.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/player_info.h"
#include "m2/strbuf.h"
#include "m2/union_main.h"

namespace m2pair {

// The parent's and the child's trainer ids.
inline constexpr u32 kUnionTrainerId[2] = {0x00055555, 0x00066666};
inline u32 OwnTrainerId() { return kUnionTrainerId[IsParent() ? 0 : 1]; }
inline u32 OtherTrainerId() { return kUnionTrainerId[IsParent() ? 1 : 0]; }

// This side's trainer: its id and a two-letter name that tells the sides apart.
inline void NameUnionTrainer(QZ_NS::GameData *gd) {
  QZ_NS::PlayerInfo *player = QZ_NS::GetGameDataPlayerInfo(gd);
  const u16 name[] = {0x131, (u16)(IsParent() ? 0x132 : 0x133), QZ_NS::QJL_StrBufGetTerminator()};
  QZ_NS::copyTrainerName(player, name);
  QZ_NS::setIDAsUInt(player, OwnTrainerId());
}

// The other side's entry in the room's beacon table, once it is there.
inline const QZ_NS::UnionBeaconEntry *UnionOther(QZ_NS::UnionWork *w) {
  for (const QZ_NS::UnionBeaconEntry &e : w->entries)
    if ((QZ_NS::UnionBeacon_GetFlags(&e.beacon) & QZ_NS::UNION_FLAG_VALID) &&
        QZ_NS::UnionBeacon_GetTrainerId(&e.beacon) == OtherTrainerId())
      return &e;
  return nullptr;
}

// Puts the player on the tile before the figure, facing it as it faced.
inline void StandBefore(QZ_NS::Field *field, QZ_NS::FieldActor *figure) {
  using namespace QZ_NS;
  FieldActor *player = FieldPlayer_GetActor(Field_GetPlayer(field));
  s32 x, y, z;
  FieldPlayer_GetGPosInFront(Field_GetPlayer(field), &x, &y, &z);
  const s32 dx = x - GetGPosX(player), dz = z - GetGPosZ(player);
  SetActorGPos(player, GetGPosX(figure) - dx, FldAct_GetGPosY(player), GetGPosZ(figure) - dz, GetActorFaceDir(player));
}

}  // namespace m2pair
