; A file that the system still has mapped (a hooked program keeps the hook library it was given
; until it ends) can be neither replaced nor deleted, but it can be renamed. Each file renamed
; aside gets a name of its own, "<file>.<n>.old", so any number of updates can follow while older
; copies are still in use. The copies go at the next installation or removal, or, for those still
; in use then, at the user's next log-on (a RunOnce value: a per-user installer cannot ask for a
; deletion at restart, which needs administrator rights).
; The macros use $R8 and $R9 and expect the shipped-file list (ForEachShippedFile).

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
  Delete "$INSTDIR\${NAME}.*.old"
  ; Earlier installers set a file aside under one fixed name.
  Delete "$INSTDIR\${NAME}.old"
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
; relative names and removes the folder from its parent.
!macro DeleteSetAsideLater
  StrCpy $R8 ""
  !insertmacro ForEachShippedFile CollectSetAsideCopies
  ${If} $R8 == ""
    DeleteRegValue HKCU "${RUN_ONCE_KEY}" "${CLEANUP_VALUE}"
  ${Else}
    ${GetFileName} $INSTDIR $R9
    !ifdef COMPANION_FOLDER
      StrCpy $R8 '$R8 & rd ${COMPANION_FOLDER}'
    !endif
    WriteRegStr HKCU "${RUN_ONCE_KEY}" "${CLEANUP_VALUE}" '"$SYSDIR\cmd.exe" /d /c cd /d "$INSTDIR" && (del /f /q$R8 & cd .. & rd "$R9")'
  ${EndIf}
!macroend
