// When the single-instance guard cannot be set up, its message is shown and the program ends
// without a sheet.
#include <gtest/gtest.h>

#include <windows.h>

#include "cfg_property_sheet.h"
#include "resource.h"
#include "ui_test_support.h"
#include "kernel_objects.h"
#include "unique_handle.h"

namespace {

TEST(SheetGuardTest, AGuardThatCannotBeCreatedIsReportedAndEndsTheSheet) {
  // An object of another kind under the mapping's name: the guard's mapping cannot be created.
  const std::wstring mappingName = L"si_mem_" + LoadText(IDS_SINGLE_INSTANCE_ID);
  vorlix::win::UniqueEvent squatter{::CreateEventW(nullptr, TRUE, FALSE, mappingName.c_str())};
  ASSERT_TRUE(squatter);

  BoxRecorder boxes;
  std::vector<HWND> windowsDuringBox;
  boxes.next = [&] {
    windowsDuringBox = VisibleWindowsOf(::GetCurrentProcessId());
    return IDOK;
  };
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  bool stepRan = false;
  const INT_PTR result = RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND) { stepRan = true; }});

  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_SINGLE_INSTANCE_ERROR) + LoadText(IDS_ERR_CREATE_MAPPING));
  EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_TRUE(windowsDuringBox.empty()) << "the sheet is never shown";
  EXPECT_FALSE(stepRan) << "the sheet's run ended at its initialisation";
}

}  // namespace
