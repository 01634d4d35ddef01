// Move handler registration: a move with rules of its own attaches its
// handler list to the acting creature for one use, at the highest priority
// class; items its handlers mark persistent outlive the use until they
// remove themselves or the creature leaves.
#include "m2/btl_move_event.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/btl_move_charge.h"
#include "m2/btl_move_fixed.h"
#include "m2/btl_move_lock.h"
#include "m2/btl_move_power.h"
#include "m2/btl_move_condition.h"
#include "m2/btl_move_protect.h"
#include "m2/btl_move_self.h"
#include "m2/btl_move_side.h"
#include "m2/btl_move_wait.h"
#include "m2/btl_move_call.h"
#include "m2/btl_move_counter.h"
#include "m2/btl_move_damage_stat.h"
#include "m2/btl_move_redirect.h"
#include "m2/btl_move_type.h"
#include "m2/btl_services.h"
#include "m2/btl_svflow.h"

namespace QZ_NS {

namespace {

// The one list of every row whose family has no handlers here yet.
const BattleEventHandlerRow *EmptyList(u32 *count) {
  *count = 0;
  return nullptr;
}

} // namespace

// The move ids are the ROM's; the list functions the program's, one per
// handler set, named in the comment.
QZ_MACHDATA static MoveEventAddRow sMoveEventAddTable[BTL_MOVE_EVENT_ROWS] = {
    {0, EventAddConversion},  // 0 Conversion
    {0, EventAddCamouflage},  // 1 Camouflage
    {0, MoveEventAddHaze},  // 2 Haze
    {0, EmptyList},  // 3 SomnarEater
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
    {0, EmptyList},  // 62 ShadowForce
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
    {0, EmptyList},  // 119 WorrySeed
    {0, EmptyList},  // 120 ThunderWave
    {0, EmptyList},  // 121 PsychUp
    {0, EmptyList},  // 122 HeartSwap
    {0, EmptyList},  // 123 PowerSwap
    {0, EmptyList},  // 124 GuardSwap
    {0, EmptyList},  // 125 Attract
    {0, EmptyList},  // 126 Judgement
    {0, EmptyList},  // 127 NaturalGift
    {0, EmptyList},  // 128 KnockOff
    {0, EmptyList},  // 129 Disable
    {0, EmptyList},  // 130 Thief
    {0, EmptyList},  // 131 Thief
    {0, EmptyList},  // 132 Trick
    {0, EmptyList},  // 133 Trick
    {0, EmptyList},  // 134 Mimic
    {0, EmptyList},  // 135 Sketch
    {0, EventAddJumpKick},  // 136 JumpKick
    {0, EventAddJumpKick},  // 137 JumpKick
    {0, EmptyList},  // 138 Defog
    {0, EmptyList},  // 139 BrickBreak
    {0, EmptyList},  // 140 TrickRoom
    {0, EmptyList},  // 141 WaterSport
    {0, EmptyList},  // 142 MudSport
    {0, EmptyList},  // 143 Charge
    {0, EmptyList},  // 144 PerishSong
    {0, EmptyList},  // 145 LeechSeed
    {0, EventAddBeatUp},  // 146 BeatUp
    {0, EmptyList},  // 147 AquaRing
    {0, EmptyList},  // 148 LunarDance
    {0, EmptyList},  // 149 HealingWish
    {0, EventAddMetronome},  // 150 Metronome
    {0, EventAddNaturePower},  // 151 NaturePower
    {0, EventAddAssist},  // 152 Assist
    {0, EventAddMirrorMove},  // 153 MirrorMove
    {0, EventAddMeFirst},  // 154 MeFirst
    {0, EventAddCopycat},  // 155 Copycat
    {0, EventAddSleepTalk},  // 156 SleepTalk
    {0, EventAddLowKick},  // 157 LowKick
    {0, EventAddLowKick},  // 158 LowKick
    {0, EmptyList},  // 159 FocusPunch
    {0, EmptyList},  // 160 Stockpile
    {0, EmptyList},  // 161 SpitUp
    {0, EmptyList},  // 162 Swallow
    {0, EmptyList},  // 163 FutureSight
    {0, EmptyList},  // 164 DoomDesire
    {0, EmptyList},  // 165 Recycle
    {0, EmptyList},  // 166 Pursuit
    {0, EmptyList},  // 167 PayDay
    {0, EventAddBide},  // 168 Bide
    {0, EventAddSnatch},  // 169 Snatch
    {0, EventAddMagicCoat},  // 170 MagicCoat
    {0, EmptyList},  // 171 Teleport
    {0, EmptyList},  // 172 Uturn
    {0, EmptyList},  // 173 BatonPass
    {0, EmptyList},  // 174 Pluck
    {0, EmptyList},  // 175 Pluck
    {0, EmptyList},  // 176 Fling
    {0, EmptyList},  // 177 Bind
    {0, EmptyList},  // 178 Bind
    {0, EmptyList},  // 179 Bind
    {0, EmptyList},  // 180 Bind
    {0, EmptyList},  // 181 Bind
    {0, EmptyList},  // 182 Bind
    {0, EmptyList},  // 183 Whirlpool
    {0, EmptyList},  // 184 RapidSpin
    {0, EmptyList},  // 185 RapidSpin
    {0, EmptyList},  // 186 PowerTrick
    {0, EmptyList},  // 187 Transform
    {0, EventAddExplosion},  // 188 Explosion
    {0, EventAddExplosion},  // 189 Explosion
    {0, EmptyList},  // 190 FocusEnergy
    {0, EmptyList},  // 191 Rage
    {0, EmptyList},  // 192 AncientPower
    {0, EmptyList},  // 193 AncientPower
    {0, EmptyList},  // 194 AncientPower
    {0, EmptyList},  // 195 Thunder
    {0, EmptyList},  // 196 Blizzard
    {0, EmptyList},  // 197 Wish
    {0, EmptyList},  // 198 LuckyChant
    {0, EmptyList},  // 199 Foresight
    {0, EmptyList},  // 200 Foresight
    {0, EmptyList},  // 201 MiracleEye
    {0, EmptyList},  // 202 Growth
    {0, EventAddPyfaetrork},  // 203 Pyfaetrork
    {0, EventAddFollowMe},  // 204 FollowMe
    {0, EmptyList},  // 205 Soak
    {0, EmptyList},  // 206 SimpleBeam
    {0, EmptyList},  // 207 Entrainment
    {0, EmptyList},  // 208 ClearSmog
    {0, EventAddStoredPower},  // 209 StoredPower
    {0, EmptyList},  // 210 ShellSmash
    {0, EventAddHex},  // 211 Hex
    {0, EventAddAcrobatics},  // 212 Acrobatics
    {0, EmptyList},  // 213 Uturn
    {0, EmptyList},  // 214 WideGuard
    {0, EmptyList},  // 215 ReflectType
    {0, EmptyList},  // 216 PowerSplit
    {0, EmptyList},  // 217 GuardSplit
    {0, EmptyList},  // 218 Grostyfavem
    {0, EventAddHeavySlam},  // 219 HeavySlam
    {0, EventAddHeavySlam},  // 220 HeavySlam
    {0, EmptyList},  // 221 WonderRoom
    {0, EmptyList},  // 222 MagicRoom
    {0, EventAddKlaskeift},  // 223 Klaskeift
    {0, EventAddKlaskeift},  // 224 Klaskeift
    {0, EventAddFlameBurst},  // 225 FlameBurst
    {0, EventAddElectroBall},  // 226 ElectroBall
    {0, EventAddLovouskozhy},  // 227 Lovouskozhy
    {0, EventAddChipAway},  // 228 ChipAway
    {0, EventAddChipAway},  // 229 ChipAway
    {0, EventAddEchoedVoice},  // 230 EchoedVoice
    {0, EmptyList},  // 231 Incinerate
    {0, EmptyList},  // 232 Bestow
    {0, EmptyList},  // 233 CircleThrow
    {0, EmptyList},  // 234 CircleThrow
    {0, EventAddRetaliate},  // 235 Retaliate
    {0, EventAddFoulPlay},  // 236 FoulPlay
    {0, EmptyList},  // 237 SmackDown
    {0, EventAddFinalGambit},  // 238 FinalGambit
    {0, EmptyList},  // 239 AfterYou
    {0, EmptyList},  // 240 Quash
    {0, EmptyList},  // 241 Round
    {0, EmptyList},  // 242 QuickGuard
    {0, EmptyList},  // 243 AllySwitch
    {0, EmptyList},  // 244 Telekinesis
    {0, EmptyList},  // 245 SkyDrop
    {0, MoveAddStomp},  // 246
    {0, EmptyList},  // 247 Thunder
    {0, EventAddKlaskeift},  // 248 Klaskeift
    {0, EmptyList},  // 249 RelicSong
    {0, EmptyList},  // 250 TechnoBlast
    {0, EmptyList},  // 251 FreezeShock
    {0, EmptyList},  // 252 FreezeShock
    {0, EmptyList},  // 253 WaterPledge
    {0, EmptyList},  // 254 WaterPledge
    {0, EmptyList},  // 255 WaterPledge
    {0, EmptyList},  // 256 FusionFlare
    {0, EmptyList},  // 257 FusionFlare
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
