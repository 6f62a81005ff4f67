// The two halves of a 64-bit installation: the 64-bit service and, from x86\, the 32-bit one it
// runs as its companion. The service starts and stops its companion itself, so Start, Stop, Apply's
// restart and Restore defaults reach both through the one service they drive; what is left here is
// telling the user when the 32-bit half is missing.
#pragma once

// True when this installation carries a 32-bit half and it does not run. Meaningful only while
// the 64-bit service runs.
bool OnlyThe64BitHalfRuns();
