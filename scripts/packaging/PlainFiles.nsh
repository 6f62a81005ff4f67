; The installer replaces and the uninstaller deletes files by the names it ships; a name of ours
; in the folder may be a folder of the user's, a link, or lie in an x86 folder that is a link into
; another installation. Acting on such a name would replace, move or delete what is not ours. So
; each name must be what it says, a regular file (or, for a companion folder, a folder) whose final
; path, every link resolved, is where its name puts it: the installer refuses a folder holding
; anything else before it writes a thing, and the uninstaller leaves such an entry untouched.
; Expects the shipped-file list (ForEachShippedFile) and FinalPath (FolderCheck.nsh). The
; functions use $0 to $3 and $R0 to $R2.

; The installer's exit status for a folder that holds a folder or link under a name it ships, and
; the uninstaller's when it left one alone.
!define EXIT_NOT_PLAIN_FILES 6
!define INVALID_FILE_ATTRIBUTES -1
!define NOT_PLAIN_ATTRIBUTES 0x410  ; FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT
!define FOLDER_ATTRIBUTE 0x10

; In a macro used by both, the call to the function of the side being compiled.
!macro CallOnThisSide FUNCTION
  !ifdef __UNINSTALL__
    Call un.${FUNCTION}
  !else
    Call ${FUNCTION}
  !endif
!macroend

!macro PlainFileFunctions UN
; $R2: "absent", "plain" or "not ours" for the entry $R0 (relative to $INSTDIR), which should be a
; $R1 ("file" or "folder").
Function ${UN}EntryState
  ; The attributes of a link at the end of the path are its own; the final path follows every link.
  System::Call 'kernel32::GetFileAttributesW(w "$INSTDIR\$R0") i .r1'
  ${If} $1 == ${INVALID_FILE_ATTRIBUTES}
    StrCpy $R2 absent
    Return
  ${EndIf}
  StrCpy $R2 "not ours"
  IntOp $1 $1 & ${NOT_PLAIN_ATTRIBUTES}
  ${If} $R1 == folder
    StrCpy $2 ${FOLDER_ATTRIBUTE}
  ${Else}
    StrCpy $2 0
  ${EndIf}
  ${If} $1 <> $2
    Return
  ${EndIf}
  StrCpy $0 $INSTDIR
  Call ${UN}FinalPath
  StrCpy $3 $0
  StrCpy $0 "$INSTDIR\$R0"
  Call ${UN}FinalPath
  ${If} $3 != ""
  ${AndIf} $0 == "$3\$R0"
    StrCpy $R2 plain
  ${EndIf}
FunctionEnd
!macroend
!insertmacro PlainFileFunctions ""
!insertmacro PlainFileFunctions "un."

!macro RequirePlainShippedFile NAME
  StrCpy $R0 "${NAME}"
  StrCpy $R1 file
  Call EntryState
  ${If} $R2 == "not ours"
    !insertmacro RefuseFolder ${EXIT_NOT_PLAIN_FILES} "It holds a folder or a link under the name ${NAME}, which the installer replaces with a file of its own. Move it out of the folder, or choose another folder."
  ${EndIf}
  ; Set-aside copies are deleted by name too.
  StrCpy $R0 "${NAME}"
  Call RequirePlainCopies
!macroend

!macro RequirePlainCompanionFolder NAME
  StrCpy $R0 "${NAME}"
  StrCpy $R1 folder
  Call EntryState
  ${If} $R2 == "not ours"
    !insertmacro RefuseFolder ${EXIT_NOT_PLAIN_FILES} "Its ${NAME} is not a folder of its own (a file, a link or a junction), and the installer writes files into it. Move it out of the folder, or choose another folder."
  ${EndIf}
!macroend

; Before anything is written, in a folder that holds an earlier installation.
Function RequirePlainShippedFiles
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    Return
  ${EndIf}
  !ifdef COMPANION_FOLDER
    !insertmacro RequirePlainCompanionFolder ${COMPANION_FOLDER}
  !endif
  !ifdef COMPANION64_FOLDER
    !insertmacro RequirePlainCompanionFolder ${COMPANION64_FOLDER}
  !endif
  !insertmacro ForEachShippedFile RequirePlainShippedFile
FunctionEnd

; The set-aside copies of name $R0 must be plain files too. Uses $4 to $7.
Function RequirePlainCopies
  StrCpy $7 $R0
  ${GetParent} $7 $6
  ${If} $6 != ""
    StrCpy $6 "$6\"
  ${EndIf}
  FindFirst $4 $5 "$INSTDIR\$7.*.old"
  ${DoWhile} $5 != ""
    StrCpy $R0 "$6$5"
    StrCpy $R1 file
    Call EntryState
    ${If} $R2 == "not ours"
      FindClose $4
      !insertmacro RefuseFolder ${EXIT_NOT_PLAIN_FILES} "It holds a folder or a link under the name $R0, which the installer deletes as a copy it set aside. Move it out of the folder, or choose another folder."
    ${EndIf}
    FindNext $4 $5
  ${Loop}
  FindClose $4
FunctionEnd
