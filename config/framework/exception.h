// The framework's exception family. Exceptions are thrown by value and caught by reference; the
// one place that catches them is the message dispatch, which reports them with ReportError.
#pragma once

#include <windows.h>

#include <string>

class CException {
 public:
  CException() = default;
  CException(const CException&) = default;
  CException& operator=(const CException&) = default;
  virtual ~CException();

  // The base has no text of its own: an empty buffer and FALSE.
  virtual BOOL GetErrorMessage(LPWSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const;

  // Shows GetErrorMessage's text, or string messageId when there is none, in a message box.
  int ReportError(UINT type = MB_OK, UINT messageId = 0) const;

 protected:
  // Copies at most maxChars - 1 characters and the terminator; TRUE exactly when something was
  // copied. A zero-sized buffer is left alone.
  static BOOL CopyErrorText(const std::wstring& text, LPWSTR buffer, UINT maxChars);
};

// Raised when a resource (a string-table text) is missing or a kernel object cannot be created.
class CResourceException : public CException {
 public:
  explicit CResourceException(std::wstring message);

  BOOL GetErrorMessage(LPWSTR buffer, UINT maxChars, PUINT helpContext = nullptr) const override;

 private:
  std::wstring m_strMessage;
};
