// The Windows benchmark compiles the binding once more with counters, to report the calls per wheel
// decision; the library and the tests are built without them.
#pragma once

#ifdef VORLIX_COUNT_BINDING_CALLS
#include "binding_call_counters.h"
#define VORLIX_WINDOW_CALL() (++::vorlix::hook::bench::windowSystemCalls)
#define VORLIX_NAME_COMPARISON() (++::vorlix::hook::bench::nameComparisons)
#else
#define VORLIX_WINDOW_CALL() ((void)0)
#define VORLIX_NAME_COMPARISON() ((void)0)
#endif
