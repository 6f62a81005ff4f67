// Resource ids of the configuration program: dialogs, controls, images and the string table.
// Shared by the resource script and the C++ code, so it holds preprocessor definitions only.
#pragma once

// The framework's own ids (application title, its error texts, its commands), which the string
// table and the sheet use too.
#include "framework_ids.h"

// Dialog templates.
#define IDD_WNDCLASSES 9
#define IDD_ABOUTBOX 100
#define IDD_OPTIONS 107
#define IDD_ADDWNDCLASS 130
#define IDD_PROGRAMS 131
#define IDD_ADDPROGRAM 132

// Images.
#define IDR_MAINFRAME 128
#define IDC_CURSOR_HAND 134
#define IDC_CURSOR_PICK 135
#define IDI_FINDER 138

// Controls of the Window Class Rules page (9).
#define IDC_WNDCLASS_ADD 1001
#define IDC_WNDCLASS_DELETE 1002
#define IDC_WNDCLASS_EDIT 1003
#define IDC_WNDCLASS_LIST 1004

// Controls of the Add/Edit window class rule dialog (130).
#define IDC_CLASSNAME 1005
#define IDC_WHEEL_ALWAYS 1006
#define IDC_WHEEL_IFSCROLLBAR 1007
#define IDC_WHEEL_NEVER 1008
#define IDC_TRANSLATE 1009
#define IDC_FINDER 1026
#define IDC_FOCUS_DEFAULT 1027
#define IDC_FOCUS_YES 1028
#define IDC_FOCUS_NO 1029

// Controls of the Exclude Programs page (131) and the Add/Edit program dialog (132).
#define IDC_PROGRAM_LIST 1010
#define IDC_PROGRAM_NAME 1011
#define IDC_PROGRAM_BROWSE 1012
#define IDC_PROGRAM_ADD 1021
#define IDC_PROGRAM_DELETE 1022
#define IDC_PROGRAM_EDIT 1023

// Controls of the Options page (107).
#define IDC_STATUS 1013
#define IDC_START 1014
#define IDC_STOP 1015
#define IDC_TRANSFER_FOCUS 1017
#define IDC_HORIZONTAL_WHEEL 1018
#define IDC_REQUIRE_WHEELABLE 1019
#define IDC_REQUIRE_FOREGROUND 1020
#define IDC_ABOUT 1025
#define IDC_RESTORE_DEFAULTS 1026
// Below the Options page's first sections: the notification area, the start at sign-in and pause.
#define IDC_SHOW_NOTIFICATION_ICON 1030
#define IDC_START_AT_SIGN_IN 1031
#define IDC_PAUSE_HOTKEY_LABEL 1032
#define IDC_PAUSE_HOTKEY 1033
#define IDC_PAUSE_IN_FULL_SCREEN 1034

// Control of the About box (100).
#define IDC_LINK 1024

// String table.
#define IDS_DISCARD_CHANGES 102
#define IDS_TITLE_ADD 103
#define IDS_TITLE_EDIT 104
#define IDS_COLUMN_NAME 105
#define IDS_NEED_CLASS_NAME 106
#define IDS_COLUMN_WHEELABLE 107
#define IDS_WORD_ALWAYS 108
#define IDS_WORD_NEVER 109
#define IDS_WORD_TRANSLATE 110
#define IDS_WORD_IFSCROLLBAR 111
#define IDS_ERR_OPEN_KEY 112
#define IDS_ERR_SAVE_VALUE 113
#define IDS_ERR_DUPLICATE_CLASS_ADD 114
#define IDS_ERR_DUPLICATE_CLASS_CHANGE 115
#define IDS_ERR_DUPLICATE_PROGRAM_ADD 116
#define IDS_ERR_DUPLICATE_PROGRAM_CHANGE 117
#define IDS_COLUMN_PATH 118
#define IDS_NEED_PROGRAM_NAME 119
#define IDS_PROGRAM_FILTER 120
#define IDS_STATUS_RUNNING 121
#define IDS_STATUS_NOT_RUNNING 122
#define IDS_ERR_WRITE_VALUE 123
#define IDS_SERVICE_COMMAND 124
#define IDS_ERR_RUN_SERVICE 125
#define IDS_WORD_FOCUS 131
#define IDS_WORD_NOFOCUS 132
#define IDS_UNSUPPORTED_WINDOWS 133
#define IDS_CONFIRM_RESTORE 134
#define IDS_RESTORE_COMMAND 135
#define IDS_ERR_CREATE_MAPPING 136
#define IDS_ERR_MAP_VIEW 137
#define IDS_SINGLE_INSTANCE_ERROR 138
#define IDS_UNKNOWN_ERROR 139
#define IDS_SINGLE_INSTANCE_ID 140
// The single-instance mutex held by someone else past the guard's wait (%1: its seconds).
#define IDS_ERR_GUARD_LOCK_HELD 148
#define IDS_STATUS_RUNNING_64_ONLY 141
// An ARM64 installation's status while it runs: the kinds of program it serves.
#define IDS_STATUS_RUNNING_ARM64_X64_X86 142
#define IDS_STATUS_RUNNING_ARM64_X86 143
#define IDS_STATUS_RUNNING_ARM64 144
#define IDS_STATUS_RUNNING_ARM64_X64_ONLY 145
#define IDS_STATUS_RUNNING_ARM64_X86_ONLY 146
#define IDS_STATUS_RUNNING_ARM64_ONLY 147
// The running service pauses Vorlix.
#define IDS_STATUS_PAUSED 149
// Restore defaults that did not succeed: the restore run failed, or had not ended in time.
#define IDS_ERR_RESTORE_FAILED 150
#define IDS_ERR_RESTORE_UNFINISHED 151
// The wheel service that Start ran ended at once: what its exit status means.
#define IDS_ERR_SERVICE_NO_LIBRARY 160
#define IDS_ERR_SERVICE_NO_QUIT_EVENT 161
#define IDS_ERR_SERVICE_ALREADY_RUNNING 162
#define IDS_ERR_SERVICE_INSTALL_FAILED 163
#define IDS_ERR_SERVICE_NAME_TAKEN 164
#define IDS_ERR_SERVICE_ENDED 165
// The pause hotkey refused on Apply because another program holds it (%1: the key's name), and the
// modifier words its name is made of.
#define IDS_ERR_HOTKEY_TAKEN 170
#define IDS_HOTKEY_CTRL 171
#define IDS_HOTKEY_SHIFT 172
#define IDS_HOTKEY_ALT 173
// Tooltips.
#define IDS_TIP_START 174
#define IDS_TIP_STOP 175
#define IDS_TIP_FINDER 176
