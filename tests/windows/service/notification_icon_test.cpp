// The wheel service's notification-area icon, seen from the taskbar's side: this test stands in
// for the taskbar. Under Wine, Shell_NotifyIconW finds the taskbar as the top-level window of class
// "Shell_TrayWnd" and sends it the icon's data as WM_COPYDATA; a window of that class on a thread
// of the test's own records what the service tells it. Each case runs a copy of the service from a
// scratch folder, with a program standing in for the configuration program beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../hook/child_process.h"
#include "exit_codes.h"
#include "hook_library.h"
#include "kernel_objects.h"
#include "notification_icon_ids.h"
#include "scratch_folder.h"
#include "service_program.h"
#include "settings_schema.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace vorlix {
namespace {

using testing::ChildProcess;
using testing::Eventually;
using testing::StartChild;
using testing::WaitForExit;

constexpr DWORD kStartUpWaitMs = 5000;  // what the configuration program grants the service
constexpr const wchar_t* kTrayClass = L"Shell_TrayWnd";
constexpr const wchar_t* kTitle = L"Vorlix\n";
// This folder carries no companion: the service serves 64-bit programs only.
const std::wstring kRunningTip = std::wstring(kTitle) + L"Running for 64-bit programs only";
const std::wstring kPausedTip = std::wstring(kTitle) + L"Paused";

// What the service told the taskbar in one Shell_NotifyIconW call.
struct Told {
  DWORD message;  // NIM_ADD, NIM_MODIFY, ...
  HWND window;
  UINT id;
  UINT flags;
  UINT callbackMessage;
  std::wstring tip;
};

// The message's fixed part begins with the icon's window (32 bits), id, flags and callback message.
// Where the tooltip follows depends on Wine's version (some put the icon's size fields first), so
// it is read at the first of those places that holds text beginning with the product's name.
Told ReadTold(const COPYDATASTRUCT& data) {
  Told told{static_cast<DWORD>(data.dwData), nullptr, 0, 0, 0, {}};
  constexpr size_t kHeader = 4 * sizeof(UINT);
  if (data.lpData == nullptr || data.cbData < kHeader) return told;
  UINT header[4];
  std::memcpy(header, data.lpData, sizeof header);
  told.window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(header[0]));
  told.id = header[1];
  told.flags = header[2];
  told.callbackMessage = header[3];
  constexpr size_t kTipChars = 128;
  for (const size_t offset : {kHeader, kHeader + 4 * sizeof(UINT)}) {
    if (data.cbData < offset + kTipChars * sizeof(wchar_t)) continue;
    wchar_t tip[kTipChars];
    std::memcpy(tip, static_cast<const BYTE*>(data.lpData) + offset, sizeof tip);
    tip[kTipChars - 1] = L'\0';
    if (std::wcsncmp(tip, L"Vorlix", 6) == 0) {
      told.tip = tip;
      break;
    }
  }
  return told;
}

// The stand-in taskbar: a hidden top-level window of the taskbar's class on its own thread, which
// takes the service's calls while the test thread waits or sends.
class TrayStandIn {
 public:
  TrayStandIn() {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return started_; });
  }
  ~TrayStandIn() {
    if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
    thread_.join();
  }
  TrayStandIn(const TrayStandIn&) = delete;
  TrayStandIn& operator=(const TrayStandIn&) = delete;

  // True when the system finds this window as the taskbar (no other one runs ahead of it).
  bool found() const { return window_ != nullptr && FindWindowExW(nullptr, nullptr, kTrayClass, nullptr) == window_; }

  // Waits, for the child time-out at most, until a call that `wanted` accepts has come since the
  // last Forget; that call, or nothing.
  std::optional<Told> WaitFor(const std::function<bool(const Told&)>& wanted) {
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<Told> found;
    changed_.wait_for(lock, std::chrono::milliseconds(testing::kChildTimeoutMs), [&] {
      for (const Told& told : told_) {
        if (wanted(told)) found = told;
      }
      return found.has_value();
    });
    return found;
  }
  std::vector<Told> told() {
    std::lock_guard<std::mutex> lock(mutex_);
    return told_;
  }
  void Forget() {
    std::lock_guard<std::mutex> lock(mutex_);
    told_.clear();
  }
  // A taskbar that is not up yet: every call is recorded and fails.
  void Refuse(bool refuse) { refusing_ = refuse; }

 private:
  void Run() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TrayStandIn::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kTrayClass;
    HWND window = nullptr;
    if (RegisterClassExW(&windowClass) != 0) {
      // Topmost: the system finds the first window of the class in the windows' order.
      window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTrayClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, windowClass.hInstance, nullptr);
      if (window != nullptr) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      window_ = window;
      started_ = true;
    }
    changed_.notify_all();
    if (window != nullptr) {
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    }
    UnregisterClassW(kTrayClass, windowClass.hInstance);
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TrayStandIn*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COPYDATA && self != nullptr) {
      {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->told_.push_back(ReadTold(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)));
      }
      self->changed_.notify_all();
      return self->refusing_ ? FALSE : TRUE;
    }
    if (message == WM_CLOSE) {
      DestroyWindow(window);
      return 0;
    }
    if (message == WM_DESTROY) {
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  HWND window_ = nullptr;
  std::vector<Told> told_;
  std::atomic<bool> refusing_{false};
};

// One DWORD setting of the service's, stored for one case and removed after it (with the key, when
// the case made it).
class StoredSetting {
 public:
  StoredSetting(const schema::Char* name, DWORD value) : name_(win::Wide(name)) {
    win::UniqueKey existing;
    keyExisted_ = RegOpenKeyExW(HKEY_CURRENT_USER, Key().c_str(), 0, KEY_READ, existing.put()) == ERROR_SUCCESS;
    stored_ = RegSetKeyValueW(HKEY_CURRENT_USER, Key().c_str(), name_.c_str(), REG_DWORD, &value, sizeof value) ==
              ERROR_SUCCESS;
  }
  ~StoredSetting() {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, Key().c_str(), name_.c_str());
    if (!keyExisted_) RegDeleteKeyW(HKEY_CURRENT_USER, Key().c_str());
  }
  StoredSetting(const StoredSetting&) = delete;
  StoredSetting& operator=(const StoredSetting&) = delete;
  bool stored() const { return stored_; }

 private:
  static std::wstring Key() { return win::Wide(schema::kSettingsKey); }
  std::wstring name_;
  bool keyExisted_ = false;
  bool stored_ = false;
};

// The windows of the icon's class that a process has, top-level ones only.
std::vector<HWND> IconWindowsOf(DWORD processId) {
  std::vector<HWND> windows;
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, service::kNotificationWindowClass, nullptr));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId) windows.push_back(window);
  }
  return windows;
}

// A visible popup menu (the system's menu class) on the service's thread.
HWND VisibleMenuOf(DWORD threadId) {
  for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, L"#32768", nullptr));) {
    if (GetWindowThreadProcessId(window, nullptr) == threadId && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

// Processes whose parent is `parentId` and whose program is `program` (a full path).
std::vector<DWORD> ChildrenRunning(DWORD parentId, const std::wstring& program) {
  std::vector<DWORD> children;
  const win::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID != parentId) continue;
    const win::UniqueProcess child = win::UniqueProcess::Open(entry.th32ProcessID, hook::kServiceProbeAccess);
    if (child && lstrcmpiW(hook::ProcessProgramPath(child.get()).c_str(), program.c_str()) == 0) {
      children.push_back(entry.th32ProcessID);
    }
  }
  return children;
}

void EndProcesses(const std::vector<DWORD>& ids) {
  for (const DWORD id : ids) {
    if (const win::UniqueProcess child = win::UniqueProcess::Open(id, PROCESS_TERMINATE | SYNCHRONIZE)) {
      TerminateProcess(child.get(), 1);
      WaitForSingleObject(child.get(), testing::kChildTimeoutMs);
    }
  }
}

// What a taskbar sends every top-level window when it starts.
void BroadcastTaskbarCreated() {
  const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");
  SendMessageTimeoutW(HWND_BROADCAST, taskbarCreated, 0, 0, SMTO_ABORTIFHUNG, testing::kChildTimeoutMs, nullptr);
}

class NotificationIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [source, name] : kFiles) {
      ASSERT_TRUE(folder_.CopyIn(hook::PathBesideProgram(source), name));
    }
  }
  void TearDown() override {
    // Whatever stand-in for the configuration program a case started goes first, the service next.
    EndProcesses(ChildrenRunning(service_.id, folder_ / L"vorlix_cfg.exe"));
    if (service_.process && WaitForSingleObject(service_.process.get(), 0) == WAIT_TIMEOUT) {
      testing::RunChild(folder_ / L"vorlix_run.exe", L"/stop");
    }
  }

  std::wstring ServicePath() const { return folder_ / L"vorlix_run.exe"; }

  // Starts the service and waits until it takes its messages, its icon made by then.
  void StartService() {
    service_ = StartChild(ServicePath(), L"");
    ASSERT_TRUE(service_.process);
    ASSERT_EQ(0u, WaitForInputIdle(service_.process.get(), kStartUpWaitMs));
  }

  // The one window of the icon's class in the service's process.
  HWND IconWindow() const {
    const std::vector<HWND> windows = IconWindowsOf(service_.id);
    return windows.size() == 1 ? windows.front() : nullptr;
  }

  // The icon's add as the taskbar saw it, once it comes.
  std::optional<Told> WaitForAdd() {
    return tray_->WaitFor([](const Told& told) { return told.message == NIM_ADD; });
  }
  std::optional<Told> WaitForTip(const std::wstring& tip) {
    return tray_->WaitFor([&](const Told& told) { return told.message == NIM_MODIFY && told.tip == tip; });
  }

  static constexpr std::pair<const wchar_t*, const wchar_t*> kFiles[] = {
      {L"vorlix_run.exe", L"vorlix_run.exe"},
      {L"vorlix_hook.dll", L"vorlix_hook.dll"},
      {L"waiting_stand_in.exe", L"vorlix_cfg.exe"},
  };
  test::ScratchFolder folder_{L"notification_icon"};
  std::optional<TrayStandIn> tray_{std::in_place};
  ChildProcess service_;
};

TEST_F(NotificationIcon, IsAddedWithItsTooltipAndCallbackMessage) {
  ASSERT_TRUE(tray_->found());
  StartService();
  const std::optional<Told> added = WaitForAdd();
  ASSERT_TRUE(added);
  EXPECT_EQ(IconWindow(), added->window) << "named by the hidden top-level window of its class";
  EXPECT_EQ(service::kNotificationIconId, added->id);
  EXPECT_EQ(service::kNotificationCallbackMessage, added->callbackMessage);
  const UINT shown = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  EXPECT_EQ(shown, added->flags & shown);
  EXPECT_EQ(kRunningTip, added->tip);
  EXPECT_TRUE(tray_->WaitFor([](const Told& told) { return told.message == NIM_SETVERSION; }))
      << "asks for the keyboard's and the mouse's events of version 4";
}

TEST_F(NotificationIcon, TooltipFollowsPauseAndResume) {
  ASSERT_TRUE(tray_->found());
  StartService();
  ASSERT_TRUE(WaitForAdd());
  const HWND window = IconWindow();
  ASSERT_NE(nullptr, window);

  SendMessageW(window, WM_COMMAND, service::kCommandTogglePause, 0);
  const std::optional<Told> paused = WaitForTip(kPausedTip);
  ASSERT_TRUE(paused);
  EXPECT_NE(0u, paused->flags & NIF_ICON) << "the paused image replaces the running one";

  tray_->Forget();
  SendMessageW(window, WM_COMMAND, service::kCommandTogglePause, 0);
  EXPECT_TRUE(WaitForTip(kRunningTip));
}

TEST_F(NotificationIcon, StopEndsTheServiceCleanlyAndRemovesTheIcon) {
  ASSERT_TRUE(tray_->found());
  StartService();
  ASSERT_TRUE(WaitForAdd());
  const HWND window = IconWindow();
  ASSERT_NE(nullptr, window);

  PostMessageW(window, WM_COMMAND, service::kCommandStop, 0);
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), WaitForExit(service_.process.get(), testing::kChildTimeoutMs));
  const std::optional<Told> removed =
      tray_->WaitFor([](const Told& told) { return told.message == NIM_DELETE; });
  ASSERT_TRUE(removed);
  EXPECT_EQ(window, removed->window);
  EXPECT_EQ(service::kNotificationIconId, removed->id);
}

TEST_F(NotificationIcon, QuitEventRemovesTheIconToo) {
  ASSERT_TRUE(tray_->found());
  StartService();
  ASSERT_TRUE(WaitForAdd());
  EXPECT_EQ(std::optional<DWORD>(service::kExitOk), testing::RunChild(ServicePath(), L"/stop"));
  EXPECT_TRUE(tray_->WaitFor([](const Told& told) { return told.message == NIM_DELETE; }));
}

TEST_F(NotificationIcon, SettingsStartsTheConfigurationProgramBesideTheService) {
  StartService();
  const HWND window = IconWindow();
  ASSERT_NE(nullptr, window);
  // A click, a double click, Enter on the focused icon and the menu's command, each through the
  // callback message or WM_COMMAND as the taskbar and the menu send them.
  struct Way {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  const Way ways[] = {
      {"click", service::kNotificationCallbackMessage, 0, MAKELPARAM(NIN_SELECT, service::kNotificationIconId)},
      {"double click", service::kNotificationCallbackMessage, 0,
       MAKELPARAM(WM_LBUTTONDBLCLK, service::kNotificationIconId)},
      {"Enter", service::kNotificationCallbackMessage, 0, MAKELPARAM(NIN_KEYSELECT, service::kNotificationIconId)},
      {"menu", WM_COMMAND, service::kCommandSettings, 0},
  };
  const std::wstring settingsProgram = folder_ / L"vorlix_cfg.exe";
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    SendMessageW(window, way.message, way.wParam, way.lParam);
    std::vector<DWORD> started;
    EXPECT_TRUE(Eventually([&] { return !(started = ChildrenRunning(service_.id, settingsProgram)).empty(); }));
    EndProcesses(started);
  }
  EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(service_.process.get(), 0)) << "the service goes on";
}

// The stand-in never takes input, so it stays "starting" for as long as the case runs: the clicks
// of a double-click after the first start no second one.
TEST_F(NotificationIcon, ClicksWhileTheConfigurationProgramStartsStartItOnce) {
  StartService();
  const HWND window = IconWindow();
  ASSERT_NE(nullptr, window);
  const LPARAM click = MAKELPARAM(NIN_SELECT, service::kNotificationIconId);
  SendMessageW(window, service::kNotificationCallbackMessage, 0, click);
  SendMessageW(window, service::kNotificationCallbackMessage, 0, MAKELPARAM(WM_LBUTTONDBLCLK, service::kNotificationIconId));
  SendMessageW(window, service::kNotificationCallbackMessage, 0, click);
  // Each start is done when its message returns.
  EXPECT_EQ(1u, ChildrenRunning(service_.id, folder_ / L"vorlix_cfg.exe").size());
}

TEST_F(NotificationIcon, ContextMenuOpensOnTheCallbackAndClosesOnEscape) {
  StartService();
  const HWND window = IconWindow();
  ASSERT_NE(nullptr, window);
  // Posted: the menu runs its own loop on the service's thread until it closes.
  PostMessageW(window, service::kNotificationCallbackMessage, MAKEWPARAM(100, 100),
               MAKELPARAM(WM_CONTEXTMENU, service::kNotificationIconId));
  HWND menu = nullptr;
  ASSERT_TRUE(Eventually([&] { return (menu = VisibleMenuOf(service_.threadId)) != nullptr; }));
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(Eventually([&] { return VisibleMenuOf(service_.threadId) == nullptr; }));
  DWORD_PTR answer = 0;
  EXPECT_NE(0, SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, testing::kChildTimeoutMs, &answer))
      << "the service takes its messages again";
}

TEST_F(NotificationIcon, ComesBackAfterTaskbarCreated) {
  ASSERT_TRUE(tray_->found());
  StartService();
  ASSERT_TRUE(WaitForAdd());
  tray_->Forget();

  BroadcastTaskbarCreated();
  const std::optional<Told> again = WaitForAdd();
  ASSERT_TRUE(again);
  EXPECT_EQ(kRunningTip, again->tip);
}

TEST_F(NotificationIcon, SettingOffShowsNone) {
  ASSERT_TRUE(tray_->found());
  const StoredSetting off(schema::kShowNotificationIcon.valueName, 0);
  ASSERT_TRUE(off.stored());
  StartService();
  EXPECT_TRUE(IconWindowsOf(service_.id).empty());
  EXPECT_TRUE(tray_->told().empty()) << "the icon, when there is one, is told before the service takes input";
}

// A service started at sign-in before the taskbar is up: Shell_NotifyIcon fails, and the
// taskbar's broadcast once it is there brings the icon.
TEST_F(NotificationIcon, IsAddedWhenTheTaskbarComesAfterTheService) {
  ASSERT_TRUE(tray_->found());
  tray_->Refuse(true);
  StartService();
  ASSERT_TRUE(WaitForAdd()) << "tried at start";
  const HWND window = IconWindow();
  ASSERT_NE(nullptr, window) << "the window waits for the taskbar";
  tray_->Refuse(false);
  tray_->Forget();
  SendMessageW(window, WM_COMMAND, service::kCommandTogglePause, 0);
  EXPECT_TRUE(tray_->told().empty()) << "nothing to change on a taskbar that has no icon of ours";

  BroadcastTaskbarCreated();
  const std::optional<Told> added = WaitForAdd();
  ASSERT_TRUE(added);
  EXPECT_EQ(kPausedTip, added->tip) << "the icon shows the state it has come to meanwhile";
}

// With a companion in its folder the service serves 32-bit programs too; the companion shows no
// icon of its own.
TEST_F(NotificationIcon, ACompanionShowsNone) {
  ASSERT_TRUE(tray_->found());
  const std::wstring companionFolder = hook::exports::kCompanionFolder;
  ASSERT_TRUE(folder_.MakeFolder(companionFolder));
  for (const wchar_t* file : {L"vorlix_run.exe", L"vorlix_hook.dll"}) {
    ASSERT_TRUE(folder_.CopyIn(hook::PathBesideProgram((std::wstring(L"stand_in\\") + file).c_str()),
                               companionFolder + L"\\" + file));
  }
  StartService();
  const std::optional<Told> added = WaitForAdd();
  ASSERT_TRUE(added);
  EXPECT_EQ(std::wstring(kTitle) + L"Running", added->tip);

  std::vector<DWORD> companions;
  const std::wstring companionProgram = folder_ / (companionFolder + L"\\vorlix_run.exe");
  ASSERT_TRUE(Eventually([&] { return (companions = ChildrenRunning(service_.id, companionProgram)).size() == 1; }));
  const win::UniqueProcess companion = win::UniqueProcess::Open(companions.front(), PROCESS_QUERY_INFORMATION | SYNCHRONIZE);
  ASSERT_TRUE(companion);
  ASSERT_EQ(0u, WaitForInputIdle(companion.get(), kStartUpWaitMs));
  EXPECT_TRUE(IconWindowsOf(companions.front()).empty());
  for (const Told& told : tray_->told()) EXPECT_EQ(added->window, told.window) << "only the service's icon";
}

}  // namespace
}  // namespace vorlix
