// The Options page against the real wheel service: the status line and the Start and Stop buttons
// follow the service, the focus leaves a button before it is disabled, and Restore defaults runs
// the service's restore and reloads the page, or does nothing when the user cancels.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cfg_property_sheet.h"
#include "deny_everyone.h"
#include "hook_library.h"
#include "options_registry.h"
#include "pause_hot_key_press.h"
#include "resource.h"
#include "scratch_folder.h"
#include "service_controller.h"
#include "settings_reload.h"
#include "ui_test_support.h"
#include "kernel_objects.h"
#include "unique_handle.h"
#include "../../hook/child_process.h"
#include "../private_installation.h"
#include "../wheel_service_probe.h"

namespace {

using namespace options_registry;

// A snapshot of the page at one moment, held by value so that it can be compared after the sheet
// has closed.
struct ServiceFace {
  std::wstring status;
  bool startEnabled;
  bool stopEnabled;
  int focusId;  // control id of the focus window, 0 when elsewhere
};

// GetFocus sees the focus of the calling thread, so this has to run on the sheet's thread. The
// focus counts when its window is a direct child of the page; a button of the sheet itself, or no
// focus at all, gives 0.
ServiceFace FaceOf(HWND page) {
  const HWND focus = ::GetFocus();
  return {WindowText(::GetDlgItem(page, IDC_STATUS)), ::IsWindowEnabled(::GetDlgItem(page, IDC_START)) != FALSE,
          ::IsWindowEnabled(::GetDlgItem(page, IDC_STOP)) != FALSE,
          focus != nullptr && ::GetParent(focus) == page ? ::GetDlgCtrlID(focus) : 0};
}

// Sends the WM_COMMAND a click would cause and returns when the page's handler has finished. The
// button itself takes no part: it does not get the focus and its enabled state is not checked, so
// a test that cares about the focus must place it first.
void Press(HWND page, int id) {
  ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
}

// The page as the sheet opens, after Start and after Stop, pressed in turn; `service`: the one Start
// started (0 when none came up); `whileRunning` looks at what runs before Stop is pressed.
struct StartStopFaces {
  ServiceFace atOpen{}, afterStart{}, afterStop{};
  DWORD service = 0;
};
StartStopFaces StartThenStop(PrivateInstallation& installation, const std::function<void()>& whileRunning = {}) {
  StartStopFaces faces;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       faces.atOpen = FaceOf(page);
                       Press(page, IDC_START);
                       faces.afterStart = FaceOf(page);
                       faces.service = installation.WaitForService();
                       if (whileRunning) whileRunning();
                       Press(page, IDC_STOP);
                       faces.afterStop = FaceOf(page);
                     }});
  return faces;
}

class OptionsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { DeleteSettingsKey(); }
  void TearDown() override { DeleteSettingsKey(); }
};

// A test of the service alone: an installation folder with the service and its library only.
class OptionsServiceOnlyTest : public OptionsServiceTest {
 protected:
  void SetUp() override {
    OptionsServiceTest::SetUp();
    ASSERT_TRUE(m_installation.complete());
  }
  PrivateInstallation m_installation{L"OptionsService"};
};

TEST_F(OptionsServiceOnlyTest, StatusAndButtonsFollowTheServiceAndTheFocusMovesOffTheDisabledButton) {
  GetServiceController().Start();
  ASSERT_NE(m_installation.WaitForService(), 0u) << "the service did not come up";

  ServiceFace atStart{}, afterStop{}, afterStart{};
  bool servicesAfterStop = true;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       atStart = FaceOf(page);
                       ::SendMessageW(page, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(page, IDC_STOP)), TRUE);
                       Press(page, IDC_STOP);
                       afterStop = FaceOf(page);
                       servicesAfterStop = !m_installation.WaitUntilNoServiceRuns();
                     },
                     [&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       Press(page, IDC_START);
                       afterStart = FaceOf(page);
                     }});

  EXPECT_EQ(atStart.status, LoadText(IDS_STATUS_RUNNING));
  EXPECT_FALSE(atStart.startEnabled);
  EXPECT_TRUE(atStart.stopEnabled);

  EXPECT_EQ(afterStop.status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_TRUE(afterStop.startEnabled);
  EXPECT_FALSE(afterStop.stopEnabled);
  EXPECT_EQ(afterStop.focusId, IDC_START) << "the focus stayed on the disabled Stop button";
  EXPECT_FALSE(servicesAfterStop);

  EXPECT_EQ(afterStart.status, LoadText(IDS_STATUS_RUNNING));
  EXPECT_FALSE(afterStart.startEnabled);
  EXPECT_TRUE(afterStart.stopEnabled);
  EXPECT_EQ(afterStart.focusId, IDC_STOP);
  EXPECT_NE(m_installation.WaitForService(), 0u);
}

// The longest the page may take to show that the service ended by itself. The loop below waits up
// to three times as long, 6000 ms, so a notice after 3500 ms fails with that number instead of
// looking like no notice at all.
constexpr DWORD kNoticeWithinMs = 2000;

// The status line follows the running service's pause, which the user's hotkey toggles.
TEST_F(OptionsServiceOnlyTest, StatusSaysWhenTheServiceIsPaused) {
  WriteDword(vorlix::win::Wide(vorlix::schema::kPauseHotKeyValue), vorlix::testing::kPauseHotKey);
  GetServiceController().Start();
  ASSERT_NE(m_installation.WaitForService(), 0u) << "the service did not come up";

  ServiceFace running{}, paused{}, resumed{};
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  // Bounded well beyond the page's watch; returns as soon as the line says it.
  const auto awaitStatus = [](HWND page, UINT id) {
    const DWORD since = ::GetTickCount();
    while (FaceOf(page).status != LoadText(id) && ::GetTickCount() - since < 5 * kNoticeWithinMs) PumpMessagesFor(50);
    return FaceOf(page);
  };
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       running = FaceOf(page);
                       ASSERT_TRUE(vorlix::testing::PressPauseHotKey());
                       paused = awaitStatus(page, IDS_STATUS_PAUSED);
                       ASSERT_TRUE(vorlix::testing::PressPauseHotKey());
                       resumed = awaitStatus(page, IDS_STATUS_RUNNING);
                       Press(page, IDC_STOP);
                     }});

  EXPECT_EQ(running.status, LoadText(IDS_STATUS_RUNNING));
  EXPECT_EQ(paused.status, LoadText(IDS_STATUS_PAUSED));
  EXPECT_TRUE(paused.stopEnabled) << "a paused service runs: Stop stops it";
  EXPECT_EQ(resumed.status, LoadText(IDS_STATUS_RUNNING));
}

// The service killed from outside while the sheet is open: no quit event is signalled and nobody
// clicks, yet the page must see the end, start a fresh service and stop it again.
TEST_F(OptionsServiceOnlyTest, AServiceKilledFromOutsideIsSeenAndReplacedByStart) {
  GetServiceController().Start();
  const DWORD killedId = m_installation.WaitForService();
  ASSERT_NE(killedId, 0u) << "the service did not come up";

  ServiceFace afterKill{}, afterStart{}, afterStop{};
  DWORD noticedAfterMs = 0;
  DWORD newService = 0;
  bool stopReturned = false;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       const vorlix::win::UniqueProcess killed(
                           ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, killedId));
                       ASSERT_TRUE(killed);
                       ASSERT_TRUE(::TerminateProcess(killed.get(), 1));
                       ASSERT_EQ(::WaitForSingleObject(killed.get(), 10000), WAIT_OBJECT_0);
                       const DWORD killedAt = ::GetTickCount();
                       // Bounded well beyond the promise, so a late notice is measured, not hung on.
                       while (FaceOf(page).status != LoadText(IDS_STATUS_NOT_RUNNING) &&
                              ::GetTickCount() - killedAt < 3 * kNoticeWithinMs) {
                         PumpMessagesFor(50);
                       }
                       noticedAfterMs = ::GetTickCount() - killedAt;
                       afterKill = FaceOf(page);
                     },
                     [&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       Press(page, IDC_START);
                       newService = m_installation.WaitForService();
                       afterStart = FaceOf(page);
                     },
                     [&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       Press(page, IDC_STOP);
                       stopReturned = true;
                       afterStop = FaceOf(page);
                     }});

  EXPECT_EQ(afterKill.status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_LE(noticedAfterMs, kNoticeWithinMs);
  EXPECT_TRUE(afterKill.startEnabled);
  EXPECT_FALSE(afterKill.stopEnabled);

  EXPECT_NE(newService, 0u) << "Start did not start a new service";
  EXPECT_NE(newService, killedId);
  EXPECT_EQ(afterStart.status, LoadText(IDS_STATUS_RUNNING));
  EXPECT_TRUE(afterStart.stopEnabled);

  EXPECT_TRUE(stopReturned);
  EXPECT_EQ(afterStop.status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_TRUE(m_installation.WaitUntilNoServiceRuns());
}

// Some program holds the quit event's name while no service runs: the page shows no service, Start
// starts one, and Stop asks that service alone, never the program's event.
TEST_F(OptionsServiceOnlyTest, AQuitEventHeldByAProgramIsNoRunningService) {
  const vorlix::win::UniqueEvent stranger(
      ::CreateEventW(nullptr, TRUE, FALSE, wheel_service_probe::kQuitEventName));
  ASSERT_TRUE(stranger);

  const StartStopFaces faces = StartThenStop(m_installation);

  EXPECT_EQ(faces.atOpen.status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_TRUE(faces.atOpen.startEnabled);
  EXPECT_FALSE(faces.atOpen.stopEnabled);
  EXPECT_EQ(faces.afterStart.status, LoadText(IDS_STATUS_RUNNING));
  EXPECT_NE(faces.service, 0u) << "Start started no service";
  EXPECT_EQ(faces.afterStop.status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_TRUE(m_installation.WaitUntilNoServiceRuns());
  EXPECT_EQ(::WaitForSingleObject(stranger.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "the program's event was signalled";
}

// The quit event created under an access list that keeps everyone out: the service Start runs ends
// at once, and the user is told why rather than left with nothing.
TEST_F(OptionsServiceOnlyTest, StartSaysWhyTheServiceItRanEndedAtOnce) {
  vorlix::test::DenyEveryone denied;
  const vorlix::win::UniqueEvent squatter(
      ::CreateEventW(&denied.attributes, TRUE, FALSE, wheel_service_probe::kQuitEventName));
  ASSERT_TRUE(squatter);

  BoxRecorder boxes;
  ServiceFace afterStart{};
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       Press(page, IDC_START);
                       afterStart = FaceOf(page);
                     }});

  ASSERT_EQ(boxes.boxes.size(), 1u) << "Start showed nothing";
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_ERR_SERVICE_NAME_TAKEN));
  EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(afterStart.status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_TRUE(afterStart.startEnabled);
  EXPECT_EQ(m_installation.Service(), 0u);
}

// A 64-bit installation: the service and its library, and in x86\ the companion's stand-ins (the
// same service and library built in the 32-bit half's role). The companion's library records the
// companion's process as the service's records the service's.
class OptionsCompanionTest : public OptionsServiceTest {
 protected:
  static std::vector<PrivateInstallation::File> Files() {
    std::vector<PrivateInstallation::File> files = PrivateInstallation::ServiceAndLibrary();
    for (const PrivateInstallation::File& file : PrivateInstallation::CompanionStandIns()) files.push_back(file);
    return files;
  }
  void SetUp() override {
    OptionsServiceTest::SetUp();
    ASSERT_TRUE(m_installation.complete());
  }
  // The companion's process id, as its own library records it; 0 while none has its hook in.
  DWORD Companion() const {
    return wheel_service_probe::HookedServiceProcess(m_installation / vorlix::hook::exports::kCompanionFolder);
  }
  bool CompanionRuns() const { return wheel_service_probe::CompanionRuns(m_installation.Service()); }
  PrivateInstallation m_installation{L"OptionsCompanion", Files()};
};

TEST_F(OptionsCompanionTest, StartAndStopCoverTheCompanionAndTheStatusSaysWhenItIsMissing) {
  GetServiceController().Start();
  ASSERT_TRUE(CompanionRuns()) << "Start returned before the companion was up";

  ServiceFace atStart{}, afterStop{}, afterStart{}, afterKill{};
  bool halvesAfterStop = true, companionAfterStart = false, killed = false;
  DWORD serviceAfterStart = 0, companionProcessAfterStart = 0;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); },
                    {[&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       atStart = FaceOf(page);
                       Press(page, IDC_STOP);
                       afterStop = FaceOf(page);
                       halvesAfterStop = m_installation.Service() != 0 || Companion() != 0;
                       Press(page, IDC_START);
                       afterStart = FaceOf(page);
                       serviceAfterStart = m_installation.WaitForService();
                       companionProcessAfterStart = Companion();
                       companionAfterStart = CompanionRuns();
                     },
                     [&](HWND) {
                       const HWND page = sheet.GetPage(0)->m_hWnd;
                       const vorlix::win::UniqueProcess companion(
                           ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, Companion()));
                       killed = companion && ::TerminateProcess(companion.get(), 1) &&
                                ::WaitForSingleObject(companion.get(), 30000) == WAIT_OBJECT_0;
                       ::SendMessageW(page, WM_SETTINGS_RELOAD, 0, 0);
                       afterKill = FaceOf(page);
                     }});

  EXPECT_EQ(atStart.status, LoadText(IDS_STATUS_RUNNING));
  EXPECT_EQ(afterStop.status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_FALSE(halvesAfterStop) << "Stop left a half running";
  EXPECT_EQ(afterStart.status, LoadText(IDS_STATUS_RUNNING));
  EXPECT_NE(serviceAfterStart, 0u);
  EXPECT_NE(companionProcessAfterStart, 0u);
  EXPECT_TRUE(companionAfterStart);
  ASSERT_TRUE(killed);
  EXPECT_EQ(afterKill.status, LoadText(IDS_STATUS_RUNNING_64_ONLY));
  EXPECT_FALSE(afterKill.startEnabled) << "the 64-bit half still runs";
  EXPECT_TRUE(afterKill.stopEnabled);
  EXPECT_EQ(m_installation.Service(), serviceAfterStart) << "the 64-bit half ended with its companion";
}

// A 32-bit service the user started from another folder runs: the companion of the service Start
// runs gives way to it (exit 13) at once. The page must know that the companion is not running,
// and Stop must stop this installation's service only, never the other folder's.
TEST_F(OptionsCompanionTest, ACompanionThatGaveWayIsNotRunningAndStopLeavesTheOtherServiceAlone) {
  namespace exports = vorlix::hook::exports;
  const vorlix::test::ScratchFolder strangerFolder(L"OptionsStranger32");
  for (const wchar_t* file : {exports::kServiceFileName, exports::kLibraryFileName}) {
    ASSERT_TRUE(strangerFolder.CopyIn(vorlix::hook::PathBesideProgram((std::wstring(L"stand_in\\") + file).c_str()), file));
  }
  std::optional<vorlix::hook::HookLibrary> strangerLibrary =
      vorlix::hook::HookLibrary::Load(strangerFolder / exports::kLibraryFileName);
  ASSERT_TRUE(strangerLibrary);
  vorlix::testing::ChildProcess stranger = vorlix::testing::StartChild(strangerFolder / exports::kServiceFileName, L"");
  ASSERT_TRUE(stranger.process);
  // Ended before its library is let go, and that before its folder goes.
  struct EndStranger {
    vorlix::testing::ChildProcess& process;
    std::optional<vorlix::hook::HookLibrary>& library;
    ~EndStranger() {
      process = vorlix::testing::ChildProcess();
      library.reset();
    }
  } endStranger{stranger, strangerLibrary};
  ASSERT_TRUE(vorlix::testing::Eventually([&] { return strangerLibrary->GetProcessID() == stranger.id; }));

  bool companionAfterStart = true;
  const StartStopFaces faces = StartThenStop(m_installation, [&] { companionAfterStart = CompanionRuns(); });

  EXPECT_EQ(faces.atOpen.status, LoadText(IDS_STATUS_NOT_RUNNING)) << "the other folder's service counted as this one's";
  EXPECT_TRUE(faces.atOpen.startEnabled);
  EXPECT_NE(faces.service, 0u) << "Start started no service";
  EXPECT_FALSE(companionAfterStart);
  EXPECT_EQ(faces.afterStart.status, LoadText(IDS_STATUS_RUNNING_64_ONLY));
  EXPECT_TRUE(faces.afterStart.stopEnabled);
  EXPECT_EQ(faces.afterStop.status, LoadText(IDS_STATUS_NOT_RUNNING));
  EXPECT_TRUE(m_installation.WaitUntilNoServiceRuns());
  EXPECT_EQ(vorlix::testing::WaitForExit(stranger.process.get(), 0), std::nullopt)
      << "Stop ended the other folder's 32-bit service";
  EXPECT_EQ(strangerLibrary->GetProcessID(), stranger.id);
}

// One answer to the confirmation and whether the defaults are expected afterwards. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct RestoreCase {
  const char* name;
  int answer;
  bool restored;
};
// gtest prints the parameter with this operator; without it a failure would show the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const RestoreCase& c) { return out << c.name; }

class OptionsRestoreTest : public OptionsServiceOnlyTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(OptionsRestoreTest, AsksFirstAndOnOkRestoresAndReloadsThePage) {
  const RestoreCase& c = GetParam();
  WriteDword(kTransferFocus, 0);
  WriteDword(kRequireWheelable, 1);
  WriteDword(kHorizontalWheel, 0);
  BoxRecorder boxes({c.answer});
  bool focusTicked = false, foregroundTicked = false, wheelableTicked = false, horizontalTicked = false;
  bool applyEnabled = false;
  CCfgPropertySheet sheet(AFX_IDS_APP_TITLE);
  RunModalWithSteps([&] { return sheet.DoModal(); }, {[&](HWND window) {
                      const HWND page = sheet.GetPage(0)->m_hWnd;
                      // An edit that a restore throws away and a cancel keeps.
                      ::SendMessageW(::GetDlgItem(page, IDC_REQUIRE_FOREGROUND), BM_CLICK, 0, 0);
                      Press(page, IDC_RESTORE_DEFAULTS);
                      focusTicked = ::IsDlgButtonChecked(page, IDC_TRANSFER_FOCUS) == BST_CHECKED;
                      foregroundTicked = ::IsDlgButtonChecked(page, IDC_REQUIRE_FOREGROUND) == BST_CHECKED;
                      wheelableTicked = ::IsDlgButtonChecked(page, IDC_REQUIRE_WHEELABLE) == BST_CHECKED;
                      horizontalTicked = ::IsDlgButtonChecked(page, IDC_HORIZONTAL_WHEEL) == BST_CHECKED;
                      applyEnabled = ::IsWindowEnabled(::GetDlgItem(window, ID_APPLY_NOW)) != FALSE;
                    }});

  ASSERT_GE(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, LoadText(IDS_CONFIRM_RESTORE));
  EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
  if (c.restored) {
    EXPECT_EQ(ReadDword(kTransferFocus), std::optional<DWORD>(1));
    EXPECT_EQ(ReadDword(kRequireForeground), std::optional<DWORD>(1));
    EXPECT_EQ(ReadDword(kRequireWheelable), std::optional<DWORD>(0));
    EXPECT_EQ(ReadDword(kHorizontalWheel), std::optional<DWORD>(1));
    EXPECT_TRUE(focusTicked);
    EXPECT_TRUE(foregroundTicked);
    EXPECT_FALSE(wheelableTicked);
    EXPECT_TRUE(horizontalTicked);
    EXPECT_FALSE(applyEnabled);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(m_installation.Service(), 0u) << "a stopped service was started by the restore";
  } else {
    EXPECT_EQ(ReadDword(kTransferFocus), std::optional<DWORD>(0));
    EXPECT_EQ(ReadDword(kRequireForeground), std::nullopt);
    EXPECT_EQ(ReadDword(kRequireWheelable), std::optional<DWORD>(1));
    EXPECT_EQ(ReadDword(kHorizontalWheel), std::optional<DWORD>(0));
    EXPECT_FALSE(focusTicked);
    EXPECT_FALSE(horizontalTicked);
    EXPECT_FALSE(foregroundTicked) << "the user's edit was lost";
    EXPECT_TRUE(wheelableTicked);
    EXPECT_TRUE(applyEnabled);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, OptionsRestoreTest,
                         ::testing::Values(RestoreCase{"cancel", IDCANCEL, false}, RestoreCase{"ok", IDOK, true}),
                         [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

}  // namespace
