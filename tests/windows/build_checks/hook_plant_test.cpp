// The hook library under Wine: a copy that carries a thread-local storage directory cannot turn
// off its thread notifications, and so refuses to load; the library as built loads.
#include <gtest/gtest.h>

#include <windows.h>

#include "hook_library.h"
#include "unique_handle.h"

namespace {

using vorlix::hook::HookLibrary;
using vorlix::hook::PathBesideProgram;

TEST(HookLibraryThreads, ACopyWithThreadLocalStorageRefusesToLoad) {
  const vorlix::win::UniqueModule planted(::LoadLibraryW(PathBesideProgram(L"hook_with_tls.dll").c_str()));
  EXPECT_FALSE(planted);
}

TEST(HookLibraryThreads, TheLibraryAsBuiltLoadsWithItsExports) {
  EXPECT_TRUE(HookLibrary::Load(PathBesideProgram(vorlix::hook::exports::kLibraryFileName)).has_value());
}

}  // namespace
