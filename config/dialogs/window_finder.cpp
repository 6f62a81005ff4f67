#include "window_finder.h"

#include <string_view>

#include "kernel_objects.h"
#include "resource.h"
#include "string_resource.h"
#include "unique_handle.h"
#include "window_dc.h"
#include "wnd.h"

namespace {

constexpr int kFrameWidth = 3;
// Class names are read as the hook library reads them, so a picked name matches as it will there.
constexpr int kClassNameChars = 128;
constexpr DWORD kModulePathChars = MAX_PATH;
// Enough to ask for the program's file, and granted wherever the user may look at a process: the
// module functions of PSAPI read the other process's memory, which fails across machine types (an
// x64 or ARM64 program seen from the other) and for processes the user may query but not read.
constexpr DWORD kProcessQueryAccess = PROCESS_QUERY_LIMITED_INFORMATION;

InvertFrameObserver& FrameObserver() {
  static InvertFrameObserver observer;
  return observer;
}

POINT ToClient(HWND window, POINT screen) {
  ::ScreenToClient(window, &screen);
  return screen;
}

DWORD ProcessOf(HWND window) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  return processId;
}

}  // namespace

void SetInvertFrameObserverForTesting(InvertFrameObserver observer) { FrameObserver() = std::move(observer); }

CWindowFinder::CWindowFinder(CWnd* owner)
    : m_pOwner(owner),
      m_nFrameWidth(kFrameWidth),
      m_pen(PS_INSIDEFRAME, m_nFrameWidth, RGB(0, 0, 0)),
      m_brush(RGB(0, 0, 0)),
      m_bActive(false),
      m_hWndTarget(nullptr) {}

void CWindowFinder::Begin() {
  if (m_bActive) return;
  m_bActive = true;
  m_hWndTarget = nullptr;
  ::SetCapture(m_pOwner->m_hWnd);
  // A window that holds the capture is not asked for a cursor, so this one stays for the pick.
  ::SetCursor(::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDC_CURSOR_PICK)));
}

bool CWindowFinder::Track() {
  if (!m_bActive) return false;
  // Where the cursor is now, not where the message says: the messages lag behind a fast drag.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  const HWND window = WindowFromScreenPoint(cursor);
  if (window == nullptr) {
    if (m_hWndTarget != nullptr) SetTarget(nullptr);
    return true;
  }
  if (window == m_hWndTarget) return true;
  // The program's own windows (this dialog, its finder icon) are never picked.
  SetTarget(ProcessOf(window) == ::GetCurrentProcessId() ? nullptr : window);
  return true;
}

void CWindowFinder::SetTarget(HWND window) {
  if (window == m_hWndTarget) return;
  const HWND old = m_hWndTarget;
  m_hWndTarget = window;
  InvertFrame(old);
  InvertFrame(window);
}

bool CWindowFinder::End() {
  if (!m_bActive) return false;
  m_bActive = false;
  InvertFrame(m_hWndTarget);
  if (::GetCapture() == m_pOwner->m_hWnd) ::ReleaseCapture();
  return true;
}

void CWindowFinder::InvertFrame(HWND window) const {
  if (window == nullptr) return;
  if (const InvertFrameObserver& observer = FrameObserver()) observer(window);
  const vorlix::win::WindowDC dc = vorlix::win::WindowDC::WholeWindow(window);
  if (!dc) return;
  const vorlix::win::SavedDCState state(dc.get());
  // Inverting makes drawing the same outline twice give the screen back, so erasing needs no repaint.
  ::SetROP2(dc.get(), R2_NOT);
  const vorlix::win::UniqueGdiObject region(::CreateRectRgn(0, 0, 0, 0));
  const HRGN shape = static_cast<HRGN>(region.get());
  const int kind = shape != nullptr ? ::GetWindowRgn(window, shape) : ERROR;
  if (kind != ERROR && kind != NULLREGION) {
    ::FrameRgn(dc.get(), shape, m_brush, m_nFrameWidth, m_nFrameWidth);
    return;
  }
  RECT frame{};
  ::GetWindowRect(window, &frame);
  ::OffsetRect(&frame, -frame.left, -frame.top);
  const vorlix::win::SelectedObject pen(dc.get(), m_pen);
  const vorlix::win::SelectedObject brush(dc.get(), ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc.get(), frame.left, frame.top, frame.right, frame.bottom);
}

CString CWindowFinder::GetTargetName(bool shift, bool ctrl) const {
  CString name;
  wchar_t className[kClassNameChars] = {};
  if (!::IsWindow(m_hWndTarget) || ::GetClassNameW(m_hWndTarget, className, kClassNameChars) == 0) return name;
  name = className;
  if (!shift && !ctrl) return name;
  const vorlix::win::UniqueProcess process =
      vorlix::win::UniqueProcess::Open(ProcessOf(m_hWndTarget), kProcessQueryAccess);
  if (!process) return name;
  // The form the hook library matches only inside that program: "<program>\class".
  if (CString program; GetProcessModuleName(process.get(), ctrl, program)) name = L"<" + program + L">\\" + name;
  return name;
}

HWND WindowFromScreenPoint(POINT point) {
  const HWND window = ::WindowFromPoint(point);
  if (window == nullptr) return nullptr;
  const HWND child = ::RealChildWindowFromPoint(window, ToClient(window, point));
  if (child != nullptr && child != window) return DeepestChildFromPoint(child, point);
  // WindowFromPoint skips disabled and static children; their parent still finds them.
  const HWND parent = ::GetAncestor(window, GA_PARENT);
  if (parent == nullptr) return window;
  const HWND sibling = ::RealChildWindowFromPoint(parent, ToClient(parent, point));
  if (sibling == nullptr) return window;
  return DeepestChildFromPoint(sibling, point);
}

HWND DeepestChildFromPoint(HWND window, POINT point) {
  for (;;) {
    const HWND child = ::RealChildWindowFromPoint(window, ToClient(window, point));
    if (child == nullptr || child == window) return window;
    window = child;
  }
}

bool GetProcessModuleName(HANDLE process, bool fullPath, CString& name) {
  wchar_t buffer[kModulePathChars] = {};
  DWORD length = kModulePathChars;
  if (!::QueryFullProcessImageNameW(process, 0, buffer, &length) || length == 0) {
    name = CString();
    return false;
  }
  const std::wstring_view path(buffer, length);
  const std::wstring_view::size_type slash = path.find_last_of(L'\\');
  name = CString(fullPath || slash == std::wstring_view::npos ? path : path.substr(slash + 1));
  return true;
}
