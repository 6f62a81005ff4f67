; A file that the system still has mapped (a hooked program keeps the hook library it was given
; until it ends) can be neither replaced nor deleted, but it can be renamed. Each file renamed
; aside gets a name of its own, "<file>.<n>.old", so any number of updates can follow while older
; copies are still in use. The copies go at the next installation or removal, or, for those still
; in use then, at the user's next log-on (a RunOnce value: a per-user installer cannot ask for a
; deletion at restart, which needs administrator rights).
; The macros use $R8 and $R9 and expect the shipped-file list (ForEachShippedFile) and
; PlainFiles.nsh: only plain files of the folder are deleted.

!include "FileFunc.nsh"

; Deletes PATH, or renames it aside when it is in use.
!macro SetAsideIfInUse PATH
  Delete "${PATH}"
  ${If} ${FileExists} "${PATH}"
    StrCpy $R9 1
    ${DoWhile} ${FileExists} "${PATH}.$R9.old"
      IntOp $R9 $R9 + 1
    ${Loop}
    Rename "${PATH}" "${PATH}.$R9.old"
  ${EndIf}
!macroend

!macro DeleteSetAsideCopies NAME
  StrCpy $R0 "${NAME}"
  !insertmacro CallOnThisSide DeletePlainCopies
!macroend

; Names relative to the installation folder: the log-on command names the folder once.
!macro CollectSetAsideCopies NAME
  ${If} ${FileExists} "$INSTDIR\${NAME}.*.old"
    StrCpy $R8 '$R8 "${NAME}.*.old"'
  ${EndIf}
!macroend

; Deletes the copies that are no longer in use; only copies of the files we ship, since /D= may
; name a folder that also holds the user's own files.
!macro DeleteSetAside
  !insertmacro ForEachShippedFile DeleteSetAsideCopies
!macroend

; Leaves the copies still in use to the user's next log-on, and the folder too when it is empty
; then (after a removal). Windows runs a RunOnce command of at most 260 characters, so the command
; names the folder once: it changes into it, and only then (&&: never in another folder) deletes by
; relative names and removes the folder from its parent. The command interpreter would take a
; percent sign in the folder's name for a variable: such a folder (a profile whose name holds
; one; /D= refuses them) gets no command, and its copies go at the next installation or removal.
; "!" is no variable once delayed expansion is off, whatever the user's settings say.
!macro DeleteSetAsideLater
  StrCpy $R8 ""
  !insertmacro ForEachShippedFile CollectSetAsideCopies
  !insertmacro CallOnThisSide PercentInFolder
  Pop $R9
  ${If} $R8 == ""
  ${OrIf} $R9 == 1
    DeleteRegValue HKCU "${RUN_ONCE_KEY}" "${CLEANUP_VALUE}"
  ${Else}
    ${GetFileName} $INSTDIR $R9
    !ifdef COMPANION_FOLDER
      StrCpy $R8 '$R8 & rd ${COMPANION_FOLDER}'
    !endif
    WriteRegStr HKCU "${RUN_ONCE_KEY}" "${CLEANUP_VALUE}" '"$SYSDIR\cmd.exe" /d /v:off /c cd /d "$INSTDIR" && (del /f /q$R8 & cd .. & rd "$R9")'
  ${EndIf}
!macroend

!macro SetAsideFunctions UN
; Pushes 1 when $INSTDIR holds a percent sign, else 0.
Function ${UN}PercentInFolder
  StrLen $1 $INSTDIR
  ${ForEach} $2 0 $1 + 1
    StrCpy $3 $INSTDIR 1 $2
    ${If} $3 == "%"
      Push 1
      Return
    ${EndIf}
  ${Next}
  Push 0
FunctionEnd

; Deletes the set-aside copies "<$R0>.<n>.old" (and an earlier installer's "<$R0>.old") that are
; plain files of this folder and no longer in use. Uses $4 to $7 besides EntryState's registers.
Function ${UN}DeletePlainCopies
  StrCpy $7 $R0
  ${GetParent} $7 $6
  ${If} $6 != ""
    StrCpy $6 "$6\"
  ${EndIf}
  FindFirst $4 $5 "$INSTDIR\$7.*.old"
  ${DoWhile} $5 != ""
    StrCpy $R0 "$6$5"
    Call ${UN}DeleteIfPlain
    FindNext $4 $5
  ${Loop}
  FindClose $4
  StrCpy $R0 "$7.old"
  Call ${UN}DeleteIfPlain
FunctionEnd

Function ${UN}DeleteIfPlain
  StrCpy $R1 file
  Call ${UN}EntryState
  ${If} $R2 == plain
    Delete "$INSTDIR\$R0"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro SetAsideFunctions ""
!insertmacro SetAsideFunctions "un."
