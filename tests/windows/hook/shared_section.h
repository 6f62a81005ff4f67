// The hook library's shared record as it lies in the loaded file, for tests that must put a record
// there which no live process could write through the exports (a dead or reborn installer).
#pragma once

#include <windows.h>

#include <cstring>

#include "shared_hook_state.h"

namespace vorlix::testing {

// The record inside `library` (a loaded vorlix_hook.dll); null when the file has no such section.
inline hook::dll::SharedHookState* SharedRecordOf(HMODULE library) {
  auto* base = reinterpret_cast<BYTE*>(library);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if (std::strncmp(reinterpret_cast<const char*>(section->Name), hook::dll::kSharedSectionName,
                     IMAGE_SIZEOF_SHORT_NAME) == 0) {
      return reinterpret_cast<hook::dll::SharedHookState*>(base + section->VirtualAddress);
    }
  }
  return nullptr;
}

}  // namespace vorlix::testing
