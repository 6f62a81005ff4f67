; One registered installation at a time. Apps & features holds one entry for Vorlix, the log-on
; start is one Run value and the Start menu one folder of shortcuts, and only one wheel service
; runs at a time: a second installation would take all of them over, and the first one's
; uninstaller would then remove what belongs to the second. So the installer installs only while
; no other folder holds the registered installation, and the uninstaller removes the entry, the
; Run value and a shortcut only when it names the uninstaller's own folder (an earlier release
; may have left two installations). An installation is known by its own files, whatever the entry
; says: the uninstaller, the service and its library.
; Expects UNINSTALL_KEY, RUN_KEY, RUN_VALUE, SERVICE, MENU_FOLDER and the FinalPath functions
; (FolderCheck.nsh). The functions use $0 to $4, $9 and $R0 to $R2.

; The installer's exit status when another folder holds the registered installation.
!define EXIT_OTHER_INSTALLATION 5

!define CLSID_SHELL_LINK "{00021401-0000-0000-C000-000000000046}"
!define IID_SHELL_LINK_W "{000214F9-0000-0000-C000-000000000046}"
!define IID_PERSIST_FILE "{0000010b-0000-0000-C000-000000000046}"
!define CLSCTX_INPROC_SERVER 1
!define STGM_READ 0

; Pushes 1 when folder $0 holds an installation (regular files, not folders, of those names).
Function HoldsInstallation
  ${ForEach} $1 0 2 + 1
    ${If} $1 == 0
      StrCpy $2 "$0\uninstall.exe"
    ${ElseIf} $1 == 1
      StrCpy $2 "$0\${SERVICE}"
    ${Else}
      StrCpy $2 "$0\vorlix_hook.dll"
    ${EndIf}
    ${IfNot} ${FileExists} $2
    ${OrIf} ${FileExists} "$2\*.*"
      Push 0
      Return
    ${EndIf}
  ${Next}
  Push 1
FunctionEnd

!macro SameFolderFunction UN
; $R2: 1 when folders $R0 and $R1 are one folder (by their final paths when they exist, so that
; letter case, short names, drive mappings and links do not count), else 0.
Function ${UN}SameFolder
  StrCpy $R2 0
  ${If} $R0 == ""
  ${OrIf} $R1 == ""
    Return
  ${EndIf}
  StrCpy $0 $R0
  Call ${UN}FinalPathIfExists
  StrCpy $3 $0
  StrCpy $0 $R1
  Call ${UN}FinalPathIfExists
  ${If} $0 == $3
    StrCpy $R2 1
  ${EndIf}
FunctionEnd
!macroend
!insertmacro SameFolderFunction ""
!insertmacro SameFolderFunction "un."

; Before anything is written: refused when the entry names another folder that still holds an
; installation. An entry whose folder is gone (removed by hand) is taken over.
Function RequireNoOtherInstallation
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R0 == ""
    Return
  ${EndIf}
  StrCpy $0 $R0
  Call HoldsInstallation
  Pop $4
  StrCpy $R1 $INSTDIR
  Call SameFolder
  ${If} $4 == 1
  ${AndIf} $R2 != 1
    !insertmacro RefuseFolder ${EXIT_OTHER_INSTALLATION} "Vorlix is already installed in$\r$\n$R0$\r$\n$\r$\nApps & features holds one installation of Vorlix at a time. To update it, install into that folder (/D=$R0, or no /D= when it is the one the installer chooses); to install here instead, uninstall it first."
  ${EndIf}
FunctionEnd

; $0: the program that shortcut $0 starts, or "" when it cannot be read.
Function un.ShortcutTarget
  StrCpy $2 1
  System::Call 'ole32::CoCreateInstance(g "${CLSID_SHELL_LINK}", p 0, i ${CLSCTX_INPROC_SERVER}, g "${IID_SHELL_LINK_W}", *p .r1) i .r2'
  ${If} $2 == 0
    ; IUnknown::QueryInterface, IPersistFile::Load, IShellLinkW::GetPath, IUnknown::Release.
    System::Call '$1->0(g "${IID_PERSIST_FILE}", *p .r3) i .r2'
    ${If} $2 == 0
      System::Call '$3->5(w r0, i ${STGM_READ}) i .r2'
      ${If} $2 == 0
        System::Call '$1->3(w .r0, i ${NSIS_MAX_STRLEN}, p 0, i 0) i .r2'
      ${EndIf}
      System::Call '$3->2()'
    ${EndIf}
    System::Call '$1->2()'
  ${EndIf}
  ${If} $2 != 0
    StrCpy $0 ""
  ${EndIf}
FunctionEnd

; $R2: 1 when file $R0 lies in the uninstaller's folder, else 0.
Function un.InThisFolder
  ${GetParent} $R0 $R0
  StrCpy $R1 $INSTDIR
  Call un.SameFolder
FunctionEnd

; What of the registration names this folder, asked while the folder still exists: $R3 the
; Apps & features entry, $R4 the Run value, $R5 and $R6 the two shortcuts (1 when it does).
Function un.OwnRegistrations
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $R1 $INSTDIR
  Call un.SameFolder
  StrCpy $R3 $R2
  ; The Run value is the service's path in quotes.
  StrCpy $R4 0
  ReadRegStr $R0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  StrCpy $0 $R0 1
  StrCpy $1 $R0 1 -1
  StrCpy $R0 $R0 -1 1
  ${GetFileName} $R0 $2
  ${If} $0 == '"'
  ${AndIf} $1 == '"'
  ${AndIf} $2 == "${SERVICE}"
    Call un.InThisFolder
    StrCpy $R4 $R2
  ${EndIf}
  StrCpy $0 "${MENU_FOLDER}\Vorlix Configuration.lnk"
  Call un.ShortcutTarget
  StrCpy $R0 $0
  Call un.InThisFolder
  StrCpy $R5 $R2
  StrCpy $0 "${MENU_FOLDER}\PKRverChk File Check.lnk"
  Call un.ShortcutTarget
  StrCpy $R0 $0
  Call un.InThisFolder
  StrCpy $R6 $R2
FunctionEnd
