// Enabling groups of dialog controls and replacing an edit's text without losing the keyboard focus
// to nowhere: a disabled window cannot keep the focus, so the focus is moved before it is disabled.
#pragma once

#include <windows.h>

#include <string>

class CWnd;
class CEdit;

// Enables or disables `count` controls. When disabling while one of them has the focus and a
// fallback is given, the fallback is enabled and made the dialog's focus control first.
void EnableControls(CWnd* const* controls, int count, BOOL enable, const CWnd& dialog, const CWnd* fallback);

// Sets the edit's text; optionally selects all of it (caret scrolled into view) and moves the
// focus to it, through the dialog manager when the parent is a dialog so the default button follows.
void ReplaceEditText(const CEdit& edit, const std::wstring& text, bool selectAll, bool focus);
