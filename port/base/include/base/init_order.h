// Order of the program's static constructors (lower runs first). Engine
// table registrations use the default priority and so run after all of them.
#pragma once

#define QZ_INIT_HOST_SERVICES 101  // the host services record
#define QZ_INIT_CONSOLE 102    // console, crash and division set-up
#define QZ_INIT_UI 110         // the user interface units
#define QZ_INIT_OVERLAY 120    // the overlay table
#define QZ_INIT_KIT_DIGESTS 125  // the kit program's known images
#define QZ_INIT_PORTSTART 130  // working folder and the launcher decision
#define QZ_INIT_SERVICES 140   // scripted keys, hang watch, driver, sound glue, capture
