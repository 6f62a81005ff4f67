#include "mfc_generic_exception.h"

#include "string_resource.h"

MfcGenericException::MfcGenericException(UINT messageId) : m_strMessage(LoadResourceString(messageId)) {}

MfcGenericException::MfcGenericException(std::wstring message) : m_strMessage(std::move(message)) {}

// helpContext stays as the caller left it: these errors have no help topic.
BOOL MfcGenericException::GetErrorMessage(LPWSTR buffer, UINT maxChars, PUINT /*helpContext*/) const {
  return CopyErrorText(m_strMessage, buffer, maxChars);
}
