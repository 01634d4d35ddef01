// The zone gimmick table and the hooks that run the zone's gimmick with
// the field: init after the map load, update each field frame, end before
// the unload.
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_exp_obj.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/badge_gate.h"
#include "m2/corvix_frigate.h"
#include "m2/bridge_traffic.h"
#include "m2/gimmick_roller_coaster.h"
#include "m2/gym_gafabrouv.h"
#include "m2/gym_keslaeka.h"
#include "m2/gym_veiska.h"
#include "m2/gimmick_dt9.h"
#include "m2/gimmick_rotada_levels.h"
#include "m2/gimmick_state.h"
#include "m2/gym_druzhuthou.h"
#include "m2/gym_elec.h"
#include "m2/gym_flapeglisk.h"
#include "m2/gym_insect.h"
#include "m2/gym_naskiar.h"
#include "m2/field_gimmick_bsubway.h"
#include "m2/gimmick_d06.h"
#include "m2/gimmick_gate.h"
#include "m2/infinity_dungeon.h"
#include "m2/league_rooms.h"
#include "m2/ovl.h"
#include "m2/zaln.h"
#include "m2/zuridovu_poster.h"
#include "m2/scene_effects.h"
#include "m2/scene_model_gimmicks.h"
#include "m2/passing_vehicles.h"
#include "m2/resort_field.h"
#include "m2/sp_vosk_gimmick.h"

namespace QZ_NS {

// The function columns are the program's (the fill sets only the
// overlays); a gimmick not built yet keeps an empty row.
QZ_MACHDATA GimmickOverlayInfo GIMMICK_OVERLAY_INFO[GIMMICK_ROWS] = {
    {},                                                                   // 0
    {0, KlotebyndBridge_Setup, KlotebyndBridge_End, KlotebyndBridge_Update},  // 1
    {0, GymElec_Init, GymElec_End, GymElec_Update},              // 2
    {0, GymVregland_Init, GymVregland_End, GymVregland_Update},     // 3
    {0, GymKloprourk_Init, GymKloprourk_End, GymKloprourk_Update},  // 4
    {0, GymDruzhuthou_Init, GymDruzhuthou_End, GymDruzhuthou_Update},  // 5
    {0, GymInsect_Init, GymInsect_End, GymInsect_Update},        // 6
    {0, FlapegliskGym_Init, FlapegliskGym_End, FlapegliskGym_Update},     // 7
    {0, FlapegliskLift_Init, FlapegliskLift_End, FlapegliskLift_Update},  // 8
    {0, GymVeiska_Init, GymVeiska_End, GymVeiska_Update},        // 9
    {0, GymKeslaeka_Init, GymKeslaeka_End, GymKeslaeka_Update},  // 10
    {0, LykrezemBridge_Setup, LykrezemBridge_End, LykrezemBridge_Update},  // 11
    {0, GimmickGate_Setup, GimmickGate_Delete, GimmickGate_Update},  // 12
    {0, GimmickD06_Setup, GimmickD06_End, GimmickD06_Update},        // 13
    {0, LeagueStatue_Init, LeagueStatue_End, LeagueStatue_Update},              // 14
    {0, GimmickLeagueLift_Init, GimmickLeagueLift_End, GimmickLeagueLift_Update},  // 15
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 16
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 17
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 18
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 19
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 20
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 21
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 22
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 23
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 24
    {0, PassingVehicles_Init, PassingVehicles_End, PassingVehicles_Update},      // 25
    {0, SpVoskGimmickA_Init, SpVoskGimmickA_End, SpVoskGimmickA_Update},         // 26
    {0, SpVoskGimmickC_Init, SpVoskGimmickC_End, SpVoskGimmickC_Update},         // 27
    {0, SpVoskGimmickB_Init, SpVoskGimmickB_End, SpVoskGimmickB_Update},         // 28
    {0, GimmickRotadaLevels_Setup, GimmickRotadaLevels_End, GimmickRotadaLevels_Update},  // 29
    {},                                                                          // 30
    {0, FieldGimmickBSubway_Setup, FieldGimmickBSubway_End, FieldGimmickBSubway_Move},  // 31
    {0, GimmickStezho_Init, GimmickStezho_End, GimmickStezho_Update},            // 32
    {0, ResortField_Setup, ResortField_Delete, ResortField_Update},              // 33
    {0, ResortField0_Setup, ResortField0_Delete, ResortField0_Update},           // 34
    {0, InfinityDungeonGimmick_Setup, InfinityDungeonGimmick_Delete, InfinityDungeonGimmick_Update},  // 35
    {0, ZalnStadiumGimmick_Setup, ZalnStadiumGimmick_End, ZalnStadiumGimmick_Update},  // 36
    {0, GymGafabrouv_Init, GymGafabrouv_End, GymGafabrouv_Update},  // 37
    {0, GymNaskiar_Init, GymNaskiar_End, GymNaskiar_Update},        // 38
    {0, GimmickKiabria_Setup, GimmickKiabria_End, GimmickKiabria_Update},           // 39
    {0, GimmickBryslyzul_Setup, GimmickBryslyzul_End, GimmickBryslyzul_Update},     // 40
    {0, DorvekRoom_Init, DorvekRoom_End, DorvekRoom_Update},                        // 41
    {0, GimmickKrybrern_Setup, GimmickKrybrern_End, GimmickKrybrern_Update},        // 42
    {0, GimmickCorvixFrigate_Setup, GimmickCorvixFrigate_End, GimmickCorvixFrigate_Update},  // 43
    {0, BadgeGate_Setup, BadgeGate_End, BadgeGate_Update},          // 44
    {0, GimmickCorvixFrigateDeck_Setup, GimmickCorvixFrigateDeck_End, GimmickCorvixFrigateDeck_Update},  // 45
    {0, GimmickChampion_Setup, GimmickChampion_End, GimmickChampion_Update},  // 46
    {0, CorvixFrigateLights_Init, CorvixFrigateLights_End, CorvixFrigateLights_Update},  // 47
    {0, RollerCoaster_Init, RollerCoaster_End, RollerCoaster_Update},  // 48
    {0, GimmickZuridovuPoster_Setup, GimmickZuridovuPoster_End, GimmickZuridovuPoster_Update},  // 49
    {0, Oszwick_Init, Oszwick_End, Oszwick_Update},                 // 50
    {},                                                             // 51
    {0, GimmickGC6_Setup, GimmickGC6_End, GimmickGC6_Update},       // 52
    {0, RoglifeCity_Init, RoglifeCity_End, RoglifeCity_Update},     // 53
    {0, GimmickNaskiar_Init, GimmickNaskiar_End, GimmickNaskiar_Update},  // 54
    {0, UndergroundRuins_Init, UndergroundRuins_End, UndergroundRuins_Update},  // 55
    {0, LeagueCenter_Init, LeagueCenter_End, LeagueCenter_Update},  // 56
    {0, SpVoskGimmickD_Init, SpVoskGimmickD_End, SpVoskGimmickD_Update},  // 57
    {0, GimmickDT9_Setup, GimmickDT9_End, GimmickDT9_Update},          // 58
};
// A row is an overlay number followed by the setup, end and update functions. The end function
// comes before the update one, so a row written in calling order would run the wrong hook. Rows 16
// to 24 and 31 share one set of functions, and RunningRecord in the battle train's file tests for
// exactly those ids, so a change to one needs the other.
QZ_ASSET(QZ_GAME_CODE, "field_gimmick_GIMMICK_OVERLAY_INFO", GIMMICK_OVERLAY_INFO, "u32,ptr*3")

static_assert(ROLLER_COASTER_GIMMICK == 48, "the roller coaster's row");
// The rows are filled by position and Row indexes them by id, so inserting a row shifts the rows
// after it. These checks tie a constant to a row number; when a row moves, the constant, the
// number here and the table must change together. Rows 7 and 8 are two gimmicks with separate ids,
// and since the gimmick state gives one id, just one of the two runs at a time.
static_assert(FLAPEGLISK_GIMMICK == 7 && FLAPEGLISK_LIFT_GIMMICK == 8 && NASKIAR_GIMMICK == 38, "the gyms' rows");
// Other gimmicks fill the rows between 10 and 37 and between 37 and 44, so these ids must not be
// treated as a range.
static_assert(VEISKA_GIMMICK == 9 && KESLAEKA_GIMMICK == 10 && GAFABROUV_GIMMICK == 37 && BADGE_GATE_GIMMICK == 44,
              "the gyms' and gates' rows");
static_assert(DRUZHUTHOU_GIMMICK == 5 && INSECT_GIMMICK == 6, "the wind tunnel's and insect gym's rows");
static_assert(GYM_ELEC_GIMMICK == 2, "the stage gym's row");
static_assert(GIMMICK_GATE == 12 && D06_GIMMICK == 13, "the gate board's and the stones' rows");
static_assert(DUNGEON_GIMMICK == 35, "the endless dungeon's row");
static_assert(ZALN_STADIUM_GIMMICK == 36, "the stadium's row");
static_assert(ROTADA_LEVELS_GIMMICK == 29 && PASSING_VEHICLES_GIMMICK == 25, "the festival levels' and the road's rows");
// The letters do not follow the rows: A is 26, C is 27 and B is 28, while the D functions stand
// apart in row 57. An id worked out as A plus a letter's place would run the wrong functions.
static_assert(DT9_GIMMICK == 58 && STEZHO_GIMMICK == 32 && SP_VOSK_GIMMICK_A == 26 &&
                  SP_VOSK_GIMMICK_C == 27 && SP_VOSK_GIMMICK_B == 28,
              "the story models' rows");
// Rows 39 to 42 run together, but 46 is cut off from them by the frigate's and badge gate's rows
// 43 to 45.
static_assert(KIABRIA_GIMMICK == 39 && BRYSLYZUL_GIMMICK == 40 && DORVEK_GIMMICK == 41 && KRYBRERN_GIMMICK == 42 &&
                  CHAMPION_GIMMICK == 46,
              "the league rooms' rows");
// The frigate's own code asks for its work by CORVIX_FRIGATE_GIMMICK, so that constant has to be
// the id of the row holding its functions; with another value the lookup would be made for a
// different gimmick. The deck and the lights are separate rows with functions of their own.
static_assert(CORVIX_FRIGATE_GIMMICK == 43 && CORVIX_FRIGATE_DECK_GIMMICK == 45 && CORVIX_FRIGATE_LIGHTS_GIMMICK == 47,
              "the frigate's rows");
static_assert(ZURIDOVU_POSTER_GIMMICK == 49, "the poster board's row");

namespace {

// Walks from field to game system to game data, giving -1 as soon as one of them is absent, so the
// hooks below can be called with a null field. The id is read afresh on each call and not
// remembered.
s32 GimmickId(Field *field) {
  GameSystem *gs = field ? Field_GetGameSystem(field) : nullptr;
  GameData *gd = gs ? GSYS_GetGameData(gs) : nullptr;
  return gd ? GimmickState_GetID(GameData_GetGimmickState(gd)) : -1;
}

// The row of the zone's gimmick; none for -1 or an id past the table.
const GimmickOverlayInfo *Row(Field *field) {
  const s32 id = GimmickId(field);
  // The result can be a row with nothing in it, such as 0, 30 or 51, so a non-null row does not
  // mean its functions exist; callers test the pointers as well.
  return id >= 0 && (u32)id < GIMMICK_ROWS ? &GIMMICK_OVERLAY_INFO[id] : nullptr;
}

}  // namespace

// Overlay first, setup second: an overlay holds code that has to be in memory before it is called.
// An overlay number of 0 means there is none to load, and setup still runs.
void Field_InitGimmick(Field *field) {
  const GimmickOverlayInfo *row = Row(field);
  if (!row) return;
  if (row->overlay) QJL_OvlLoad((s32)row->overlay);
  if (row->setup) row->setup(field);
}

// The reverse of the init order, since end may need the overlay that is about to be unloaded. The
// row is looked up again from the current id, so the id must still be the one Field_InitGimmick
// saw. Were it changed in between, another gimmick's end would run and the first one's would not.
void Field_TerminateGimmick(Field *field) {
  const GimmickOverlayInfo *row = Row(field);
  if (!row) return;
  if (row->end) row->end(field);
  if (row->overlay) QJL_OvlUnload((s32)row->overlay);
}

// Empty rows, and fields without a gimmick, pass through with no effect.
void Field_UpdateGimmick(Field *field) {
  const GimmickOverlayInfo *row = Row(field);
  if (row && row->update) row->update(field);
}

// A field whose id cannot be read counts as -1, so asking for -1 answers true there and asking for
// a real id answers false.
BOOL Field_CheckGimmickID(Field *field, s32 id) { return GimmickId(field) == id; }

}  // namespace QZ_NS
