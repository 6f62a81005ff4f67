// Ids that belong to the framework rather than to the program: the string of the application's
// title, the framework's own error texts, and the commands of the standard sheet buttons. The
// program's resource script defines the texts under these ids; the framework only names them.
// Preprocessor definitions only, since the resource compiler reads this file too.
#pragma once

// Strings.
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDP_INTERNAL_FAILURE 0xF108
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_NO_STRING 0xF1A0
#define AFX_IDP_CREATE_MUTEX_FAILED 0xF1A1

// Commands.
#define ID_APPLY_NOW 0x3021
#define ID_HELP 0xE146
