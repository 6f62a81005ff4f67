// Builds a random desktop and random settings from the input, then sends random mouse messages
// through the hook procedure. The hook runs inside every program on the desktop, so whatever the
// windows and the registry hold it must not crash, hang, leak, leave a lock held, hold both locks
// at once, or leave a registry key open.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "class_list.h"
#include "focus_transfer.h"
#include "settings_store.h"
#include "library_entry.h"
#include "settings_schema.h"
#include "simulated_desktop.h"

namespace {

using vorlix::hook::platform::Window;
using vorlix::hook::sim::SimulatedDesktop;
namespace platform = vorlix::hook::platform;
namespace schema = vorlix::schema;
namespace sim = vorlix::hook::sim;

constexpr std::uint32_t kOtherProcess = 77;
constexpr std::uint32_t kOtherThread = 78;
constexpr std::uint32_t kOwnSecondThread = 79;  // a second thread of this process
constexpr std::size_t kMaxWindows = 40;
constexpr std::size_t kMaxValues = 40;
constexpr std::size_t kMaxMessages = 24;
constexpr std::size_t kMaxNameChars = 420;  // a little past the rule name buffer

const char16_t* const kClassNames[] = {
    u"Edit",     u"EDIT",    u"RichEdit20W", u"TRichEditViewer", u"#32770", u"ScrollBar", u"Auto-Suggest Dropdown",
    u"Frame",    u"Pane",    u"Never",       u"Always",          u"Grid",   u"MDIClient", u"",
    u"Windows.UI.Input.InputSite.WindowClass",
};
const char16_t* const kPrograms[] = {u"C:\\Apps\\sample.exe", u"sample.exe", u"SAMPLE.EXE", u"other.exe", u""};
const std::uint32_t kMessages[] = {platform::kWmMouseWheel, platform::kWmMouseWheel, platform::kWmMouseWheel,
                                   platform::kWmMouseMove, 0x0201, 0x020E};

std::u16string RandomText(FuzzedDataProvider& in, std::size_t maxChars) {
  const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, maxChars);
  std::u16string text;
  for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
    // Mostly printable, now and then anything (a stray "<", ">", "\" or a NUL cut short the name).
    text.push_back(in.ConsumeBool() ? static_cast<char16_t>(in.ConsumeIntegralInRange<int>(0x20, 0x7E))
                                    : in.ConsumeIntegral<char16_t>());
  }
  // The registry holds names as counted text; the logic sees them terminated.
  for (char16_t& c : text) {
    if (c == u'\0') c = u'?';
  }
  return text;
}

std::u16string ClassName(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return RandomText(in, 140);
    case 1:
      return u"<" + std::u16string(in.PickValueInArray(kPrograms)) + u">\\" + in.PickValueInArray(kClassNames);
    default:
      return in.PickValueInArray(kClassNames);
  }
}

void FillRegistry(FuzzedDataProvider& in, SimulatedDesktop& desk) {
  if (in.ConsumeBool()) return;  // no settings key at all
  desk.registry.CreateKey(sim::Registry::SettingsPath()).readable = in.ConsumeIntegralInRange<int>(0, 15) != 0;
  const platform::Char* subkeys[] = {nullptr, schema::kSpecialWndClassesSubkey, schema::kExcludeApplicationsSubkey};
  const std::size_t values = in.ConsumeIntegralInRange<std::size_t>(0, kMaxValues);
  for (std::size_t i = 0; i < values && in.remaining_bytes() > 0; ++i) {
    const platform::Char* subkey = in.PickValueInArray(subkeys);
    std::u16string name;
    if (subkey == nullptr) {
      name = in.PickValueInArray(schema::kSwitches).valueName;
    } else if (subkey == schema::kExcludeApplicationsSubkey) {
      name = in.ConsumeBool() ? std::u16string(in.PickValueInArray(kPrograms)) : RandomText(in, 300);
    } else {
      name = in.ConsumeBool() ? ClassName(in) : RandomText(in, kMaxNameChars);
    }
    const std::uint32_t type = in.ConsumeIntegralInRange<int>(0, 3) != 0 ? platform::kRegDword
                                                                         : in.ConsumeIntegralInRange<std::uint32_t>(0, 11);
    const std::size_t size = in.ConsumeIntegralInRange<int>(0, 3) != 0 ? 4 : in.ConsumeIntegralInRange<std::size_t>(0, 9);
    std::vector<std::uint8_t> data = in.ConsumeBytes<std::uint8_t>(size);
    desk.registry.SetValue(sim::Registry::SettingsPath(subkey), name, type, std::move(data));
  }
}

void BuildWindows(FuzzedDataProvider& in, SimulatedDesktop& desk, std::vector<Window>& windows) {
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(1, kMaxWindows);
  for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    sim::NewWindow window;
    window.className = ClassName(in);
    // Parents and owners come from the windows made before, as in a real window tree.
    if (in.ConsumeBool()) window.parent = windows[in.ConsumeIntegralInRange<std::size_t>(0, windows.size() - 1)];
    if (in.ConsumeBool()) window.owner = windows[in.ConsumeIntegralInRange<std::size_t>(0, windows.size() - 1)];
    window.style = in.ConsumeIntegral<std::uint32_t>();
    window.exStyle = in.ConsumeIntegral<std::uint32_t>();
    // A thread belongs to one process: another process's window is made on that process's thread,
    // and this process's on its calling thread or a second thread of its own.
    const bool otherProcess = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    const bool otherThread = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    if (otherProcess) {
      window.processId = kOtherProcess;
      window.threadId = kOtherThread;
    } else if (otherThread) {
      window.threadId = kOwnSecondThread;
    }
    window.rect = {in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>(),
                 in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
    window.enabled = in.ConsumeIntegralInRange<int>(0, 7) != 0;
    window.visible = in.ConsumeIntegralInRange<int>(0, 7) != 0;
    if (in.ConsumeBool()) window.procedure = &sim::EditProc;
    windows.push_back(desk.windows.Create(window));
  }
}

// Any window of the desktop, none, or a handle of no window at all.
Window AnyWindow(FuzzedDataProvider& in, const std::vector<Window>& windows) {
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      return platform::kNoWindow;
    case 1:
      return reinterpret_cast<Window>(static_cast<std::uintptr_t>(in.ConsumeIntegral<std::uint16_t>()));
    default:
      return windows[in.ConsumeIntegralInRange<std::size_t>(0, windows.size() - 1)];
  }
}

void SetInput(FuzzedDataProvider& in, SimulatedDesktop& desk, const std::vector<Window>& windows) {
  desk.windows.underCursor = AnyWindow(in, windows);
  desk.input.Calling().focus = AnyWindow(in, windows);
  desk.input.Capture(in.ConsumeIntegralInRange<int>(0, 3) == 0 ? AnyWindow(in, windows) : platform::kNoWindow);
  for (std::uint8_t& key : desk.input.keys) key = in.ConsumeBool() ? 0x80 : 0;
  // The hook thread's own view of the keys, now and then stale: it must not reach the post.
  if (in.ConsumeIntegralInRange<int>(0, 15) == 0) desk.input.Calling().keyboardState.fill(0x80);
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      desk.wheel.lines.reset();
      break;
    case 1:
      desk.wheel.lines = platform::kWheelPageScroll;
      break;
    case 2:
      desk.wheel.lines = in.ConsumeIntegral<std::uint32_t>();
      break;
    default:
      desk.wheel.lines = in.ConsumeIntegralInRange<std::uint32_t>(0, 10);
  }
  desk.windows.refuseProcedureChange = in.ConsumeIntegralInRange<int>(0, 7) == 0;
  desk.wheel.nextHookResult = in.ConsumeIntegralInRange<int>(0, 15) == 0 ? 1 : 0;
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      desk.wheel.chars.reset();
      break;
    case 1:
      desk.wheel.chars = in.ConsumeIntegral<std::uint32_t>();
      break;
    default:
      desk.wheel.chars = in.ConsumeIntegralInRange<std::uint32_t>(0, 10);
  }
  // Windows 10 and 11: a foreground window anywhere, this process or another one the last to take
  // input, the calling thread's input not readable in one query, posts refused by a full queue, a
  // window gone meanwhile or a higher integrity level (refused, or taken and dropped).
  desk.input.foreground = AnyWindow(in, windows);
  desk.input.lastInputProcess = in.ConsumeBool() ? desk.processes.processId : kOtherProcess;
  desk.queues.blockedPostsSucceed = in.ConsumeBool();
  desk.input.threadInputFails = in.ConsumeIntegralInRange<int>(0, 7) == 0;
  desk.queues.fullQueues.clear();
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) desk.queues.fullQueues.push_back(desk.processes.threadId);
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) desk.queues.fullQueues.push_back(kOtherThread);
  desk.queues.destroyedBeforePost =
      in.ConsumeIntegralInRange<int>(0, 7) == 0 ? AnyWindow(in, windows) : platform::kNoWindow;
  desk.processes.integrities = {{kOtherProcess, in.ConsumeBool() ? sim::Integrity::high : sim::Integrity::medium}};
}

void Check(bool holds) {
  if (!holds) std::abort();
}

// Between turns: a window may close and the next window made take its handle (handles are
// recycled), the calling thread may join or leave the input of this process's second thread, and a
// post to a window gone may be refused (as under Wine) or reported queued (as the page allows).
void ChangeBetweenTurns(FuzzedDataProvider& in, SimulatedDesktop& desk, std::vector<Window>& windows) {
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
    desk.windows.Destroy(AnyWindow(in, windows));
    desk.windows.reuseHandles = true;
    sim::NewWindow window;
    window.className = ClassName(in);
    window.style = in.ConsumeIntegral<std::uint32_t>();
    if (in.ConsumeBool()) window.procedure = &sim::EditProc;
    windows.push_back(desk.windows.Create(window));
  }
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
    desk.input.AttachThreads(kOwnSecondThread, desk.processes.threadId, in.ConsumeBool());
  }
  desk.queues.postsToGoneWindowsFail = in.ConsumeBool();
}

}  // namespace

// Whatever the rules and the program, a list's index answers what a search through its entries
// answers, for the class name of any window.
void CheckIndexAgreesWithEntries(Window w, SimulatedDesktop& desk) {
  using namespace vorlix::hook;
  const sim::WindowState* state = desk.windows.Find(w);
  if (state == nullptr) return;
  const std::u16string name = state->className.substr(0, platform::kClassNameChars - 1);
  for (const ClassList* list : {&AlwaysClasses(), &NeverClasses(), &TranslateClasses(), &FocusClasses(), &NoFocusClasses(),
                                &MultilineEditClasses(), &NoFocusParentClasses(), &NoTargetParentClasses(),
                                &ModernInputSiteClasses()}) {
    if (!list->index.built) continue;
    Check(MatchesClassName(*list, name.c_str(), CurrentSettings().modulePath, CurrentSettings().moduleName,
                           settingsLock) == IndexMatches(list->index, name.c_str()));
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  SimulatedDesktop desk;
  if (in.ConsumeIntegralInRange<int>(0, 15) == 0) desk.processes.installerProcessId = desk.processes.processId;
  desk.processes.modulePath = in.ConsumeBool() ? std::u16string(in.PickValueInArray(kPrograms)) : RandomText(in, 300);
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) {
    const std::uint64_t failing = in.ConsumeIntegral<std::uint64_t>();
    desk.processes.allocationFails = [failing](std::uint64_t n) { return ((failing >> (n % 64)) & 1) != 0; };
  }
  FillRegistry(in, desk);
  std::vector<Window> windows{desk.windows.Desktop()};
  BuildWindows(in, desk, windows);
  vorlix::hook::AttachProcess(desk.processes.processId);

  const std::size_t messages = in.ConsumeIntegralInRange<std::size_t>(1, kMaxMessages);
  for (std::size_t i = 0; i < messages && in.remaining_bytes() > 0; ++i) {
    SetInput(in, desk, windows);
    sim::HookRecord record;
    record.pt = {in.ConsumeIntegral<std::int32_t>(), in.ConsumeIntegral<std::int32_t>()};
    record.window = AnyWindow(in, windows);
    record.mouseData = in.ConsumeIntegral<std::uint32_t>();
    const int code = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? in.ConsumeIntegralInRange<int>(-1, 3)
                                                               : platform::kHcAction;
    const std::uint32_t message = in.PickValueInArray(kMessages);
    const std::size_t postsBefore = desk.log.Posts().size();
    const std::size_t focusChangesBefore = desk.log.FocusChanges().size();
    const std::uint64_t failedPostsBefore = desk.queues.failedPosts;
    const Window groupInFront = desk.windows.OwnerGroupOf(desk.input.foreground);
    const std::size_t foregroundChangesBefore = desk.log.ForegroundChanges().size();
    const vorlix::hook::LResult result = desk.wheel.Hook(code, message, record);
    Check(result == 0 || result == 1);
    Check(desk.locks.AllLeft());
    Check(desk.locks.misuses == 0);
    Check(desk.registry.misuses == 0);
    Check(desk.registry.openKeys == 0);
    Check(desk.queues.crossThreadSends == 0);
    Check(desk.locks.loaderLockCallsUnderLock == 0);
    // The wheel never takes the foreground out of the owner group in front (every window it
    // activates is of that group), and a turn whose post failed moves no focus.
    const std::vector<Window> foregroundChanges = desk.log.ForegroundChanges();
    for (std::size_t change = foregroundChangesBefore; change < foregroundChanges.size(); ++change) {
      Check(desk.windows.OwnerGroupOf(foregroundChanges[change]) == groupInFront);
    }
    if (desk.queues.failedPosts != failedPostsBefore && desk.log.Posts().size() == postsBefore) {
      Check(desk.log.FocusChanges().size() == focusChangesBefore);
    }
    CheckIndexAgreesWithEntries(AnyWindow(in, windows), desk);
    // The select-all mask never outlives the focus move that installed it.
    Check(vorlix::hook::SelMaskProc(record.window, platform::kWmGetDlgCode, 0, 0) == 0);
    ChangeBetweenTurns(in, desk, windows);
    // Now and then the settings are said to have changed: the next turn builds them again.
    if (in.ConsumeIntegralInRange<int>(0, 7) == 0) ++desk.processes.settingsGeneration;
  }

  vorlix::hook::DetachProcess();
  Check(desk.locks.misuses == 0);
  Check(desk.registry.misuses == 0);
  return 0;
}
