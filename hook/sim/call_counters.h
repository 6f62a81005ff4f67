// How often the hook logic called each operation of the platform layer: the cost of a decision in
// calls, and the proof that a message the hook turns away costs no window-system call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlix::hook::sim {

// Every operation of the platform layer.
enum class Op {
  callNextHook, readMouseRecord,
  windowAt, topLevelAt, parentOf, parentOrOwnerOf, ownerOf, firstChildOf, nextSiblingOf, desktopWindow, rootOf,
  styleOf, exStyleOf,
  classNameOf, threadAndProcessOf, isEnabled, isVisible, windowRect,
  captureWindow, focusWindow, readThreadInput, foregroundWindow, setFocusTo, currentThreadId, keyHeld, buttonsSwapped,
  wheelScrollLines,
  wheelScrollChars,
  dpiContextOf, threadDpiContext, sameDpiContext, setThreadDpiContext,
  postMessage, sendMessage, replaceWindowProcedure, windowProcedureOf, selMaskProcedure, callProcedure,
  equalNoCase, mainModulePath, pinLibrary,
  openCurrentUserKey, openSubkey, closeKey, valueExists, queryValue, enumValue,
  resizeBlock, freeBlock,
  count
};
inline constexpr std::size_t kOpCount = static_cast<std::size_t>(Op::count);

class CallCounters {
 public:
  void Count(Op op) { ++counts_[static_cast<std::size_t>(op)]; }
  std::uint64_t Of(Op op) const { return counts_[static_cast<std::size_t>(op)]; }
  std::uint64_t Except(Op op) const;
  // Calls into the window system proper: the hook chain, windows, input state, messages, procedures.
  std::uint64_t ToWindowSystem() const;
  void Reset() { counts_ = {}; }

 private:
  std::array<std::uint64_t, kOpCount> counts_{};
};

}  // namespace vorlix::hook::sim
