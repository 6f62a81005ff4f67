// The check window laid out at the screen's DPI: every label and button shows its whole text in
// the window's font, and nothing lies outside the client area or over another control; also with
// the longer label of the own-version display. The program runs once per scale, started with
// LogPixels set and the scale it stands for in VORLIX_LAYOUT_DPI.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>

#include "control_ids.h"
#include "layout_check.h"
#include "package_fixture.h"
#include "window_driver.h"

namespace pkrverchk {
namespace {

using test::Package;
using test::TempFolder;
using test::WindowDriver;

TEST(CheckWindowLayoutTest, RunsAtTheScaleItWasStartedFor) {
  const std::optional<UINT> scale = vorlix::test::StartedScale();
  if (!scale) GTEST_SKIP() << "started without a scale";
  EXPECT_EQ(*scale, vorlix::test::ScreenDpi());
}

TEST(CheckWindowLayoutTest, EveryTextFitsAndNoControlOverlapsAnother) {
  WindowDriver driver;
  ASSERT_TRUE(driver.Handle());
  const std::vector<std::string> empty = vorlix::test::LayoutFaults(driver.Handle());
  EXPECT_TRUE(empty.empty()) << vorlix::test::FaultLines(empty);

  TempFolder folder;
  driver.Drop({folder.Write("example.pkd", Package("PKRD", 620, 400).str())});
  driver.DoubleClick(ids::kPromptFirst + ids::kPromptProgramVersion);
  ASSERT_EQ(L"File Check version", driver.Text(ids::kPromptFirst + ids::kPromptProgramVersion));
  const std::vector<std::string> ownVersion = vorlix::test::LayoutFaults(driver.Handle());
  EXPECT_TRUE(ownVersion.empty()) << vorlix::test::FaultLines(ownVersion);
}

}  // namespace
}  // namespace pkrverchk
