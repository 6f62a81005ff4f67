; The installation folder must be one that only this user can write: the hook library runs inside
; every program on the desktop, so whoever can replace it runs code in all of them. The default
; folder is in the user's profile; a folder given with /D= is taken only if it is inside it too,
; spelled plainly, outside the folders that sandboxed processes may write, and, once created,
; still inside the profile when links and junctions are followed. It must also be new, empty or an
; earlier Vorlix installation: the installer replaces and the uninstaller deletes every shipped
; name, which must never be a file of the user's.
; The functions use $1 to $9 and expect UNINSTALL_KEY and the shipped-file list (ForEachShippedFile).

; The installer's exit statuses when it refuses the folder (NSIS itself uses 1 and 2).
!define EXIT_FOLDER_REFUSED 3
!define EXIT_FOLDER_NOT_OURS 4

; Windows' LocalLow folder (FOLDERID_LocalAppDataLow): new folders there take the low integrity
; label, so a sandboxed low-integrity process can write them.
!define FOLDERID_LOCAL_APP_DATA_LOW "{A520A1A4-1780-4FF6-BD18-167343C5AF16}"
!define FILE_READ_ATTRIBUTES 0x80
!define FILE_SHARE_ALL 7
!define OPEN_EXISTING 3
!define FILE_FLAG_BACKUP_SEMANTICS 0x02000000
!define INVALID_HANDLE_VALUE -1

!include "FileFunc.nsh"
!include "StrFunc.nsh"
${StrStr}

!macro RefuseFolder EXIT_STATUS REASON
  MessageBox MB_OK|MB_ICONSTOP "Vorlix cannot be installed into$\r$\n$INSTDIR$\r$\n$\r$\n${REASON}" /SD IDOK
  SetErrorLevel ${EXIT_STATUS}
  Quit
!macroend

!define NOT_PRIVATE_REASON "Its hook library runs inside every program on your desktop, so it must be in a folder that no other account and no sandboxed program can change: a folder inside your own user folder ($PROFILE), spelled plainly, not under AppData\LocalLow or AppData\Local\Packages. Run the installer without /D= to install into $LOCALAPPDATA\Programs\Vorlix."

; Pushes 1 when $1 names $2 itself or a folder below it, else 0 (case-insensitive, as Windows).
Function IsFolderOrBelow
  StrLen $3 $2
  StrCpy $4 $1 $3
  StrCpy $5 $1 1 $3
  Push 0
  ${If} $4 == $2
    ${If} $5 == ""
    ${OrIf} $5 == "\"
      Pop $3
      Push 1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Pushes the reason why folder $1 is not a private folder of this user, or "" when it is. $6 is
; the profile, $7 LocalLow, $8 Local: their spellings or their final paths, as $1 is.
Function FolderProblem
  StrCpy $2 $6
  Call IsFolderOrBelow
  Pop $3
  ${If} $3 != 1
  ${OrIf} $1 == $6
    Push "outside your user folder"
    Return
  ${EndIf}
  ; App containers write below their folders in Packages.
  ${ForEach} $0 0 1 + 1
    ${If} $0 == 0
      StrCpy $2 $7
    ${Else}
      StrCpy $2 "$8\Packages"
    ${EndIf}
    Call IsFolderOrBelow
    Pop $3
    ${If} $3 == 1
      Push "writable by sandboxed programs"
      Return
    ${EndIf}
  ${Next}
  Push ""
FunctionEnd

; $0: the LocalLow folder's spelling, from the system when it names one.
Function LocalLowFolder
  StrCpy $0 "$PROFILE\AppData\LocalLow"
  System::Call 'shell32::SHGetKnownFolderPath(g "${FOLDERID_LOCAL_APP_DATA_LOW}", i 0, p 0, *p .r1) i .r2'
  ${If} $2 == 0
    System::Call '*$1(&w${NSIS_MAX_STRLEN} .r0)'
    System::Call 'ole32::CoTaskMemFree(p r1)'
  ${EndIf}
FunctionEnd

; The uninstaller compares folders too (Installations.nsh).
!macro FinalPathFunctions UN
; $0: the final path of existing folder or file $0 (links and junctions followed, no "\\?\"), or
; "" when it cannot be read.
Function ${UN}FinalPath
  System::Call 'kernel32::CreateFileW(w r0, i ${FILE_READ_ATTRIBUTES}, i ${FILE_SHARE_ALL}, p 0, i ${OPEN_EXISTING}, i ${FILE_FLAG_BACKUP_SEMANTICS}, p 0) p .r1'
  StrCpy $0 ""
  ${If} $1 != ${INVALID_HANDLE_VALUE}
  ${AndIf} $1 != 0
    System::Call 'kernel32::GetFinalPathNameByHandleW(p r1, w .r0, i ${NSIS_MAX_STRLEN}, i 0) i .r2'
    System::Call 'kernel32::CloseHandle(p r1)'
    ${If} $2 == 0
    ${OrIf} $2 >= ${NSIS_MAX_STRLEN}
      StrCpy $0 ""
    ${EndIf}
  ${EndIf}
  ; A folder on another computer keeps its "\\?\UNC\" and so is never inside the profile.
  StrCpy $1 $0 4
  ${If} $1 == "\\?\"
    StrCpy $0 $0 "" 4
  ${EndIf}
FunctionEnd

; $0: the final path of folder $0 when it exists, else $0 as it is spelled.
Function ${UN}FinalPathIfExists
  ${If} ${FileExists} "$0\*.*"
    StrCpy $9 $0
    Call ${UN}FinalPath
    ${If} $0 == ""
      StrCpy $0 $9
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro FinalPathFunctions ""
!insertmacro FinalPathFunctions "un."

; $0: the folder that /D= named, as the command line spells it, or "" without /D=. NSIS takes
; what follows the first " /D=" (it must be last) and deletes from it, silently, every character it
; does not allow in a path: so $INSTDIR cannot show what the user gave.
Function FolderAsGiven
  System::Call 'kernel32::GetCommandLineW() w .r1'
  ${StrStr} $0 $1 " /D="
  ${If} $0 != ""
    StrCpy $0 $0 "" 4
    ; NSIS trims trailing blanks and backslashes too, which changes no folder.
    ${Do}
      StrCpy $1 $0 1 -1
      ${If} $1 != " "
      ${AndIf} $1 != "\"
        ${Break}
      ${EndIf}
      StrCpy $0 $0 -1
    ${Loop}
  ${EndIf}
FunctionEnd

; Pushes 1 when a component of $INSTDIR is empty or ends in a dot or a blank (".", "..", "a."):
; Windows drops trailing dots and blanks and takes ".." as the parent, so such a folder is not
; the one spelled.
Function HasUnplainComponent
  StrCpy $1 "$INSTDIR\"
  StrCpy $2 ""
  ${Do}
    StrCpy $3 $1 1
    StrCpy $1 $1 "" 1
    ${If} $3 == "\"
      StrCpy $4 $2 1 -1
      ${If} $2 == ""
      ${OrIf} $4 == "."
      ${OrIf} $4 == " "
        Push 1
        Return
      ${EndIf}
      StrCpy $2 ""
    ${Else}
      StrCpy $2 "$2$3"
    ${EndIf}
  ${LoopUntil} $1 == ""
  Push 0
FunctionEnd

; Before anything is written: the folder as spelled.
Function RequireFolderInProfile
  Call FolderAsGiven
  ; StrCmpS: the spelling must be exactly what NSIS kept, not merely alike in letter case.
  ${If} $0 != ""
  ${AndIf} $0 S!= $INSTDIR
    !insertmacro RefuseFolder ${EXIT_FOLDER_REFUSED} "The folder holds characters that Windows does not allow in a path (/ | < > * ? $\" : or control characters).$\r$\n$\r$\n${NOT_PRIVATE_REASON}"
  ${EndIf}
  Call HasUnplainComponent
  Pop $1
  ${If} $1 == 1
    !insertmacro RefuseFolder ${EXIT_FOLDER_REFUSED} "A part of the path is empty, or is $\".$\" or $\"..$\" or ends in a dot or a blank.$\r$\n$\r$\n${NOT_PRIVATE_REASON}"
  ${EndIf}
  ; The log-on cleanup names the folder to the command interpreter, which takes "%NAME%" for a
  ; variable even within quotes: "%USERNAME%" or "%PATHEXT:~0,1%" would name another folder.
  ${If} $0 != ""
    Call PercentInFolder
    Pop $1
    ${If} $1 == 1
      !insertmacro RefuseFolder ${EXIT_FOLDER_REFUSED} "The folder's name holds a percent sign (%), which the command interpreter takes for the start of a variable.$\r$\n$\r$\n${NOT_PRIVATE_REASON}"
    ${EndIf}
  ${EndIf}
  Call LocalLowFolder
  StrCpy $7 $0
  StrCpy $6 $PROFILE
  StrCpy $8 $LOCALAPPDATA
  StrCpy $1 $INSTDIR
  Call FolderProblem
  Pop $1
  ${If} $1 != ""
    !insertmacro RefuseFolder ${EXIT_FOLDER_REFUSED} "${NOT_PRIVATE_REASON}"
  ${EndIf}
FunctionEnd

; Counts into $9 the entries that match $0 (a FindFirst pattern), "." and ".." aside.
Function CountEntries
  FindFirst $1 $2 $0
  ${DoWhile} $2 != ""
    ${If} $2 != "."
    ${AndIf} $2 != ".."
      IntOp $9 $9 + 1
    ${EndIf}
    FindNext $1 $2
  ${Loop}
  FindClose $1
FunctionEnd

!macro UncountSetAsideCopies NAME
  StrCpy $0 "$INSTDIR\${NAME}.*.old"
  StrCpy $8 $9
  StrCpy $9 0
  Call CountEntries
  IntOp $9 $8 - $9
!macroend

; Before anything is written: an existing folder must be empty (but for copies that an earlier
; removal set aside and left to the next log-on) or hold an earlier installation, known by its
; own files (Installations.nsh).
Function RequireFolderNewOrOurs
  ${If} ${FileExists} "$INSTDIR\*.*"
    StrCpy $0 $INSTDIR
    Call HoldsInstallation
    Pop $1
    ${If} $1 == 1
      Return
    ${EndIf}
    StrCpy $9 0
    StrCpy $0 "$INSTDIR\*"
    Call CountEntries
    !ifdef COMPANION_FOLDER
      ${If} ${FileExists} "$INSTDIR\${COMPANION_FOLDER}\*.*"
        IntOp $9 $9 - 1
        StrCpy $0 "$INSTDIR\${COMPANION_FOLDER}\*"
        Call CountEntries
      ${EndIf}
    !endif
    !insertmacro ForEachShippedFile UncountSetAsideCopies
    ${If} $9 != 0
      !insertmacro RefuseFolder ${EXIT_FOLDER_NOT_OURS} "The folder already holds files that are not an earlier Vorlix installation, and installing would replace or later delete files of yours. Choose a new or empty folder, or run the installer without /D=."
    ${EndIf}
  ${ElseIf} ${FileExists} $INSTDIR
    !insertmacro RefuseFolder ${EXIT_FOLDER_NOT_OURS} "A file of that name exists. Choose a new or empty folder, or run the installer without /D=."
  ${EndIf}
FunctionEnd

; Creates the folder and checks where it really is: a link or junction on the way may lead out of
; the profile. Refused, it removes the folders it created.
Function CreateFolderInProfile
  ; The nearest folder that exists already: what lies below it is ours to remove again.
  StrCpy $0 $INSTDIR
  ${Do}
    ${If} ${FileExists} "$0\*.*"
    ${OrIf} $0 == ""
      ${Break}
    ${EndIf}
    ${GetParent} $0 $0
  ${Loop}
  Push $0
  CreateDirectory $INSTDIR
  StrCpy $0 $PROFILE
  Call FinalPathIfExists
  StrCpy $6 $0
  Call LocalLowFolder
  Call FinalPathIfExists
  StrCpy $7 $0
  StrCpy $0 $LOCALAPPDATA
  Call FinalPathIfExists
  StrCpy $8 $0
  StrCpy $0 $INSTDIR
  Call FinalPath
  StrCpy $1 $0
  Call FolderProblem
  Pop $1
  Pop $0
  ${If} $1 != ""
    StrCpy $2 $INSTDIR
    ${Do}
      ${If} $2 == $0
      ${OrIf} $2 == ""
        ${Break}
      ${EndIf}
      RMDir $2
      ${GetParent} $2 $2
    ${Loop}
    !insertmacro RefuseFolder ${EXIT_FOLDER_REFUSED} "The folder leads elsewhere (a link or junction), $1.$\r$\n$\r$\n${NOT_PRIVATE_REASON}"
  ${EndIf}
FunctionEnd
