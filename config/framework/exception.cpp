#include "exception.h"

#include <vector>

#include "message_box.h"
#include "string_resource.h"

namespace {

// Generous for any message of the program; longer texts are cut, never overrun.
constexpr UINT kReportBufferChars = 1024;

// Shown when neither the exception nor the string table has a text: the report must never fail.
constexpr const wchar_t* kLastResortText = L"Internal application error.";

}  // namespace

CException::~CException() = default;

BOOL CException::GetErrorMessage(LPWSTR buffer, UINT maxChars, PUINT /*helpContext*/) const {
  return CopyErrorText(std::wstring(), buffer, maxChars);
}

int CException::ReportError(UINT type, UINT messageId) const {
  std::vector<wchar_t> buffer(kReportBufferChars);
  std::wstring text;
  if (GetErrorMessage(buffer.data(), kReportBufferChars)) {
    text = buffer.data();
  } else if (messageId != 0) {
    // Reporting runs inside the dispatch's catch: a missing fallback text must not throw again.
    try {
      text = LoadResourceString(messageId);
    } catch (const CException&) {
    }
  }
  if (text.empty()) text = kLastResortText;
  return AfxMessageBox(text.c_str(), type);
}

BOOL CException::CopyErrorText(const std::wstring& text, LPWSTR buffer, UINT maxChars) {
  if (buffer == nullptr || maxChars == 0) return FALSE;
  const std::size_t count = text.size() < maxChars - 1 ? text.size() : maxChars - 1;
  text.copy(buffer, count);
  buffer[count] = L'\0';
  return count != 0 ? TRUE : FALSE;
}

CResourceException::CResourceException(std::wstring message) : m_strMessage(std::move(message)) {}

BOOL CResourceException::GetErrorMessage(LPWSTR buffer, UINT maxChars, PUINT /*helpContext*/) const {
  return CopyErrorText(m_strMessage, buffer, maxChars);
}
