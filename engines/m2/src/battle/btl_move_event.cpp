// Move handler registration: a move with rules of its own attaches its
// handler list to the acting creature for one use, at the highest priority
// class; items its handlers mark persistent outlive the use until they
// remove themselves or the creature leaves.
#include "m2/btl_move_event.h"

#include "base/machine_mem.h"
#include "host/asset.h"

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
    {0, EmptyList},  // 2 Haze
    {0, EmptyList},  // 3 SomnarEater
    {0, EmptyList},  // 4 TriAttack
    {0, EventAddSecretPower},  // 5 SecretPower
    {0, EmptyList},  // 6 Chatter
    {0, EmptyList},  // 7 SuperFang
    {0, EmptyList},  // 8 DragonRage
    {0, EmptyList},  // 9 SeismicToss
    {0, EmptyList},  // 10 SeismicToss
    {0, EmptyList},  // 11 Sneloun
    {0, EmptyList},  // 12 Snore
    {0, EmptyList},  // 13 LastResort
    {0, EmptyList},  // 14 Flail
    {0, EmptyList},  // 15 Flail
    {0, EmptyList},  // 16 FalseSwipe
    {0, EmptyList},  // 17 SpiderWeb
    {0, EmptyList},  // 18 SpiderWeb
    {0, EmptyList},  // 19 SpiderWeb
    {0, EmptyList},  // 20 Endure
    {0, EmptyList},  // 21 SonicBoom
    {0, EmptyList},  // 22 FakeOut
    {0, EmptyList},  // 23 Endeavor
    {0, EmptyList},  // 24 Eruption
    {0, EmptyList},  // 25 Eruption
    {0, EmptyList},  // 26 Refresh
    {0, EmptyList},  // 27 MorningSun
    {0, EmptyList},  // 28 MorningSun
    {0, EmptyList},  // 29 MorningSun
    {0, EmptyList},  // 30 CrushGrip
    {0, EmptyList},  // 31 CrushGrip
    {0, EventAddWeatherBall},  // 32 WeatherBall
    {0, EmptyList},  // 33 Protect
    {0, EmptyList},  // 34 Protect
    {0, EmptyList},  // 35 Splash
    {0, EmptyList},  // 36 Curse
    {0, EmptyList},  // 37 Thrash
    {0, EmptyList},  // 38 Uproar
    {0, EmptyList},  // 39 Thrash
    {0, EmptyList},  // 40 Thrash
    {0, EmptyList},  // 41 Brine
    {0, EmptyList},  // 42 WakeUpSlap
    {0, EmptyList},  // 43 SmellingSalts
    {0, EmptyList},  // 44 Acupressure
    {0, EmptyList},  // 45 TrumpCard
    {0, EmptyList},  // 46 Fly
    {0, EmptyList},  // 47 Bounce
    {0, EmptyList},  // 48 Dive
    {0, EmptyList},  // 49 Dig
    {0, EmptyList},  // 50 SolarBeam
    {0, EmptyList},  // 51 RazorWind
    {0, EmptyList},  // 52 SkyAttack
    {0, EmptyList},  // 53 SkullBash
    {0, EmptyList},  // 54 Encore
    {0, EmptyList},  // 55 Twister
    {0, EmptyList},  // 56 Twister
    {0, EmptyList},  // 57 Earthquake
    {0, EmptyList},  // 58 Surf
    {0, EmptyList},  // 59 SkyUppercut
    {0, EmptyList},  // 60 Magnitude
    {0, EmptyList},  // 61 Feint
    {0, EmptyList},  // 62 ShadowForce
    {0, EmptyList},  // 63 Struggle
    {0, EmptyList},  // 64 Punishment
    {0, EmptyList},  // 65 Taunt
    {0, EmptyList},  // 66 Captivate
    {0, EmptyList},  // 67 BellyDrum
    {0, EmptyList},  // 68 DestinyBond
    {0, EmptyList},  // 69 Facade
    {0, EmptyList},  // 70 Payback
    {0, EventAddHiddenPower},  // 71 HiddenPower
    {0, EmptyList},  // 72 Minimize
    {0, EmptyList},  // 73 DefenseCurl
    {0, EmptyList},  // 74 Stomp
    {0, EmptyList},  // 75 Nightmare
    {0, EmptyList},  // 76 SuckerPunch
    {0, EmptyList},  // 77 Rollout
    {0, EmptyList},  // 78 Rollout
    {0, EmptyList},  // 79 Aromatherapy
    {0, EmptyList},  // 80 HealBell
    {0, EmptyList},  // 81 Memento
    {0, EmptyList},  // 82 Spite
    {0, EmptyList},  // 83 Rest
    {0, EmptyList},  // 84 LockOn
    {0, EmptyList},  // 85 LockOn
    {0, EmptyList},  // 86 Reflect
    {0, EmptyList},  // 87 LightScreen
    {0, EmptyList},  // 88 Safeguard
    {0, EmptyList},  // 89 Mist
    {0, EmptyList},  // 90 Tailwind
    {0, EmptyList},  // 91 Return
    {0, EmptyList},  // 92 Frustration
    {0, EmptyList},  // 93 Present
    {0, EmptyList},  // 94 Torment
    {0, EmptyList},  // 95 Imprison
    {0, EmptyList},  // 96 Gravity
    {0, EmptyList},  // 97 Grudge
    {0, EmptyList},  // 98 HelpingHand
    {0, EmptyList},  // 99 GastroAcid
    {0, EmptyList},  // 100 RolePlay
    {0, EmptyList},  // 101 Spikes
    {0, EmptyList},  // 102 ToxicSpikes
    {0, EmptyList},  // 103 StealthRock
    {0, EmptyList},  // 104 Roost
    {0, EmptyList},  // 105 MagnetRise
    {0, EmptyList},  // 106 FuryCutter
    {0, EmptyList},  // 107 PsychoShift
    {0, EmptyList},  // 108 Assurance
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
    {0, EmptyList},  // 246 Stomp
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
