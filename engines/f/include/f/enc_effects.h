// The encounter cut-in effect and the battle music of a finished battle
// set-up: one row of a ROM table of 35 pairs, chosen by battle type,
// trainer class, wild species and map.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldBattleDTO;
struct Party;

enum : u32 {
  ENC_EFFECT_PAIRS = 35,
  ENC_EFFECT_FACILITY_SINGLE = 27,
  ENC_EFFECT_LINK_SINGLE = 28,
  ENC_EFFECT_DOUBLE = 29,
  ENC_EFFECT_WILD_DOUBLE = 30,
  ENC_EFFECT_FACILITY_LEADER = 31,
  ENC_EFFECT_DOUBLE_CLASS_79 = 32,
  ENC_EFFECT_TRAINER = 33,
  ENC_EFFECT_WILD = 34,
};
enum : u16 { ENC_EFFECT_FOR_BATTLE = 0xFFFF };

u32 EncEffects_CutInEffect(const FieldBattleDTO *dto);
u32 EncEffects_BGM(const FieldBattleDTO *dto);
u32 EncEffects_GetEffectPair(const FieldBattleDTO *dto);
u32 EncEffects_CutInEffectForPair(u32 index, const FieldBattleDTO *dto);
u32 EncEffects_BGMForPair(u32 index);
u32 EncEffects_TrainerClassEffect(u32 trainerClass);
u32 EncEffects_WildVoskelEffect(const Party *party, u32 mapHeaderId);
BOOL EncEffects_Kreitrer(u32 index);

}  // namespace QZ_NS
