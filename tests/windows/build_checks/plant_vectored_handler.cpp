// Planted into a copy of the hook library: a vectored exception handler, as a thread runtime
// installs one in every process that loads it.
#include <windows.h>

namespace {

LONG WINAPI PassOn(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

}  // namespace

void* PlantedVectoredHandler() { return ::AddVectoredExceptionHandler(0, PassOn); }
