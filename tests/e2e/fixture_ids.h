// Resource ids of the end-to-end wheel fixture.
#pragma once

#define IDD_FIXTURE_DIALOG 100
#define IDC_DIALOG_EDIT 101
