// Move handler registration: a move with rules of its own attaches its
// handler list to the acting creature for one use, at the highest priority
// class; items its handlers mark persistent outlive the use until they
// remove themselves or the creature leaves.
#include "m2/btl_move_event.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btl_move_charge.h"
#include "m2/btl_move_field.h"
#include "m2/btl_move_fixed.h"
#include "m2/btl_move_held_item.h"
#include "m2/btl_move_linger.h"
#include "m2/btl_move_lock.h"
#include "m2/btl_move_power.h"
#include "m2/btl_move_condition.h"
#include "m2/btl_move_protect.h"
#include "m2/btl_move_self.h"
#include "m2/btl_move_side.h"
#include "m2/btl_move_stat.h"
#include "m2/btl_move_switch.h"
#include "m2/btl_move_wait.h"
#include "m2/btl_move_call.h"
#include "m2/btl_move_counter.h"
#include "m2/btl_move_damage_stat.h"
#include "m2/btl_move_redirect.h"
#include "m2/btl_move_restrict.h"
#include "m2/btl_move_type.h"
#include "m2/btl_move_sky.h"
#include "m2/btl_move_combo.h"
#include "m2/btl_move_form.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

// The move ids are the ROM's; the list functions the program's, one per
// handler set, named in the comment.
QZ_MACHDATA static MoveEventAddRow sMoveEventAddTable[BTL_MOVE_EVENT_ROWS] = {
    {0, EventAddConversion},  // 0 Conversion
    {0, EventAddCamouflage},  // 1 Camouflage
    {0, MoveEventAddHaze},  // 2 Haze
    {0, MoveEventAddSomnarEater},  // 3 SomnarEater
    {0, MoveEventAddTriAttack},  // 4 TriAttack
    {0, EventAddSecretPower},  // 5 SecretPower
    {0, MoveEventAddChatter},  // 6 Chatter
    {0, MoveAddSuperFang},  // 7
    {0, MoveAddDragonRage},  // 8
    {0, MoveAddSeismicToss},  // 9
    {0, MoveAddSeismicToss},  // 10
    {0, MoveAddSneloun},  // 11
    {0, MoveEventAddSnore},  // 12 Snore
    {0, MoveEventAddLastResort},  // 13 LastResort
    {0, MoveAddFlail},  // 14
    {0, MoveAddFlail},  // 15
    {0, MoveAddFalseSwipe},  // 16
    {0, MoveEventAddSpiderWeb},  // 17 SpiderWeb
    {0, MoveEventAddSpiderWeb},  // 18 SpiderWeb
    {0, MoveEventAddSpiderWeb},  // 19 SpiderWeb
    {0, MoveEventAddEndure},  // 20 Endure
    {0, MoveAddSonicBoom},  // 21
    {0, MoveEventAddFakeOut},  // 22 FakeOut
    {0, MoveAddEndeavor},  // 23
    {0, MoveAddEruption},  // 24
    {0, MoveAddEruption},  // 25
    {0, MoveEventAddRefresh},  // 26 Refresh
    {0, MoveEventAddMorningSun},  // 27 MorningSun
    {0, MoveEventAddMorningSun},  // 28 MorningSun
    {0, MoveEventAddMorningSun},  // 29 MorningSun
    {0, MoveAddCrushGrip},  // 30
    {0, MoveAddCrushGrip},  // 31
    {0, EventAddWeatherBall},  // 32 WeatherBall
    {0, MoveEventAddProtect},  // 33 Protect
    {0, MoveEventAddProtect},  // 34 Protect
    {0, MoveEventAddSplash},  // 35 Splash
    {0, MoveEventAddCurse},  // 36 Curse
    {0, MoveAddThrash},  // 37
    {0, MoveAddUproar},  // 38
    {0, MoveAddThrash},  // 39
    {0, MoveAddThrash},  // 40
    {0, MoveAddBrine},  // 41
    {0, MoveAddWakeUpSlap},  // 42
    {0, MoveAddSmellingSalts},  // 43
    {0, MoveEventAddAcupressure},  // 44 Acupressure
    {0, MoveAddTrumpCard},  // 45
    {0, MoveAddFly},  // 46
    {0, MoveAddBounce},  // 47
    {0, MoveAddDive},  // 48
    {0, MoveAddDig},  // 49
    {0, MoveAddSolarBeam},  // 50
    {0, MoveAddRazorWind},  // 51
    {0, MoveAddSkyAttack},  // 52
    {0, MoveAddSkullBash},  // 53
    {0, MoveEventAddEncore},  // 54 Encore
    {0, MoveAddTwister},  // 55
    {0, MoveAddTwister},  // 56
    {0, MoveAddEarthquake},  // 57
    {0, MoveAddSurf},  // 58
    {0, MoveAddSkyUppercut},  // 59
    {0, MoveAddMagnitude},  // 60
    {0, MoveEventAddFeint},  // 61 Feint
    {0, MoveAddShadowForce},  // 62 ShadowForce
    {0, MoveAddStruggle},  // 63
    {0, MoveAddPunishment},  // 64
    {0, MoveEventAddTaunt},  // 65 Taunt
    {0, MoveEventAddCaptivate},  // 66 Captivate
    {0, MoveEventAddBellyDrum},  // 67 BellyDrum
    {0, MoveEventAddDestinyBond},  // 68 DestinyBond
    {0, MoveAddFacade},  // 69
    {0, MoveAddPayback},  // 70
    {0, EventAddHiddenPower},  // 71 HiddenPower
    {0, MoveAddMinimize},  // 72
    {0, MoveAddDefenseCurl},  // 73
    {0, MoveAddStomp},  // 74
    {0, MoveEventAddNightmare},  // 75 Nightmare
    {0, MoveEventAddSuckerPunch},  // 76 SuckerPunch
    {0, MoveAddRollout},  // 77
    {0, MoveAddRollout},  // 78
    {0, MoveEventAddAromatherapy},  // 79 Aromatherapy
    {0, MoveEventAddHealBell},  // 80 HealBell
    {0, MoveEventAddMemento},  // 81 Memento
    {0, MoveEventAddSpite},  // 82 Spite
    {0, MoveEventAddRest},  // 83 Rest
    {0, MoveEventAddLockOn},  // 84 LockOn
    {0, MoveEventAddLockOn},  // 85 LockOn
    {0, MoveEventAddReflect},  // 86 Reflect
    {0, MoveEventAddLightScreen},  // 87 LightScreen
    {0, MoveEventAddSafeguard},  // 88 Safeguard
    {0, MoveEventAddMist},  // 89 Mist
    {0, MoveEventAddTailwind},  // 90 Tailwind
    {0, MoveAddReturn},  // 91
    {0, MoveAddFrustration},  // 92
    {0, MoveAddPresent},  // 93
    {0, MoveEventAddTorment},  // 94 Torment
    {0, MoveEventAddImprison},  // 95 Imprison
    {0, MoveEventAddGravity},  // 96 Gravity
    {0, MoveEventAddGrudge},  // 97 Grudge
    {0, MoveEventAddHelpingHand},  // 98 HelpingHand
    {0, MoveEventAddGastroAcid},  // 99 GastroAcid
    {0, MoveEventAddRolePlay},  // 100 RolePlay
    {0, MoveEventAddSpikes},  // 101 Spikes
    {0, MoveEventAddToxicSpikes},  // 102 ToxicSpikes
    {0, MoveEventAddStealthRock},  // 103 StealthRock
    {0, MoveEventAddRoost},  // 104 Roost
    {0, MoveEventAddMagnetRise},  // 105 MagnetRise
    {0, MoveAddFuryCutter},  // 106
    {0, MoveEventAddPsychoShift},  // 107 PsychoShift
    {0, MoveAddAssurance},  // 108
    {0, EventAddConversion2},  // 109 Conversion2
    {0, EventAddCounter},  // 110 Counter
    {0, EventAddMirrorCoat},  // 111 MirrorCoat
    {0, EventAddMetalBurst},  // 112 MetalBurst
    {0, EventAddRevenge},  // 113 Revenge
    {0, EventAddRevenge},  // 114 Revenge
    {0, EventAddTripleKick},  // 115 TripleKick
    {0, EventAddGyroBall},  // 116 GyroBall
    {0, EventAddPainSplit},  // 117 PainSplit
    {0, EventAddFollowMe},  // 118 FollowMe
    {0, EventAddWorrySeed},  // 119 WorrySeed
    {0, EventAddThunderWave},  // 120 ThunderWave
    {0, EventAddPsychUp},  // 121 PsychUp
    {0, EventAddHeartSwap},  // 122 HeartSwap
    {0, EventAddPowerSwap},  // 123 PowerSwap
    {0, EventAddGuardSwap},  // 124 GuardSwap
    {0, EventAddAttract},  // 125 Attract
    {0, EventAddJudgement},  // 126 Judgement
    {0, EventAddNaturalGift},  // 127 NaturalGift
    {0, EventAddKnockOff},  // 128 KnockOff
    {0, EventAddDisable},  // 129 Disable
    {0, EventAddThief},  // 130 Thief
    {0, EventAddThief},  // 131 Thief
    {0, EventAddTrick},  // 132 Trick
    {0, EventAddTrick},  // 133 Trick
    {0, EventAddMimic},  // 134 Mimic
    {0, EventAddSketch},  // 135 Sketch
    {0, EventAddJumpKick},  // 136 JumpKick
    {0, EventAddJumpKick},  // 137 JumpKick
    {0, MoveEventAddDefog},  // 138 Defog
    {0, MoveEventAddBrickBreak},  // 139 BrickBreak
    {0, MoveEventAddTrickRoom},  // 140 TrickRoom
    {0, MoveEventAddWaterSport},  // 141 WaterSport
    {0, MoveEventAddMudSport},  // 142 MudSport
    {0, EventAddCharge},  // 143 Charge
    {0, MoveEventAddPerishSong},  // 144 PerishSong
    {0, MoveEventAddLeechSeed},  // 145 LeechSeed
    {0, EventAddBeatUp},  // 146 BeatUp
    {0, MoveEventAddAquaRing},  // 147 AquaRing
    {0, MoveEventAddLunarDance},  // 148 LunarDance
    {0, MoveEventAddHealingWish},  // 149 HealingWish
    {0, EventAddMetronome},  // 150 Metronome
    {0, EventAddNaturePower},  // 151 NaturePower
    {0, EventAddAssist},  // 152 Assist
    {0, EventAddMirrorMove},  // 153 MirrorMove
    {0, EventAddMeFirst},  // 154 MeFirst
    {0, EventAddCopycat},  // 155 Copycat
    {0, EventAddSleepTalk},  // 156 SleepTalk
    {0, EventAddLowKick},  // 157 LowKick
    {0, EventAddLowKick},  // 158 LowKick
    {0, EventAddFocusPunch},  // 159 FocusPunch
    {0, EventAddStockpile},  // 160 Stockpile
    {0, EventAddSpitUp},  // 161 SpitUp
    {0, EventAddSwallow},  // 162 Swallow
    {0, MoveEventAddFutureSight},  // 163 FutureSight
    {0, MoveEventAddDoomDesire},  // 164 DoomDesire
    {0, EventAddRecycle},  // 165 Recycle
    {0, MoveEventAddPursuit},  // 166 Pursuit
    {0, EventAddPayDay},  // 167 PayDay
    {0, EventAddBide},  // 168 Bide
    {0, EventAddSnatch},  // 169 Snatch
    {0, EventAddMagicCoat},  // 170 MagicCoat
    {0, MoveEventAddTeleport},  // 171 Teleport
    {0, MoveEventAddUturn},  // 172 Uturn
    {0, MoveEventAddBatonPass},  // 173 BatonPass
    {0, EventAddPluck},  // 174 Pluck
    {0, EventAddPluck},  // 175 Pluck
    {0, EventAddFling},  // 176 Fling
    {0, MoveEventAddBind},  // 177 Bind
    {0, MoveEventAddBind},  // 178 Bind
    {0, MoveEventAddBind},  // 179 Bind
    {0, MoveEventAddBind},  // 180 Bind
    {0, MoveEventAddBind},  // 181 Bind
    {0, MoveEventAddBind},  // 182 Bind
    {0, MoveEventAddWhirlpool},  // 183 Whirlpool
    {0, MoveEventAddRapidSpin},  // 184 RapidSpin
    {0, MoveEventAddRapidSpin},  // 185 RapidSpin
    {0, EventAddPowerTrick},  // 186 PowerTrick
    {0, EventAddTransform},  // 187 Transform
    {0, EventAddExplosion},  // 188 Explosion
    {0, EventAddExplosion},  // 189 Explosion
    {0, EventAddFocusEnergy},  // 190 FocusEnergy
    {0, EventAddRage},  // 191 Rage
    {0, EventAddAncientPower},  // 192 AncientPower
    {0, EventAddAncientPower},  // 193 AncientPower
    {0, EventAddAncientPower},  // 194 AncientPower
    {0, EventAddThunder},  // 195 Thunder
    {0, EventAddBlizzard},  // 196 Blizzard
    {0, MoveEventAddWish},  // 197 Wish
    {0, MoveEventAddLuckyChant},  // 198 LuckyChant
    {0, MoveEventAddForesight},  // 199 Foresight
    {0, MoveEventAddForesight},  // 200 Foresight
    {0, MoveEventAddMiracleEye},  // 201 MiracleEye
    {0, EventAddGrowth},  // 202 Growth
    {0, EventAddPyfaetrork},  // 203 Pyfaetrork
    {0, EventAddFollowMe},  // 204 FollowMe
    {0, EventAddSoak},  // 205 Soak
    {0, EventAddSimpleBeam},  // 206 SimpleBeam
    {0, EventAddEntrainment},  // 207 Entrainment
    {0, EventAddClearSmog},  // 208 ClearSmog
    {0, EventAddStoredPower},  // 209 StoredPower
    {0, EventAddShellSmash},  // 210 ShellSmash
    {0, EventAddHex},  // 211 Hex
    {0, EventAddAcrobatics},  // 212 Acrobatics
    {0, MoveEventAddUturn},  // 213 Uturn
    {0, MoveEventAddWideGuard},  // 214 WideGuard
    {0, EventAddReflectType},  // 215 ReflectType
    {0, EventAddPowerSplit},  // 216 PowerSplit
    {0, EventAddGuardSplit},  // 217 GuardSplit
    {0, EventAddGrostyfavem},  // 218 Grostyfavem
    {0, EventAddHeavySlam},  // 219 HeavySlam
    {0, EventAddHeavySlam},  // 220 HeavySlam
    {0, MoveEventAddWonderRoom},  // 221 WonderRoom
    {0, MoveEventAddMagicRoom},  // 222 MagicRoom
    {0, EventAddKlaskeift},  // 223 Klaskeift
    {0, EventAddKlaskeift},  // 224 Klaskeift
    {0, EventAddFlameBurst},  // 225 FlameBurst
    {0, EventAddElectroBall},  // 226 ElectroBall
    {0, EventAddLovouskozhy},  // 227 Lovouskozhy
    {0, EventAddChipAway},  // 228 ChipAway
    {0, EventAddChipAway},  // 229 ChipAway
    {0, EventAddEchoedVoice},  // 230 EchoedVoice
    {0, EventAddIncinerate},  // 231 Incinerate
    {0, EventAddBestow},  // 232 Bestow
    {0, MoveEventAddCircleThrow},  // 233 CircleThrow
    {0, MoveEventAddCircleThrow},  // 234 CircleThrow
    {0, EventAddRetaliate},  // 235 Retaliate
    {0, EventAddFoulPlay},  // 236 FoulPlay
    {0, EventAddSmackDown},  // 237 SmackDown
    {0, EventAddFinalGambit},  // 238 FinalGambit
    {0, MoveEventAddAfterYou},  // 239 AfterYou
    {0, MoveEventAddQuash},  // 240 Quash
    {0, EventAddRound},  // 241 Round
    {0, MoveEventAddQuickGuard},  // 242 QuickGuard
    {0, MoveEventAddAllySwitch},  // 243 AllySwitch
    {0, EventAddTelekinesis},  // 244 Telekinesis
    {0, EventAddSkyDrop},  // 245 SkyDrop
    {0, MoveAddStomp},  // 246
    {0, EventAddThunder},  // 247 Thunder
    {0, EventAddKlaskeift},  // 248 Klaskeift
    {0, EventAddRelicSong},  // 249 RelicSong
    {0, EventAddTechnoBlast},  // 250 TechnoBlast
    {0, EventAddFreezeShock},  // 251 FreezeShock
    {0, EventAddFreezeShock},  // 252 FreezeShock
    {0, EventAddWaterPledge},  // 253 WaterPledge
    {0, EventAddWaterPledge},  // 254 WaterPledge
    {0, EventAddWaterPledge},  // 255 WaterPledge
    {0, EventAddFusionFlare},  // 256 FusionFlare
    {0, EventAddFusionFlare},  // 257 FusionFlare
};
QZ_ASSET(QZ_GAME_CODE, "btl_move_event_sMoveEventAddTable", sMoveEventAddTable, "u32,ptr")

namespace {

BattleEventItem *FirstMoveItem(u8 id) { return BattleEvent_SeekItem(EVENT_FACTOR_MOVE, id); }

// Whether the creature may get an item for the move: not when it owns one
// for the move already (*exists set) or owns nine move items.
BOOL DoesMoveEventExist(u8 id, u16 move, u8 *exists) {
  u32 others = 0;
  for (BattleEventItem *item = FirstMoveItem(id); item; item = BattleEvent_GetNextItem(item)) {
    if (BattleEventItem_GetSubID(item) == move) {
      *exists = 1;
      return FALSE;
    }
    if (++others >= BTL_MOVE_ITEMS_MAX) return FALSE;
  }
  return TRUE;
}

const MoveEventAddRow *FindRow(u16 move) {
  for (const MoveEventAddRow &row : sMoveEventAddTable)
    if ((u16)row.move == move) return &row;
  return nullptr;
}

} // namespace

BOOL MoveEvent_AddItem(BattleVren *creature, u16 move, u32 subPriority) {
  const MoveEventAddRow *row = FindRow(move);
  if (!row || !row->add) return FALSE;
  const u8 id = GetVrenID(creature);
  u8 exists = 0;
  if (!DoesMoveEventExist(id, move, &exists)) return FALSE;
  u32 count = 0;
  const BattleEventHandlerRow *list = row->add(&count);
  if (!list) return FALSE;
  // A full pool leaves the move without its item; the use goes on as added.
  BattleEvent_AddItem(EVENT_FACTOR_MOVE, move, 0, subPriority, id, list, count);
  return TRUE;
}

void MoveEvent_RemoveItem(BattleVren *creature, u16 move) {
  for (BattleEventItem *item = FirstMoveItem(GetVrenID(creature)); item;) {
    BattleEventItem *next = BattleEvent_GetNextItem(item);
    if (BattleEventItem_GetSubID(item) == move && !MoveEventItem_IsPersistent(item, item->work))
      BattleEventItem_Remove(item);
    item = next;
  }
}

void RemoveHandlerForce(u8 id, u16 move) {
  for (;;) {
    BattleEventItem *item = FirstMoveItem(id);
    while (item && BattleEventItem_GetSubID(item) != move) item = BattleEvent_GetNextItem(item);
    if (!item) return;
    BattleEventItem_Remove(item);
  }
}

void RemoveForce(BattleVren *creature, u16 move) { RemoveHandlerForce(GetVrenID(creature), move); }

void RemoveForceAll(BattleVren *creature) {
  while (BattleEventItem *item = FirstMoveItem(GetVrenID(creature))) BattleEventItem_Remove(item);
}

BOOL MoveEventItem_IsPersistent(const BattleEventItem *, const s32 *work) {
  return work && work[MOVE_ITEM_WORK_PERSISTENT] != 0;
}

} // namespace QZ_NS
