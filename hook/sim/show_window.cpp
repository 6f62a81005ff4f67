// ShowWindow: which commands show, hide and activate a window.
#include "simulated_desktop.h"

namespace vorlix::hook::sim {

namespace {

enum ShowCommand : int {
  kSwHide = 0,
  kSwShowNormal = 1,
  kSwShowMinimized = 2,
  kSwShowMaximized = 3,
  kSwShowNoActivate = 4,
  kSwShow = 5,
  kSwShowMinNoActive = 7,
  kSwShowNa = 8,
  kSwRestore = 9,
};

}  // namespace

bool ThreadInputs::Show(Window w, int command) {
  WindowState* state = desk_.windows.Find(w);
  if (state == nullptr) return false;
  bool activates = false;
  switch (command) {
    case kSwHide:
      // "Hides the window and activates another window": which one is not modelled.
      state->visible = false;
      return true;
    case kSwShowNoActivate:
    case kSwShowMinNoActive:
    case kSwShowNa:
      break;
    case kSwShowNormal:
    case kSwShowMinimized:
    case kSwShowMaximized:
    case kSwShow:
    case kSwRestore:
      activates = true;
      break;
    default:
      return false;
  }
  state->visible = true;
  // A child window's activation is its top-level window's, which this command does not show.
  if (activates && state->parent == kNoWindow) Activate(state->threadId, state->processId, w);
  return true;
}

}  // namespace vorlix::hook::sim
