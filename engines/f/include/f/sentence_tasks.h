// The field tasks that rewrite a sentence the save keeps with the sentence
// editor over the field.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldTask;

// One of the four frontier sentences, chosen from a menu, then confirmed
// with a message.
void FrontierSentenceTask_Start(FieldTask *task);
// The introduction sentence: the editor at once, then the field map back;
// `result` gets 1 when the sentence was changed and stored, else 0.
void IntroSentenceTask_Start(FieldTask *task, u16 *result);

}  // namespace QZ_NS
