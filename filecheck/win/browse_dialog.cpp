#include "browse_dialog.h"

namespace pkrverchk {
namespace {

constexpr wchar_t kTitle[] = L"Open XPS Peakmere Data";
// Description and pattern pairs, each ending in a null, the whole list in two.
constexpr wchar_t kFilters[] =
    L"XPS Peakmere Data Files (*.pkd)\0*.pkd\0"
    L"XPS Peakmere Template Files (*.pkt)\0*.pkt\0"
    L"XPS Peakmere Transmission Files (*.ktr)\0*.ktr\0"
    L"XPS Peakmere Library Files (*.lib)\0*.lib\0"
    L"XPS Peakmere Workspace Files (*.pkw)\0*.pkw\0"
    L"XPS Reduced Data Exchange Files (*.pkx)\0*.pkx\0"
    L"All XPS Peakmere Files (*.pkd; *.pkt; *.pkx)\0*.pkd;*.pkt;*.pkx\0"
    L"All Files (*.*)\0*.*\0";
constexpr DWORD kStartFilter = 7;  // 1-based, "All XPS Peakmere Files"
// Long paths: the dialog can return names beyond MAX_PATH.
constexpr std::size_t kFileNameCapacity = 32768;

BrowseDialog::ShowFunction g_show = &::GetOpenFileNameW;

}  // namespace

BrowseDialog::BrowseDialog() : fileName_(kFileNameCapacity, L'\0') {}

BrowseOutcome BrowseDialog::Show(HWND owner) {
  OPENFILENAMEW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = kFilters;
  request.nFilterIndex = kStartFilter;
  request.lpstrFile = fileName_.data();
  request.nMaxFile = static_cast<DWORD>(fileName_.size());
  request.lpstrTitle = kTitle;
  // The chosen file need not exist: a missing one is reported by the check itself.
  request.Flags = OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER;

  BrowseOutcome outcome;
  if (g_show(&request)) {
    outcome.kind = BrowseOutcome::Kind::Chosen;
    outcome.path = fileName_.data();
    return outcome;
  }
  outcome.dialogError = ::CommDlgExtendedError();
  outcome.kind = outcome.dialogError == 0 ? BrowseOutcome::Kind::Cancelled : BrowseOutcome::Kind::Failed;
  return outcome;
}

void BrowseDialog::SetShowFunction(ShowFunction function) { g_show = function ? function : &::GetOpenFileNameW; }

}  // namespace pkrverchk
