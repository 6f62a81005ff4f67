/* Resource ids of PKRverChk.exe, read by the resource compiler and by the window code. */
#pragma once

#define IDI_PKRVERCHK 1
