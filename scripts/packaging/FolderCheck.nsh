; The installation folder must be one that only this user can write: the hook library runs inside
; every program on the desktop, so whoever can replace it runs code in all of them. The default
; folder is in the user's profile; a folder given with /D= is taken only if it is inside it too.

; The installer's exit status when it refuses the folder (NSIS itself uses 1 and 2).
!define EXIT_FOLDER_REFUSED 3

!include "StrFunc.nsh"
${StrStr}

Function RequireFolderInProfile
  ; A plain prefix test, so ".." is refused outright: "<profile>\..\Public" names a folder outside.
  ; Other spellings of the profile (short names, "\\?\", "/") are refused too, never let through.
  StrCpy $1 "$PROFILE\"
  StrLen $2 $1
  StrCpy $3 $INSTDIR $2
  ${StrStr} $4 $INSTDIR "\.."
  ${If} $3 != $1
  ${OrIf} $4 != ""
    MessageBox MB_OK|MB_ICONSTOP "Vorlix cannot be installed into$\r$\n$INSTDIR$\r$\n$\r$\nIts hook library runs inside every program on your desktop, so it must be in a folder that no other account can change: a folder inside your own user folder ($PROFILE). Run the installer without /D= to install into $LOCALAPPDATA\Programs\Vorlix." /SD IDOK
    SetErrorLevel ${EXIT_FOLDER_REFUSED}
    Quit
  ${EndIf}
FunctionEnd
