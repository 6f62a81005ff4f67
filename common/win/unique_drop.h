// Owner of the file list that WM_DROPFILES hands over; apart from unique_handle.h because it needs
// the shell's header and library, which most programs do without.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "unique_handle.h"

namespace vorlix::win {

inline void FinishDrop(HDROP drop) noexcept { ::DragFinish(drop); }

using UniqueDrop = UniqueHandle<HDROP, NullIsNoneTraits<HDROP, &FinishDrop>>;

}  // namespace vorlix::win
