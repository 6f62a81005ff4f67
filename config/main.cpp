// The configuration program's entry: the one application object runs everything.
#include <windows.h>

#include "cfg_app.h"
#include "library_search.h"

namespace {

CCfgApp theApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
  vorlix::win::RestrictLibrarySearchToSystem();
  return AfxWinMain();
}
