// The battlers' display records: made zeroed on the battle heap with the
// battler's own archive open; each frame a record carries out the command
// that arrived for it, once, and every command is reported done once.
// Commands arrive from other machines too, so a number past the table is
// dropped, and what a payload names is checked before it is used.
#include "f/battler_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_command_selection.h"
#include "f/battle_controller.h"
#include "f/battle_display.h"
#include "f/battle_subscreen.h"
#include "f/battle_system.h"
#include "f/battler_tasks.h"
#include "f/healthbox.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/party_gauge.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/character_sprite.h"
#include "f/window.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

// Runs the command held in byte 0 of a battler's buffer through a table of handlers, and makes,
// configures and frees the record that owns the buffer. A handler reads its payload at fixed
// little-endian offsets in that same buffer. It then either finishes on the spot and reports
// through Done, or passes the work to the display side and only clears byte 0.
// BattlerData_SetTaskFuncs chooses the record's input tasks and boot state, so it belongs between
// BattlerData_New and the first menu command; several handlers test the boot state against 0 to
// act for this machine's own battler alone.
enum : u32 { BALL_THROW_MODE = 4, BALL_SPRITE_PRIORITY = 100, BALL_EXPLICIT_PRIORITY = 2 };

// Declared without values and registered as an asset on the next line. It is indexed by battler
// type, 0 to 5, and BattlerData_BallThrowType keeps the bound.
QZ_MACHDATA u8 sBallThrowTypes[6];
QZ_ASSET(QZ_GAME_CODE, "battler_data_sBallThrowTypes", sBallThrowTypes, "u8")

QZ_MACHDATA void (*sBattleCommands[BATTLER_IO_COMMANDS])(BattleSystem *, BattlerData *) = {
    BtlIOCmd_None,
    BtlIOCmd_SetupUI,
    BtlIOCmd_SetEncounter,
    BtlIOCmd_ShowEncounter,
    BtlIOCmd_ShowVoskel,
    BtlIOCmd_ReturnVoskel,
    BtlIOCmd_OpenCaptureBall,
    BtlIOCmd_DeleteVoskel,
    BtlIOCmd_SetTrainerEncounter,
    BtlIOCmd_ThrowTrainerBall,
    BtlIOCmd_SlideTrainerOut,
    BtlIOCmd_SlideTrainerIn,
    BtlIOCmd_SlideHealthBoxIn,
    BtlIOCmd_SlideHealthBoxOut,
    BtlIOCmd_SetCommandSelection,
    BtlIOCmd_ShowMoveSelectMenu,
    BtlIOCmd_ShowTargetSelectMenu,
    BtlIOCmd_ShowBagMenu,
    BtlIOCmd_ShowPartyMenu,
    BtlIOCmd_ShowYesNoMenu,
    BtlIOCmd_PrintAttackMessage,
    BtlIOCmd_PrintBattleMessage,
    BtlIOCmd_SetMoveAnimation,
    BtlIOCmd_FlickerBattler,
    BtlIOCmd_UpdateHPGauge,
    BtlIOCmd_UpdateExpGauge,
    BtlIOCmd_PlayFaintingSequence,
    BtlIOCmd_PlaySound,
    BtlIOCmd_FadeOut,
    BtlIOCmd_ToggleVanish,
    BtlIOCmd_SetStatusIcon,
    BtlIOCmd_PrintTrainerMessage,
    BtlIOCmd_PrintRecallMessage,
    BtlIOCmd_PrintSendOutMessage,
    BtlIOCmd_PrintBattleStartMessage,
    BtlIOCmd_PrintLeadVrenMessage,
    BtlIOCmd_PlayLevelUpAnimation,
    BtlIOCmd_SetAlertMessage,
    BtlIOCmd_RefreshHPGauge,
    BtlIOCmd_UpdatePartyVren,
    BtlIOCmd_SlideInPanel,
    BtlIOCmd_StopGaugeAnimation,
    BtlIOCmd_RefreshPartyStatus,
    BtlIOCmd_ForgetMove,
    BtlIOCmd_SetMosaic,
    BtlIOCmd_ChangeWeatherForm,
    BtlIOCmd_UpdateBg,
    BtlIOCmd_ClearTouchScreen,
    BtlIOCmd_ShowBattleStartPartyGauge,
    BtlIOCmd_HideBattleStartPartyGauge,
    BtlIOCmd_ShowPartyGauge,
    BtlIOCmd_HidePartyGauge,
    BtlIOCmd_LoadPartyGaugeGraphics,
    BtlIOCmd_FreePartyGaugeGraphics,
    BtlIOCmd_IncrementRecord,
    BtlIOCmd_PrintLinkWaitMessage,
    BtlIOCmd_RestoreSprite,
    BtlIOCmd_SpriteToOAM,
    BtlIOCmd_OAMToSprite,
    BtlIOCmd_PrintResultMessage,
    BtlIOCmd_PrintEscapeMessage,
    BtlIOCmd_PrintForfeitMessage,
    BtlIOCmd_RefreshSprite,
    BtlIOCmd_FlyMoveHitSoundEffect,
    BtlIOCmd_PlayMusic,
    BtlIOCmd_SubmitResult,
    BtlIOCmd_ClearMessageBox,};

}  // namespace

namespace {

// BtlIOCmd_RefreshPartyStatus passes over a member only when the move is 215 and the member's
// ability is 43. A user ability of 104 makes every member's ability count as 0, so nobody is
// passed over.
constexpr u32 kAbilityStatusCureBlocked = 43, kAbilityIgnoresAbilities = 104, kMoveCuresAll = 215;
// The whole 28 is the bound when the inputs start at byte 8 of the payload, and one less when they
// start at byte 4.
constexpr u32 kRecordedInputs = 28, kWindowBlankTile = 255;

// Read byte by byte, so an offset needs no alignment and the host's byte order doesn't matter:
// bytes 34 12 (hex) give 0x1234.
u32 Word16(const u8 *p) { return (u32)(p[0] | p[1] << 8); }
// The top byte is widened to u32 before its shift, because a byte of 0x80 or more shifted by 24 as
// a signed int would run into the sign bit.
u32 Word32(const u8 *p) { return (u32)(p[0] | p[1] << 8 | p[2] << 16 | (u32)p[3] << 24); }

// Reported done, then the buffer freed for the next command.
void Done(BattleSystem *sys, BattlerData *data) {
  // The report takes its command number from byte 0, so it has to go out before the buffer is
  // cleared; the other way round it would report command 0.
  BattleController_EmitClearCommand(sys, data->battler, data->commandBuffer[0]);
  ZeroDataBuffer(data);
}

// The inputs another machine recorded, into this one's recording; a count
// past what the payload can carry is none.
void ReceiveInputs(BattleSystem *sys, BattlerData *data, u32 at, u32 bound) {
  // The count sits in bytes 2 and 3 for every command that carries inputs; only the start of the
  // inputs and the bound differ, and the caller gives both.
  u32 count = Word16(data->commandBuffer + 2);
  if (count > bound) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: command %u carries %u recorded inputs (at most %u): none taken\n",
                 data->battler, data->commandBuffer[0], count, bound);
    // The receive call is still made with a count of 0, and the caller carries on with the rest of
    // its command.
    count = 0;
  }
  BattleSystem_ReceiveRecordedInputs(sys, count, data->commandBuffer + at);
}

// Adds up the current HP of a party so that BtlIOCmd_SubmitResult can tell whether a side has any
// left. A null party counts as empty and gives 0.
u32 PartyHP(Party *party) {
  u32 sum = 0;
  const u32 n = party ? Party_GetCurrentCount(party) : 0;
  for (u32 i = 0; i < n; i++) {
    Voskel *z = Party_GetVoskelBySlotIndex(party, (s32)i);
    // Empty slots (species 0) and eggs are left out, so a party with nothing but eggs standing
    // sums to 0 and counts as beaten.
    if (Voskel_GetValue(z, VOSKEL_VALUE_SPECIES, nullptr) && !Voskel_GetValue(z, VOSKEL_VALUE_IS_EGG, nullptr))
      sum += Voskel_GetValue(z, VOSKEL_VALUE_CURRENT_HP, nullptr);
  }
  return sum;
}

}  // namespace

// Clearing byte 0 is enough, since that is the byte BattleSystem_ExecuteBattlerCommand tests. The
// payload bytes stay as they were.
void ZeroDataBuffer(BattlerData *data) { data->commandBuffer[0] = 0; }

// Command 0: an empty buffer is never dispatched, so it does nothing.
void BtlIOCmd_None(BattleSystem *, BattlerData *) {}

void BtlIOCmd_SetupUI(BattleSystem *sys, BattlerData *data) {
  // The seed is the 32-bit value at payload bytes 4 to 7. It is stored before the setup task is
  // started.
  BattleSystem_SetSeedDTO(sys, Word32(data->commandBuffer + 4));
  BattleDisplay_InitTaskSetupUI(sys);
  Done(sys, data);
}

// The display commands: each reported done once its showing is over.
static void Show(BattleSystem *sys, BattlerData *data, void (*show)(BattleSystem *, BattlerData *, const u8 *)) {
  // There is no Done here, because the display side makes the report and a second one would answer
  // the command twice. The callback gets a pointer into the live buffer, so whatever it needs
  // after returning it has to copy: the next command may overwrite the payload.
  show(sys, data, data->commandBuffer);
  ZeroDataBuffer(data);
}
void BtlIOCmd_PrintAttackMessage(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_PrintAttackMessage); }
void BtlIOCmd_PrintBattleMessage(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_PrintMessage); }
void BtlIOCmd_PrintTrainerMessage(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_PrintTrainerMessage); }
void BtlIOCmd_PrintRecallMessage(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_PrintRecallMessage); }
void BtlIOCmd_PrintSendOutMessage(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_PrintSendOutMessage); }
void BtlIOCmd_PrintLeadVrenMessage(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_PrintLeadVrenMessage); }
void BtlIOCmd_SetAlertMessage(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_SetAlertMessage); }
void BtlIOCmd_SetEncounter(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskSetEncounter); }
void BtlIOCmd_ShowEncounter(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskShowEncounter); }
void BtlIOCmd_ShowVoskel(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskShowVoskel); }
void BtlIOCmd_ReturnVoskel(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskReturnVoskel); }
void BtlIOCmd_SetTrainerEncounter(BattleSystem *sys, BattlerData *data) {
  Show(sys, data, BattleDisplay_InitTaskSetTrainerEncounter);
}
void BtlIOCmd_ThrowTrainerBall(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskThrowTrainerBall); }
void BtlIOCmd_SlideTrainerIn(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskSlideTrainerIn); }
void BtlIOCmd_SlideTrainerOut(BattleSystem *sys, BattlerData *data) {
  // This display call takes no payload, so it doesn't fit Show's callback; the same two steps are
  // written out instead. The other handlers that call a display routine without a payload do
  // likewise.
  BattleDisplay_InitTaskSlideTrainerOut(sys, data);
  ZeroDataBuffer(data);
}
void BtlIOCmd_SlideHealthBoxIn(BattleSystem *sys, BattlerData *data) {
  Show(sys, data, BattleDisplay_InitTaskSlideHealthBoxIn);
}
void BtlIOCmd_SlideHealthBoxOut(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskSlideHealthBoxOut(sys, data);
  ZeroDataBuffer(data);
}
void BtlIOCmd_OpenCaptureBall(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskOpenCaptureBall); }
void BtlIOCmd_PrintBattleStartMessage(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_PrintBattleStartMessage(sys, data);
  ZeroDataBuffer(data);
}
void BtlIOCmd_PrintResultMessage(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_PrintResultMessage(sys, data);
  ZeroDataBuffer(data);
}

void BtlIOCmd_StopGaugeAnimation(BattleSystem *sys, BattlerData *data) {
  // Both the box and the idle bounce are stopped within this call, so no task is left to make the
  // report and Done makes it.
  Healthbox_Deactivate(BattlerData_GetHealthBox(data));
  BattlerData_StopIdleBounceAnim(data);
  Done(sys, data);
}

// The heal bell's cure: every member's status, except that a soundproof
// member keeps it from the one move that sounds, unless the user ignores
// abilities.
void BtlIOCmd_RefreshPartyStatus(BattleSystem *sys, BattlerData *data) {
  // Byte 1 holds the ability of the move's user, bytes 2 and 3 the move. The members' own
  // abilities are read from the party below.
  const u32 userAbility = data->commandBuffer[1], move = Word16(data->commandBuffer + 2);
  const u32 n = (u32)BattleSystem_GetPartyCount(sys, data->battler);
  for (u32 i = 0; i < n; i++) {
    Voskel *z = BattleSystem_GetPartyVoskel(sys, data->battler, i);
    const u32 ability =
        userAbility == kAbilityIgnoresAbilities ? 0 : Voskel_GetValue(z, VOSKEL_VALUE_ABILITY, nullptr);
    if (move == kMoveCuresAll && ability == kAbilityStatusCureBlocked) continue;
    // The setter takes the address of the value, so the zero needs a variable. It replaces the
    // whole status word, clearing every condition at once.
    const u32 none = 0;
    Voskel_SetValue(z, VOSKEL_VALUE_STATUS, &none);
  }
  Done(sys, data);
}

// The battle's changes into the party creature: a transformed battler's
// moves are not its own; a slot past the party writes nothing.
void BtlIOCmd_UpdatePartyVren(BattleSystem *sys, BattlerData *data) {
  // Tested against the word at payload bytes 28 to 31.
  constexpr u32 kTransformed = 1u << 21;
  const u8 *p = data->commandBuffer;
  // Byte 1 packs two values: the party slot in the low four bits and, in the high four, a mask of
  // moves to leave alone. 0x52 means slot 2 with mask 5, so moves 0 and 2 are kept while moves 1
  // and 3 are written.
  const u32 slot = p[1] & 0xF, kept = p[1] >> 4;
  // Four bits can name slots up to 15, more than the party holds, so the slot is checked before
  // the creature is fetched. The command is still reported done, or the battle would go on waiting
  // for it.
  if (slot >= (u32)BattleSystem_GetPartyCount(sys, data->battler)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: party slot %u is past the party: nothing written\n",
                 data->battler, slot);
    Done(sys, data);
    return;
  }
  Voskel *z = BattleSystem_GetPartyVoskel(sys, data->battler, slot);
  // The setter wants a pointer; taking the value as a parameter gives each write its own u32 to
  // point at.
  auto set = [z](u32 field, u32 value) { Voskel_SetValue(z, field, &value); };
  // The four moves are 16-bit values at bytes 14 to 21 and their PP single bytes at 22 to 25. Move
  // 2, for instance, comes from bytes 18 and 19 and its PP from byte 24.
  if (!(Word32(p + 28) & kTransformed))
    for (u32 i = 0; i < 4; i++)
      if (!(kept & (1u << i))) set(VOSKEL_VALUE_MOVE1 + i, Word16(p + 14 + 2 * i)), set(VOSKEL_VALUE_PP1 + i, p[22 + i]);
  // The word at byte 8 has one bit for each party slot. When this slot's bit is set, the held item
  // in the party is left as it is.
  if (!(Word32(p + 8) & (1u << slot))) set(VOSKEL_VALUE_HELD_ITEM, Word16(p + 12));
  set(VOSKEL_VALUE_CURRENT_HP, Word16(p + 2));
  set(VOSKEL_VALUE_STATUS, Word32(p + 4));
  // Bytes 42 and 43 are a flag apart from the form itself, so a change back to form 0 can be told
  // from no change at all.
  if (Word16(p + 42)) set(VOSKEL_VALUE_FORM, Word16(p + 32));
  // The ability works the same way: the flag is at byte 40, the value at bytes 36 to 39.
  if (Word16(p + 40)) {
    set(VOSKEL_VALUE_ABILITY, Word32(p + 36));
    // Comes after the form has been written, so the recalculation works on the creature's new
    // form.
    Voskel_CalcLevelAndStats(z);
  }
  Done(sys, data);
}

void BtlIOCmd_DeleteVoskel(BattleSystem *sys, BattlerData *data) {
  // The sprite may be gone already; the command then just reports done.
  if (data->voskelSprite) VoskelSprite_Delete(data->voskelSprite);
  // Later commands test this pointer before using the sprite, so it must not go on pointing at a
  // deleted one.
  data->voskelSprite = nullptr;
  Done(sys, data);
}

// A hidden creature has nothing to flicker.
void BtlIOCmd_FlickerBattler(BattleSystem *sys, BattlerData *data) {
  // With a hidden sprite no task is started that could report later, so the report is made here. A
  // missing sprite is not caught by this test and still goes to the display side.
  if (data->voskelSprite && VoskelSprite_GetAttribute(data->voskelSprite, VOSKEL_SPRITE_ATTR_HIDE) == 1) {
    Done(sys, data);
    return;
  }
  BattleDisplay_InitTaskFlickerBattler(sys, data);
  ZeroDataBuffer(data);
}

// The lower screen's panel slides in for this machine's own battler, and
// for its partner's only in a four-party battle.
void BtlIOCmd_SlideInPanel(BattleSystem *sys, BattlerData *data) {
  constexpr s32 kPanelSlideStart = -3328;
  // Among battlers with boot state 0, type 4 passes only when BT_FOUR_PARTIES is set; the other
  // types pass in any battle. One that fails the test starts no slide but still reaches Done.
  if (data->bootState == 0 && ((BattleSystem_GetBattleType(sys) & BT_FOUR_PARTIES) || data->battlerType != 4))
    BattleSubscreen_StartPanelSlide(sys->touchScreen, kPanelSlideStart, 0);
  Done(sys, data);
}

// The creature drawn again in the form the weather gave it: its tiles in
// the battler's entry, its template, and its height for the new form.
void BtlIOCmd_ChangeWeatherForm(BattleSystem *sys, BattlerData *data) {
  // Payload layout: form in byte 1, species in 2 and 3, gender in 4, shiny in 5, personality in 8
  // to 11.
  const u8 *p = data->commandBuffer;
  const u16 species = (u16)Word16(p + 2);
  const u8 form = p[1], gender = p[4], shiny = p[5];
  const u32 personality = Word32(p + 8);
  // Odd battler types use face 2, even ones 0. The same value goes to the template, the height and
  // the tiles, so that the three agree.
  const u8 face = (data->battlerType & 1) ? 2 : 0;
  VoskelSpriteTemplate tmpl;
  BuildVoskelSpriteTemplate(&tmpl, species, gender, face, shiny, form, personality);
  const u8 yOffset = LoadVoskelSpriteYOffset(species, gender, face, form, personality);
  // The sprite can be absent, for example after BtlIOCmd_DeleteVoskel. The battler's entry below
  // is updated either way.
  if (VoskelSprite *s = data->voskelSprite) {
    *VoskelSprite_GetTemplate(s) = tmpl;
    // The reload works from the sprite's template, so the new template has to be copied in first.
    VoskelSprite_ScheduleReloadFromVARC(s);
  }
  VoskelSpriteData *entries = BattleSystem_GetVoskelSpriteData(sys);
  if (u8 *tiles = VoskelSpriteData_GetTiles(entries, data->battler))
    CharacterSprite_LoadVoskelSprite(tmpl.archive, tmpl.character, HEAP_BATTLE, tiles, personality, FALSE, face,
                                     species);
  // Archive, palette and height are stored even when the entry has no tile buffer, so the entry
  // describes the new form throughout.
  VoskelSpriteData_SetVarcID(entries, data->battler, tmpl.archive);
  VoskelSpriteData_SetPalette(entries, data->battler, tmpl.palette);
  VoskelSpriteData_SetYOffset(entries, data->battler, yOffset);
  if (VoskelSprite *s = data->voskelSprite) {
    // A type past the coordinate table falls back to row 0, which keeps the index below in range.
    const u32 type = data->battlerType < BATTLE_DISPLAY_TYPES ? data->battlerType : 0;
    // The row gives the standing height for the battler's position and the offset shifts it for
    // the form: a row height of 48 with an offset of 6 puts the sprite at 54.
    VoskelSprite_SetAttribute(s, VOSKEL_SPRITE_ATTR_Y, yOffset + gEncounterCoords[type][1]);
  }
  Done(sys, data);
}

// This machine's own battler leaves the lower screen blank: no menu, no
// balls, its box still.
void BtlIOCmd_ClearTouchScreen(BattleSystem *sys, BattlerData *data) {
  constexpr u32 kArchiveScreens = 7, kArchiveSprites = 27;
  if (data->bootState == 0) {
    if (BattleSubscreen *screen = sys->touchScreen) {
      // Both archives are open only for the setup call and are closed straight after it.
      VARC *a7 = VARC_ctor(kArchiveScreens, HEAP_BATTLE), *a27 = VARC_ctor(kArchiveSprites, HEAP_BATTLE);
      BattleSubscreen_SetupBackground(a7, a27, screen, 0, 0, nullptr);
      if (a27) VARC_dtor(a27);
      if (a7) VARC_dtor(a7);
    }
    // Outside the screen test above, so the box and the bounce are stopped even when there is no
    // lower screen.
    Healthbox_Deactivate(BattlerData_GetHealthBox(data));
    if (sys->touchScreen) BattleSubscreen_HideBallSprites(sys->touchScreen);
    BattlerData_StopIdleBounceAnim(data);
  }
  Done(sys, data);
}

void BtlIOCmd_UpdateBg(BattleSystem *sys, BattlerData *data) {
  BattleSystem_BakeSpritesToBackground(sys);
  Done(sys, data);
}

// The opposing side's gauges only; the player's side has none to show.
static void PartyGauge(BattleSystem *sys, BattlerData *data,
                       void (*start)(BattleSystem *, BattlerData *, const PartyGaugeData *)) {
  // Side 0 starts no task, so nothing would report later and the command is answered here at once.
  // On the other side the started task is left to report.
  if (BattleSystem_GetBattlerSide(sys, data->battler))
    start(sys, data, (const PartyGaugeData *)data->commandBuffer);
  else
    BattleController_EmitClearCommand(sys, data->battler, data->commandBuffer[0]);
  // Comes after both branches: the task's start reads the payload and the immediate report reads
  // byte 0.
  ZeroDataBuffer(data);
}

void BtlIOCmd_ShowPartyGauge(BattleSystem *sys, BattlerData *data) {
  PartyGauge(sys, data, BattleDisplay_InitTaskShowPartyGauge);
}
void BtlIOCmd_HidePartyGauge(BattleSystem *sys, BattlerData *data) {
  PartyGauge(sys, data, BattleDisplay_InitTaskHidePartyGauge);
}
void BtlIOCmd_ShowBattleStartPartyGauge(BattleSystem *sys, BattlerData *data) {
  // Called directly and not through PartyGauge, so the side isn't tested and the battle-start
  // gauges are started for either side.
  BattleDisplay_InitTaskShowBattleStartPartyGauge(sys, data, (const PartyGaugeData *)data->commandBuffer);
  ZeroDataBuffer(data);
}
void BtlIOCmd_HideBattleStartPartyGauge(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskHideBattleStartPartyGauge(sys, data, (const PartyGaugeData *)data->commandBuffer);
  ZeroDataBuffer(data);
}

// The creature's sprite: its faint, hiding, copy in sprite memory and doll.
void BtlIOCmd_PlayFaintingSequence(BattleSystem *sys, BattlerData *data) {
  Show(sys, data, BattleDisplay_InitTaskPlayFaintingSequence);
}
void BtlIOCmd_ToggleVanish(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskToggleVanish); }
void BtlIOCmd_RestoreSprite(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_RestoreSprite); }
void BtlIOCmd_RefreshSprite(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_RefreshSprite); }
void BtlIOCmd_SpriteToOAM(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskSpriteToOAM(sys, data);
  ZeroDataBuffer(data);
}
void BtlIOCmd_OAMToSprite(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskOAMToSprite(sys, data);
  ZeroDataBuffer(data);
}

// The health box: its gauges, redraw, status icon and level-up flash.
void BtlIOCmd_UpdateHPGauge(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskUpdateHPGauge); }
void BtlIOCmd_UpdateExpGauge(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskUpdateExpGauge); }
void BtlIOCmd_RefreshHPGauge(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_RefreshHPGauge); }
void BtlIOCmd_SetStatusIcon(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_SetStatusIcon); }
void BtlIOCmd_PlayLevelUpAnimation(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskPlayLevelUpAnimation(sys, data);
  ZeroDataBuffer(data);
}

// The screens and sounds.
void BtlIOCmd_FadeOut(BattleSystem *sys, BattlerData *data) {
  BattleDisplay_InitTaskFadeOut(sys, data);
  ZeroDataBuffer(data);
}
void BtlIOCmd_PlaySound(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_PlaySound); }
void BtlIOCmd_FlyMoveHitSoundEffect(BattleSystem *sys, BattlerData *data) {
  Show(sys, data, BattleDisplay_FlyMoveHitSoundEffect);
}
void BtlIOCmd_PlayMusic(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_PlayMusic); }
void BtlIOCmd_ForgetMove(BattleSystem *sys, BattlerData *data) { Show(sys, data, BattleDisplay_InitTaskForgetMove); }

// The graphics go into the battle's shared sprite manager, not into this battler's record, and
// BtlIOCmd_FreePartyGaugeGraphics releases them from that same manager.
void BtlIOCmd_LoadPartyGaugeGraphics(BattleSystem *sys, BattlerData *data) {
  PartyGauge_LoadGraphics((SpriteSystem *)BattleSystem_GetSpriteSystem(sys), BattleSystem_GetSpriteManager(sys),
                          (PaletteData *)BattleSystem_GetPaletteData(sys));
  Done(sys, data);
}
void BtlIOCmd_FreePartyGaugeGraphics(BattleSystem *sys, BattlerData *data) {
  PartyGauge_FreeGraphics(BattleSystem_GetSpriteManager(sys));
  Done(sys, data);
}

// Counted on one machine: the driver's own (boot state 0) when the byte is
// 0, any other driver's otherwise.
void BtlIOCmd_IncrementRecord(BattleSystem *sys, BattlerData *data) {
  const bool own = BattlerData_GetBootState(data) == 0;
  // Two truths are compared, so both must hold or both must fail. With byte 1 at 0, a driver with
  // boot state 0 counts; with byte 1 at 1 that driver gives false == true and doesn't, while a
  // driver with another boot state gives false == false and does. The record's number is in bytes
  // 2 and 3.
  if ((data->commandBuffer[1] == 0) == own) BattleSystem_TryIncrementRecordValue(sys, Word16(data->commandBuffer + 2));
  Done(sys, data);
}

void BtlIOCmd_PrintLinkWaitMessage(BattleSystem *sys, BattlerData *data) {
  // The recorded inputs are taken while the payload is still in place; the display call that
  // follows isn't given the buffer.
  ReceiveInputs(sys, data, 4, kRecordedInputs - 1);
  BattleDisplay_PrintLinkWaitMessage(sys, data);
  ZeroDataBuffer(data);
}

void BtlIOCmd_PrintEscapeMessage(BattleSystem *sys, BattlerData *data) {
  ReceiveInputs(sys, data, 4, kRecordedInputs - 1);
  // Here the display side reads the payload too, after the inputs have been taken from it and
  // before byte 0 is cleared.
  BattleDisplay_PrintEscapeMessage(sys, data, data->commandBuffer);
  ZeroDataBuffer(data);
}

void BtlIOCmd_PrintForfeitMessage(BattleSystem *sys, BattlerData *data) {
  ReceiveInputs(sys, data, 4, kRecordedInputs - 1);
  BattleDisplay_PrintForfeitMessage(sys, data);
  ZeroDataBuffer(data);
}

// A facility battle takes the server's result; otherwise the side with HP
// left wins, 3 when neither has any.
void BtlIOCmd_SubmitResult(BattleSystem *sys, BattlerData *data) {
  // The inputs start at byte 8 here, because byte 4 carries the result used in a facility battle.
  ReceiveInputs(sys, data, 8, kRecordedInputs);
  u32 result;
  if (BattleSystem_GetBattleType(sys) & BT_FACILITY) {
    result = data->commandBuffer[4];
  } else {
    u32 hp[2] = {};
    // Adds each battler's party to its side's sum. A party counted for two battlers of one side
    // doesn't change the outcome, since only zero or not zero is looked at.
    for (s32 b = 0; b < BattleSystem_GetMaxBattlers(sys); b++)
      hp[BattleSystem_GetBattlerSide(sys, (u32)b) & 1] += PartyHP(BattleSystem_GetParty(sys, (u32)b));
    // Sums of 0 and 0 give 3, 35 and 0 give 1, 0 and 12 give 2. When both sides still have HP, 35
    // and 12 say, side 0 is tested first and the result is 1.
    result = !hp[0] && !hp[1] ? 3 : hp[0] ? 1 : 2;
  }
  BattleSystem_SetResultMask(sys, result);
  Done(sys, data);
}

void BtlIOCmd_ClearMessageBox(BattleSystem *sys, BattlerData *data) {
  // Without a window there is nothing to wipe, but the command is still reported done.
  if (Window *w = BattleSystem_GetWindow(sys, 0)) {
    // The fill changes only the window's own copy; loading the tiles afterwards is what brings the
    // blank box to the screen.
    Window_FillTilemap(w, kWindowBlankTile);
    Window_LoadTiles(w);
  }
  Done(sys, data);
}

// ---------------------------------------------------------------- battler kinds

namespace {

// The first four values are row numbers in sTaskSets, so their order is tied to that table. The
// last four have no row and are handled by name in BattlerData_SetTaskFuncs.
enum TaskSet { SET_PLAYER, SET_TRAINER, SET_RECORDING, SET_LINK, SET_VID_AROZ, SET_SAFARI, SET_VID_AROZ_PLAYER,
               SET_SAFARI_PLAYER };

// KindOf's answer: which input tasks the battler gets, and the boot state stored in its record.
struct Kind {
  TaskSet set;
  u8 bootState;
};

// Rows follow TaskSet and columns follow the slots array in BattlerData_SetTaskFuncs. All entries
// have one type, so a swapped column would compile and quietly open the wrong menu.
QZ_MACHDATA SysTaskFunc sTaskSets[4][6] = {
    {Task_PlayerSetCommandSelection, Task_PlayerShowMoveSelectMenu, Task_PlayerShowTargetSelectMenu,
     Task_PlayerShowBagMenu, Task_PlayerShowPartyMenu, Task_PlayerShowYesNoMenu},
    {Task_TrainerSetCommandSelection, Task_TrainerShowMoveSelectMenu, Task_TrainerShowTargetSelectMenu,
     Task_TrainerShowBagMenu, Task_TrainerShowPartyMenu, Task_TrainerShowYesNoMenu},
    {Task_RecordingSetCommandSelection, Task_RecordingShowMoveSelectMenu, Task_RecordingShowTargetSelectMenu,
     Task_RecordingShowBagMenu, Task_RecordingShowPartyMenu, Task_RecordingShowYesNoMenu},
    {Task_LinkSetCommandSelection, Task_LinkShowMoveSelectMenu, Task_LinkShowTargetSelectMenu, Task_LinkShowBagMenu,
     Task_LinkShowPartyMenu, Task_LinkShowYesNoMenu},
};

// Who drives the battler: the first rule that applies.
Kind KindOf(BattleSystem *sys, BattlerData *data) {
  const u32 t = BattleSystem_GetBattleType(sys), k = data->battlerType;
  // The lowest bit of the battler type is the only thing read from it for telling the two sides
  // apart.
  const bool p = (BattleSystem_GetBattleStatusMask(sys) & BST_PLAYBACK) != 0, odd = k & 1;
  if (t & BT_AI_PARTNER) {
    // With an AI partner only battler 0 has a player or a recording behind it; the partner and
    // both opponents get the trainer tasks.
    if (data->battler != 0) return {SET_TRAINER, BOOT_AI};
    return p ? Kind{SET_RECORDING, BOOT_PLAYER} : Kind{SET_PLAYER, BOOT_PLAYER};
  }
  const u32 own = BattleSystem_GetNetworkID(sys);
  // Has to come before the plain BT_FOUR_PARTIES rule, which would also match these battles and
  // give the opponents no AI.
  if ((t & BT_FACILITY) && (t & BT_FOUR_PARTIES)) {
    // The opponents are run by AI on a machine where BattleSystem_IsInitialized holds; elsewhere
    // their choices come over the link.
    if (odd) return BattleSystem_IsInitialized(sys) ? Kind{SET_TRAINER, BOOT_AI} : Kind{SET_LINK, BOOT_LINK};
    if (p) return {SET_RECORDING, BOOT_PLAYER};
    // Two machines share the even battlers here: network ID 0 maps to battler 0 and ID 1 to
    // battler 2. The mask keeps a larger ID within the four battlers, so ID 2 comes back to 0.
    if (k == BattleSystem_GetBattlerType(sys, (2 * own) & 3)) return {SET_PLAYER, BOOT_PLAYER};
    return {SET_LINK, BOOT_LINK};
  }
  if (t & BT_FOUR_PARTIES) {
    // In playback this rule and the BT_LINK one take odd battlers from the recording as well,
    // whereas the last rule leaves them to the AI.
    if (p) return {SET_RECORDING, BOOT_PLAYER};
    // Each machine drives a single battler here, so the network ID is the battler's number without
    // doubling.
    return k == BattleSystem_GetBattlerType(sys, own & 3) ? Kind{SET_PLAYER, BOOT_PLAYER} : Kind{SET_LINK, BOOT_LINK};
  }
  if (t & BT_LINK) {
    if (p) return {SET_RECORDING, BOOT_PLAYER};
    return odd ? Kind{SET_LINK, BOOT_LINK} : Kind{SET_PLAYER, BOOT_PLAYER};
  }
  if (t & BT_PARK) return odd ? Kind{SET_VID_AROZ, BOOT_AI} : Kind{SET_VID_AROZ_PLAYER, BOOT_PLAYER};
  if (t & BT_SAFARI) return odd ? Kind{SET_SAFARI, BOOT_AI} : Kind{SET_SAFARI_PLAYER, BOOT_PLAYER};
  // Reached when none of the flags above applied, so this covers ordinary battles.
  if (odd) return {SET_TRAINER, BOOT_AI};
  return p ? Kind{SET_RECORDING, BOOT_PLAYER} : Kind{SET_PLAYER, BOOT_PLAYER};
}

}  // namespace

BattlerData *BattlerData_SetTaskFuncs(BattleSystem *sys, BattlerData *data) {
  const Kind kind = KindOf(sys, data);
  // In the column order of sTaskSets, which the default case below relies on.
  SysTaskFunc *slots[6] = {&data->commandSelectionTask, &data->moveSelectTask, &data->targetSelectTask,
                           &data->bagMenuTask,          &data->partyMenuTask,  &data->yesNoMenuTask};
  // Cleared first because some kinds fill only one or two slots; on a second call the others would
  // otherwise keep tasks of the earlier kind.
  for (SysTaskFunc *slot : slots) *slot = nullptr;
  switch (kind.set) {
    case SET_VID_AROZ: data->commandSelectionTask = Task_VidArozVoskelSetCommandSelection; break;
    case SET_SAFARI: data->commandSelectionTask = Task_SafariVoskelSetCommandSelection; break;
    case SET_VID_AROZ_PLAYER: data->commandSelectionTask = Task_PlayerSetCommandSelection; break;
    // Gets the yes/no task besides the command selection, unlike SET_VID_AROZ_PLAYER. The other
    // four slots stay null.
    case SET_SAFARI_PLAYER:
      data->commandSelectionTask = Task_PlayerSetCommandSelection;
      data->yesNoMenuTask = Task_PlayerShowYesNoMenu;
      break;
    default:
      // The cases above take the four kinds without a row, so the set is 0 to 3 here and stays
      // inside the table.
      for (u32 i = 0; i < 6; i++) *slots[i] = sTaskSets[kind.set][i];
      break;
  }
  data->bootState = kind.bootState;
  return data;
}

u8 BattlerData_GetBootState(BattlerData *data) { return data->bootState; }
u8 *BattlerData_GetSavedCursorPosition(BattlerData *data) { return data->savedCursorPosition; }
void BattlerData_SetTrainerVisibility(BattlerData *data, BOOL visible) {
  // Not every battler has a trainer sprite; without one the request is dropped.
  if (data->trainerSprite) ManagedSprite_SetDrawFlag(data->trainerSprite, visible);
}

// ---------------------------------------------------------------- the requests

// The display side builds the request and starts the battler's task; the
// buffer is free for the next command at once.
QZ_MACHDATA static void (*sRequestStarts[6])(BattleSystem *, BattlerData *, const u8 *) = {
    BattleDisplay_InitTaskSetCommandSelection, BattleDisplay_InitTaskShowMoveSelectMenu,
    BattleDisplay_InitTaskShowTargetSelectMenu, BattleDisplay_InitTaskShowBagMenu,
    BattleDisplay_InitTaskShowPartyMenu,        BattleDisplay_InitTaskShowYesNoMenu,
};
static void Request(BattleSystem *sys, BattlerData *data) {
  // The six menu commands have consecutive numbers, so subtracting the first gives the position in
  // sRequestStarts. In the command table they are entries 14 to 19, so the yes/no menu, 19, has to
  // come out as 5.
  sRequestStarts[data->commandBuffer[0] - BTLIO_COMMAND_MENU](sys, data, data->commandBuffer);
  ZeroDataBuffer(data);
}
// The six handlers share one body because Request tells them apart by byte 0, which must therefore
// still hold the command's own number.
void BtlIOCmd_SetCommandSelection(BattleSystem *sys, BattlerData *data) { Request(sys, data); }
void BtlIOCmd_ShowMoveSelectMenu(BattleSystem *sys, BattlerData *data) { Request(sys, data); }
void BtlIOCmd_ShowTargetSelectMenu(BattleSystem *sys, BattlerData *data) { Request(sys, data); }
void BtlIOCmd_ShowBagMenu(BattleSystem *sys, BattlerData *data) { Request(sys, data); }
void BtlIOCmd_ShowPartyMenu(BattleSystem *sys, BattlerData *data) { Request(sys, data); }
void BtlIOCmd_ShowYesNoMenu(BattleSystem *sys, BattlerData *data) { Request(sys, data); }

BattlerData *BattlerData_New(BattleSystem *, const BattlerParam *param) {
  // The allocation has a fixed size and not sizeof, so the build stops if the struct outgrows it.
  static_assert(sizeof(BattlerData) <= BATTLER_DATA_BYTES, "the record's size");
  auto *data = (BattlerData *)Heap_Alloc(HEAP_BATTLE, BATTLER_DATA_BYTES);
  // The zeroes carry meaning: byte 0 of the buffer says no command is waiting, and null pointers
  // tell BattlerData_Delete which parts were never made.
  std::memset(data, 0, BATTLER_DATA_BYTES);
  data->battler = param->battler;
  data->battlerType = param->battlerType;
  // Owned by the record and closed in BattlerData_Delete.
  data->archive = VARC_ctor(BATTLER_DATA_ARCHIVE, HEAP_BATTLE);
  return data;
}

void BattlerData_Delete(BattleSystem *, BattlerData *data, u32 mode) {
  // A gauge or slide task still running would drive the freed box.
  Healthbox *box = BattlerData_GetHealthBox(data);
  // The task is ended before the sprites it may be moving are destroyed below.
  if (box->task) SysTask_Done(box->task), box->task = nullptr;
  // In mode 2 the box's sprites are left alone here.
  if (mode != 2) Healthbox_DestroySprites(box);
  if (data->trainerSprite) Sprite_DeleteAndFreeResources(data->trainerSprite);
  // A ball thrown for a send-out that never came.
  if (data->ballThrow) ov12_0223783C(data->ballThrow), data->ballThrow = nullptr;
  // The bounce works on this record, so it has to be stopped before the memory goes back to the
  // heap.
  BattlerData_StopIdleBounceAnim(data);
  VARC_dtor(data->archive);
  Heap_Free(data);
}

void BattlerData_InitSendOutBallThrow(BattleSystem *sys, BattlerData *data, u32 ball, u32) {
  const u32 type = BattleSystem_GetBattleType(sys);
  // Returning early leaves ballThrow null, which BattlerData_Delete takes as nothing to release.
  if (type & (BT_SAFARI | BT_PARK)) return;
  // An odd type throws a ball only when a trainer is behind it; outside BT_TRAINER battles it gets
  // none.
  if ((data->battlerType & 1) && !(type & BT_TRAINER)) return;
  BallThrowParams p;
  // Fields not filled in below go to the throw as 0.
  std::memset(&p, 0, sizeof p);
  p.kind = (s32)BattlerData_BallThrowType(data->battlerType);
  p.heapId = HEAP_BATTLE;
  p.mode = BALL_THROW_MODE;
  p.battler = data->battler;
  p.ballItem = (s32)ball;
  p.flag1 = 1;
  p.spriteSystem = BattleSystem_GetSpriteSystem(sys);
  p.paletteData = BattleSystem_GetPaletteData(sys);
  // Kept in the record, because BattlerData_Delete has to release it if the send-out never takes
  // it over.
  data->ballThrow = ov12_02237728(&p);
  ov12_02237E34(data->ballThrow, BALL_SPRITE_PRIORITY);
  ov12_02237E40(data->ballThrow, BALL_EXPLICIT_PRIORITY);
  ov12_02237E0C(data->ballThrow, 0);
  ov12_02237E30(data->ballThrow, 0);
}

u32 BattlerData_BallThrowType(u32 battlerType) {
  // sizeof works as the entry count because the entries are single bytes. Types 6 and up give 0
  // and never read past the table.
  return battlerType < sizeof sBallThrowTypes ? sBallThrowTypes[battlerType] : 0;
}

u8 BattlerData_GetBattlerType(BattlerData *data) { return data->battlerType; }
Healthbox *BattlerData_GetHealthBox(BattlerData *data) { return (Healthbox *)data->healthbox; }

void BattleSystem_ExecuteBattlerCommand(BattleSystem *sys, BattlerData *data) {
  const u8 command = data->commandBuffer[0];
  // An empty buffer returns before commandPending is touched.
  if (command == 0) return;
  // Cleared before the handler runs, so a flag set while it is running isn't wiped afterwards.
  data->commandPending = 0;
  if (command >= BATTLER_IO_COMMANDS) {
    // Reported done all the same, so a battle waiting on it goes on.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: I/O command %u: dropped\n", data->battler, command);
    // Byte 0 can be cleared before the report here, since the number was copied into command at
    // the top.
    data->commandBuffer[0] = 0;
    BattleController_EmitClearCommand(sys, data->battler, command);
    return;
  }
  // The number is at least 1 and inside the table by now. The handler itself must clear byte 0; if
  // it didn't, the next call would carry out the same command again.
  sBattleCommands[command](sys, data);
}

}  // namespace QZ_NS
