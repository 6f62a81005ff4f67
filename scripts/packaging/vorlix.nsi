; The Vorlix installer, one per bitness. make-packages compiles it with
;   -DVERSION=1.2.3 -DARCH=win64|win32|arm64 -DSOURCE_DIR=<the staged folder> -DFILE_LIST=<list.nsh>
;   -DOUT_FILE=<installer>
; FILE_LIST defines ForEachShippedFile, one line per file of the staged folder, so the installer and
; its uninstaller always name the same files as the zip holds.
; For the current user only: no administrator rights, nothing outside the user's profile and HKCU.

Unicode true
!addincludedir "${__FILEDIR__}"
!if "${ARCH}" == "win64"
  ; The installer of 64-bit programs is itself 64-bit: it needs no 32-bit subsystem (which some
  ; systems lack) and sees the registry and folders that the programs see.
  Target amd64-unicode
!else
  ; arm64 too: NSIS has no ARM64 installer, and Windows on ARM runs x86 programs everywhere (x64
  ; ones only from Windows 11 on).
  Target x86-unicode
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define PRODUCT "Vorlix"
!define PUBLISHER "Ostrel"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Vorlix"
!define RUN_ONCE_KEY "Software\Microsoft\Windows\CurrentVersion\RunOnce"
!define CLEANUP_VALUE "VorlixLeftovers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vorlix"
!define SETTINGS_KEY "Software\Ostrel\Vorlix"
!define MENU_FOLDER "$SMPROGRAMS\Vorlix"
!define SERVICE "vorlix_run.exe"
!define OTHER_INSTALLER "Vorlix-${VERSION}-win64-setup.exe"
!define ARM64_INSTALLER "Vorlix-${VERSION}-arm64-setup.exe"

!ifdef SIGN_COMMAND
  ; The uninstaller is signed before it is packed: the one the installer writes is signed too.
  !uninstfinalize '"${SIGN_COMMAND}" "%1"' = 0
  !finalize '"${SIGN_COMMAND}" "%1"' = 0
!endif

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
; No folder page and no folder from the registry: the hook library runs inside every program on
; the desktop, so it must live where only this user can write. /D= may name another folder, but
; only a private one inside the user's own profile, and only a new, empty or earlier Vorlix folder
; (FolderCheck.nsh).
InstallDir "$LOCALAPPDATA\Programs\Vorlix"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}. MIT License."
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"
!include "${FILE_LIST}"
!include "FolderCheck.nsh"
!include "PlainFiles.nsh"
!include "Installations.nsh"
!include "SetAside.nsh"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_LICENSE "${SOURCE_DIR}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var StartService

Function .onInit
  !if "${ARCH}" == "win32"
    ; The 32-bit wheel service only serves 32-bit programs: on 64-bit Windows it would leave most
    ; programs without Vorlix.
    ${If} ${RunningX64}
      MessageBox MB_OK|MB_ICONSTOP "This installer is for 32-bit Windows.$\r$\nOn 64-bit Windows, install Vorlix with ${OTHER_INSTALLER}." /SD IDOK
      Abort
    ${EndIf}
  !endif
  ; Windows on ARM runs most programs natively, where only an ARM64 hook library reaches them (and
  ; a 32-bit program is told it runs on no 64-bit Windows there).
  !if "${ARCH}" != "arm64"
    ${If} ${IsNativeARM64}
      MessageBox MB_OK|MB_ICONSTOP "This installer is not for Windows on ARM.$\r$\nOn an ARM PC, install Vorlix with ${ARM64_INSTALLER}." /SD IDOK
      Abort
    ${EndIf}
  !else
    ${IfNot} ${IsNativeARM64}
      MessageBox MB_OK|MB_ICONSTOP "This installer is for Windows on ARM.$\r$\nOn other 64-bit Windows, install Vorlix with ${OTHER_INSTALLER}." /SD IDOK
      Abort
    ${EndIf}
  !endif
  !if "${ARCH}" != "win32"
    SetRegView 64
  !endif
  Call RequireFolderInProfile
  Call RequireFolderNewOrOurs
  Call RequireNoOtherInstallation
  Call RequirePlainShippedFiles
  StrCpy $StartService 0
FunctionEnd

!macro InstallShippedFile NAME
  !insertmacro SetAsideIfInUse "$INSTDIR\${NAME}"
  ; /oname keeps a file of the companion folder in that folder.
  File "/oname=${NAME}" "${SOURCE_DIR}/${NAME}"
!macroend

; Only a plain file of the folder: a folder or link of that name stays, and the uninstaller ends
; with EXIT_NOT_PLAIN_FILES ($R7).
!macro RemoveShippedFile NAME
  StrCpy $R0 "${NAME}"
  StrCpy $R1 file
  Call un.EntryState
  ${If} $R2 == plain
    !insertmacro SetAsideIfInUse "$INSTDIR\${NAME}"
  ${ElseIf} $R2 == "not ours"
    StrCpy $R7 1
  ${EndIf}
!macroend

!macro RemoveCompanionFolder NAME
  StrCpy $R0 "${NAME}"
  StrCpy $R1 folder
  Call un.EntryState
  ${If} $R2 == plain
    RMDir "$INSTDIR\${NAME}"
  ${EndIf}
!macroend

; Ends a running wheel service; true in $0 == 0 when there was one and it ended.
!macro StopService
  StrCpy $0 ""
  ${If} ${FileExists} "$INSTDIR\${SERVICE}"
    ExecWait '"$INSTDIR\${SERVICE}" /stop' $0
  ${EndIf}
!macroend

Section "Vorlix" SecProgram
  SectionIn RO
  Call CreateFolderInProfile
  SetOutPath "$INSTDIR"
  !insertmacro StopService
  ; A service that ran before the update runs again after it, whatever the options say.
  ${If} $0 == 0
    StrCpy $StartService 1
  ${EndIf}

  !insertmacro DeleteSetAside
  !ifdef COMPANION_FOLDER
    CreateDirectory "$INSTDIR\${COMPANION_FOLDER}"
  !endif
  !ifdef COMPANION64_FOLDER
    CreateDirectory "$INSTDIR\${COMPANION64_FOLDER}"
  !endif
  !insertmacro ForEachShippedFile InstallShippedFile
  !insertmacro DeleteSetAsideLater
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${MENU_FOLDER}"
  CreateShortcut "${MENU_FOLDER}\Vorlix Configuration.lnk" "$INSTDIR\vorlix_cfg.exe"
  CreateShortcut "${MENU_FOLDER}\PKRverChk File Check.lnk" "$INSTDIR\PKRverChk.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vorlix_cfg.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; Each installation decides the log-on start anew.
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
SectionEnd

Section "Start the wheel service when I log on" SecLogOn
  WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\${SERVICE}"'
SectionEnd

Section "Start it now" SecStartNow
  StrCpy $StartService 1
SectionEnd

Section "-Start the service"
  ${If} $StartService == 1
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\${SERVICE}"'
  ${EndIf}
SectionEnd

Function un.onInit
  !if "${ARCH}" != "win32"
    SetRegView 64
  !endif
FunctionEnd

Section "un.Vorlix" UnSecProgram
  SectionIn RO
  StrCpy $R7 0
  ; Another installation (an earlier release allowed two) may own the entry, the log-on start and
  ; the shortcuts, and run the service: each is removed or stopped only when it is this folder's.
  Call un.OwnRegistrations
  ; This folder's service only (another folder's one runs on), and the hook libraries that
  ; programs still hold are moved out of the folder.
  ${If} ${FileExists} "$INSTDIR\${SERVICE}"
    ExecWait '"$INSTDIR\${SERVICE}" /release'
  ${EndIf}
  !insertmacro ForEachShippedFile RemoveShippedFile
  Delete "$INSTDIR\uninstall.exe"
  !insertmacro DeleteSetAside
  !insertmacro DeleteSetAsideLater
  !ifdef COMPANION_FOLDER
    !insertmacro RemoveCompanionFolder ${COMPANION_FOLDER}
  !endif
  !ifdef COMPANION64_FOLDER
    !insertmacro RemoveCompanionFolder ${COMPANION64_FOLDER}
  !endif
  RMDir "$INSTDIR"

  ${If} $R5 == 1
    Delete "${MENU_FOLDER}\Vorlix Configuration.lnk"
  ${EndIf}
  ${If} $R6 == 1
    Delete "${MENU_FOLDER}\PKRverChk File Check.lnk"
  ${EndIf}
  RMDir "${MENU_FOLDER}"

  ${If} $R4 == 1
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
  ${If} $R3 == 1
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
  ${If} $R7 == 1
    SetErrorLevel ${EXIT_NOT_PLAIN_FILES}
  ${EndIf}
SectionEnd

; Not ticked by default, so a silent uninstall keeps the user's rules for a later installation.
Section /o "un.Also remove my settings" UnSecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Ostrel"
SectionEnd
