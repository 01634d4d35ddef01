// The acting stage's messages: the message rows chosen by category, the
// printing into the stage's window with the names and numbers a row's
// template kind takes, and the rule for the moves a contestant may choose.
// A category past the five reads the first row, with one line.
#include <cstdio>

#include "f/acting_competition.h"
#include "f/contest.h"
#include "f/contest_effect.h"
#include "f/font.h"
#include "f/message_bank.h"
#include "f/player.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/window.h"

#include "base/machine_mem.h"
#include "host/asset.h"

namespace QZ_NS {

// Filled from the ROM: rows of the stage's message table by category.
QZ_MACHDATA static u16 sActingIntroAnnouncementRows[5];
// The five entries here and in the next two tables match the bound in Category; a change to one
// needs the other.
QZ_ASSET(QZ_GAME_CODE, "acting_messages_sActingIntroAnnouncementRows", sActingIntroAnnouncementRows, "u16*5")
QZ_MACHDATA static u16 sActingGoodMoveTypeRows[5];
QZ_ASSET(QZ_GAME_CODE, "acting_messages_sActingGoodMoveTypeRows", sActingGoodMoveTypeRows, "u16*5")
QZ_MACHDATA static u16 sActingBadMoveTypeRows[5];
QZ_ASSET(QZ_GAME_CODE, "acting_messages_sActingBadMoveTypeRows", sActingBadMoveTypeRows, "u16*5")

struct ActingMessageRow {
  u16 message;  // in bank 204
  // Selects the row of kKindSlots, or one of the special kinds 1 and 28 that FillSlots handles
  // itself.
  u8 templateKind;
  // Only the value 1 prints at once; any other value prints with a delay.
  u8 atOnce;
};
// Filled from the ROM: the stage's message rows.
QZ_MACHDATA static ActingMessageRow sActingCompetitionMessages[ACTING_MESSAGE_ROWS];
QZ_ASSET(QZ_GAME_CODE, "acting_messages_sActingCompetitionMessages", sActingCompetitionMessages, "u16,u8*2")

namespace {

u32 Category(u32 category) {
  if (category < 5) return category;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": acting stage: category %u read as 0\n", (unsigned)category);
  return 0;
}

// These index the stage's loaders array, so their order must agree with the order in which the
// loaders are stored there.
enum : u32 { LOADER_ROWS, LOADER_NAMES, LOADER_SPARE, LOADER_EFFECTS };
// FillSlots returns for kinds 1 and 28 before it reaches kKindSlots, so their rows in that table
// stay empty.
enum : u32 { KIND_ACTOR = 1, KIND_EXTRA_NAMES = 28, KINDS = 29, MESSAGE_FONT = FONT_MESSAGE, FILL = 0xFF };
// Counting starts at 1 so that the zeros filling the short rows of kKindSlots mean "no argument".
enum : u8 { A = 1, B, MOVE, NUMBER, JUDGE };
constexpr u32 CHARSET_EN = 1;

// The slots of each template kind from 2 on: A and B the summary's subject
// and other contestant's nicknames.
constexpr u8 kKindSlots[KINDS][3] = {
    {},          {},           {A},          {B},          {MOVE},       {NUMBER},      {JUDGE},      {A, B},
    {A, MOVE},   {A, NUMBER},  {A, JUDGE},   {B, A},       {B, MOVE},    {B, NUMBER},   {B, A},       {MOVE, A},
    {MOVE, B},   {MOVE, NUMBER}, {MOVE, A},  {NUMBER, A},  {NUMBER, B},  {NUMBER, MOVE}, {NUMBER, A}, {JUDGE, A},
    {JUDGE, B},  {JUDGE, MOVE}, {JUDGE, NUMBER}, {A, JUDGE, MOVE}, {},
};

void Say(const char *what, u32 value) {
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": acting stage: %s %u\n", what, (unsigned)value);
}

// The contestant's id is first turned into its entry number, which is what the nickname lookup
// takes.
void Nickname(ActingCompetition *app, u32 slot, u32 contestant) {
  Contest_BufferVrenNickname(app->contest, Contest_ContestantIDToContestantEntryNum(contestant % 4),
                             app->stage.strTemplate, slot);
}

// Kinds 2 to 27 read summary without a test, so the caller must have ruled out null; Print does
// that by falling back to kind 0, whose row is empty.
void FillSlots(ActingCompetition *app, u32 kind, const ActingSummary *summary, const u8 *extra) {
  StringTemplate *t = app->stage.strTemplate;
  // The actor comes from the current performance, so this kind works without a summary.
  if (kind == KIND_ACTOR) return Nickname(app, 0, app->performance.actor);
  if (kind == KIND_EXTRA_NAMES) {
    if (!extra) return;
    Contest_BufferJudgeName(app->contest, extra[0] % 3, t, 0);
    // extra holds a judge, then up to four contestants, ended early by a value of 4 or more. With
    // {1, 2, 0, 4}, judge 1 fills slot 0 and contestants 2 and 0 fill slots 1 and 2.
    for (u32 i = 1; i <= 4 && extra[i] < 4; i++) Nickname(app, i, extra[i]);
    return;
  }
  // Kind 8 is {A, MOVE}: slot 0 gets the subject's nickname, slot 1 the move's name, and slot 2 is
  // zero and left alone.
  for (u32 slot = 0; slot < 3; slot++) {
    switch (kKindSlots[kind][slot]) {
    case A: Nickname(app, slot, summary->subject); break;
    case B: Nickname(app, slot, summary->other); break;
    case MOVE: StringTemplate_SetMoveName(t, slot, summary->move); break;
    case NUMBER: StringTemplate_SetNumber(t, slot, summary->value, 1, PADDING_NONE, CHARSET_EN); break;
    case JUDGE: Contest_BufferJudgeName(app->contest, summary->judge % 3, t, slot); break;
    default: break;
    }
  }
}

// Formats message `id` of the loader with the kind's slots into the stage's
// string and starts printing it.
void Print(ActingCompetition *app, u32 loader, u32 id, u32 kind, BOOL atOnce, const ActingSummary *summary,
           const u8 *extra) {
  ActingStage *st = &app->stage;
  if (!st->window || !st->loaders[loader]) return;
  // Kind 28 is exempt from the summary test because it takes its names from extra.
  if (kind >= KINDS || (kind >= 2 && kind != KIND_EXTRA_NAMES && !summary)) {
    Say("a message's template kind past its table or without its summary, printed bare:", kind);
    kind = 0;
  }
  u32 delay = 0;
  // A link contest uses a delay of 1 whatever the text speed set in the options.
  if (!atOnce) delay = app->contest->isLink ? 1 : Options_TextFrameDelay(app->contest->options);
  // Clears the arguments of the previous message before the new ones go in, so that a slot this
  // kind leaves alone holds nothing old.
  StringTemplate_ClearArgs(st->strTemplate);
  FillSlots(app, kind, summary, extra);
  // The new string belongs to this function, which frees it once its text has been formatted into
  // the stage's string.
  String *message = MessageLoader_GetNewString(st->loaders[loader], id);
  if (!message) return;
  StringTemplate_Format(st->strTemplate, st->string, message);
  String_Free(message);
  // One printer a window: a message still printing gives way to the new one.
  if (ActingStage_IsMessagePrinting(app)) Text_RemovePrinter(st->printerId);
  Window_FillTilemap(st->window, FILL);
  const u8 printer = Text_AddPrinterWithParams(st->window, MESSAGE_FONT, st->string, 0, 0, delay, nullptr);
  // With no delay there is no printer to wait for, so ActingStage_IsMessagePrinting reports FALSE
  // straight away. An options delay of 0 ends up here as well.
  st->printerId = delay ? printer : (u8)ACTING_NO_PRINTER;
  // Text drawn at once still has to be copied to video memory here.
  if (!delay) Window_CopyToVRAM(st->window);
}

}  // namespace

// summary may be null for rows of kind 0, 1 or 28. For other kinds a null summary makes Print show
// the message without arguments.
void ActingStage_PrintMessage(ActingCompetition *app, u32 row, const ActingSummary *summary, const u8 *extra) {
  if (row >= ACTING_MESSAGE_ROWS) {
    Say("message row past the table, not shown:", row);
    return;
  }
  const ActingMessageRow &r = sActingCompetitionMessages[row];
  Print(app, LOADER_ROWS, r.message, r.templateKind, r.atOnce == 1, summary, extra);
}

void ActingStage_PrintEffectMessage(ActingCompetition *app, u32 effect, u32 variant, const ActingSummary *summary) {
  if (effect == 0 || effect >= CONTEST_EFFECT_COUNT) {
    Say("effect message of an effect past 1-23, not shown:", effect);
    return;
  }
  u16 message;
  u8 kind;
  Contest_GetEffectMessageForType(effect, variant, &message, &kind);
  // 0xFFFF means this effect and variant have nothing to say, so the window keeps what it shows.
  if (message == 0xFFFF) return;
  Print(app, LOADER_EFFECTS, message, kind, FALSE, summary, nullptr);
}

// The ACTING_NO_PRINTER test comes first so that the marker is not passed on as a printer id.
BOOL ActingStage_IsMessagePrinting(ActingCompetition *app) {
  const u8 id = app->stage.printerId;
  return id != ACTING_NO_PRINTER && Text_IsPrinterActive(id);
}

void ActingStage_ClearMessageWindow(ActingCompetition *app) {
  if (!app->stage.window) return;
  Window_FillTilemap(app->stage.window, FILL);
  Window_CopyToVRAM(app->stage.window);
}

// Only the subject of out is written, so the caller must set whatever else the row's kind takes.
// Upper limits are inclusive: 20 points give row 32, 21 give 33, 90 give 34 and 91 give 35.
u32 ActingStage_GetScoreCommentRow(u32 contestant, s32 points, ActingSummary *out) {
  out->subject = (u8)contestant;
  return points <= 0 ? 31 : points <= 20 ? 32 : points <= 50 ? 33 : points <= 90 ? 34 : 35;
}

// The result is a row number for ActingStage_PrintMessage, not a message id in the bank.
u32 Contest_GetActingCompetitionMessageIntroAnnouncement(u32 category) {
  return sActingIntroAnnouncementRows[Category(category)];
}

u32 Contest_GetActingCompetitionMessageGoodMoveType(u32 category) { return sActingGoodMoveTypeRows[Category(category)]; }

u32 Contest_GetActingCompetitionMessageBadMoveType(u32 category) { return sActingBadMoveTypeRows[Category(category)]; }

// A move used last turn is refused unless the low 16 bits of carry name that same move. After move
// 57, a carry of 0x10039 allows it again, since 0x39 is 57. An empty slot, move 0, is refused
// first, so ActingCpu_ListMoves needs no test of its own.
BOOL ActingCompetition_IsMoveSelectable(const ActingProgress *progress, u32 contestant, u32 move) {
  if (!move) return FALSE;
  contestant %= 4;
  return move != progress->lastTurnMoves[contestant] || move == (progress->lastResult.carry[contestant] & 0xFFFF);
}

}  // namespace QZ_NS
