// The program's options: the QZPORT_* environment values, read here and
// nowhere else. Each value is read from the environment once and kept, so a
// reader may ask every frame; the first use of a value is logged to stderr
// ("qzport: option NAME=value"), and a bad number with the default it gave.
// Safe from any thread.
#pragma once

// The option's text (a path, or a list the caller parses); null when unset.
// The text stays valid for the life of the process.
const char *QzOptionText(const char *name);

// Whether the option is set at all; an empty value counts as set.
inline bool QzOptionFlag(const char *name) { return QzOptionText(name) != nullptr; }

// The option as a whole decimal number in [lo, hi].
// Unset gives def; text that is not a number, or a number out of bounds,
// gives def too, logged once with why.
long QzOptionInt(const char *name, long def, long lo, long hi);

// Sets the option for the rest of the run (null unsets it), in the
// environment too, so child processes inherit it.
void QzOptionSet(const char *name, const char *value);

// Whether the options' lines are written (on unless turned off). The test
// programs turn them off: their cases assert what the program writes.
void QzOptionsLog(bool on);

// Whether this process is a test program (they say so before their first
// case): no one watches it, so a stop that a user would be shown ends it.
void QzSetTestProgram(bool on);
bool QzTestProgram(void);

// Forgets every value read: the next query reads the environment again.
// For tests that change the environment between cases; lock-free, so a
// child may call it after fork.
void QzOptionsReset();
