; A file that the system still has mapped (a hooked program keeps the hook library it was given
; until it ends) can be neither replaced nor deleted, but it can be renamed. Each file renamed
; aside gets a name of its own, "<file>.<n>.old", so any number of updates can follow while older
; copies are still in use. The copies go at the next installation or removal, or, for those still
; in use then, at the user's next log-on (a RunOnce value: a per-user installer cannot ask for a
; deletion at restart, which needs administrator rights).
; The macros use $R8 and $R9 and expect the shipped-file list (ForEachShippedFile).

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

!macro CollectSetAsideCopies NAME
  ${If} ${FileExists} "$INSTDIR\${NAME}.*.old"
    StrCpy $R8 '$R8 "$INSTDIR\${NAME}.*.old"'
  ${EndIf}
!macroend

; Deletes the copies that are no longer in use; only copies of the files we ship, since /D= may
; name a folder that also holds the user's own files.
!macro DeleteSetAside
  !insertmacro ForEachShippedFile DeleteSetAsideCopies
!macroend

; Leaves the copies still in use to the user's next log-on, and the folder too when it is empty
; then (after a removal).
!macro DeleteSetAsideLater
  StrCpy $R8 ""
  !insertmacro ForEachShippedFile CollectSetAsideCopies
  ${If} $R8 == ""
    DeleteRegValue HKCU "${RUN_ONCE_KEY}" "${CLEANUP_VALUE}"
  ${Else}
    !ifdef COMPANION_FOLDER
      WriteRegStr HKCU "${RUN_ONCE_KEY}" "${CLEANUP_VALUE}" '"$SYSDIR\cmd.exe" /d /c del /f /q$R8 & rd "$INSTDIR\${COMPANION_FOLDER}" & rd "$INSTDIR"'
    !else
      WriteRegStr HKCU "${RUN_ONCE_KEY}" "${CLEANUP_VALUE}" '"$SYSDIR\cmd.exe" /d /c del /f /q$R8 & rd "$INSTDIR"'
    !endif
  ${EndIf}
!macroend
