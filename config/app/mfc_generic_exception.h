// The configuration program's one error type: a text for the user, usually from the string table.
// Every failure the program reports is thrown as this and shown by the framework's message dispatch
// in a stop-icon message box; the name says it is the program's generic error on the framework's
// CException, not a type of the framework itself.
#pragma once

#include <windows.h>

#include <string>

#include "exception.h"

class MfcGenericException : public CException {
 public:
  // Loads string `messageId`; when the table lacks it, CResourceException is thrown instead.
  explicit MfcGenericException(UINT messageId);
  explicit MfcGenericException(std::wstring message);

  BOOL GetErrorMessage(LPWSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const override;

 private:
  std::wstring m_strMessage;
};
