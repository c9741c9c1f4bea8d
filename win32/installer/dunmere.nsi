; The Windows installer: Dunmere for the current user, with a Start-menu
; shortcut, an entry in Apps & Features and an uninstaller; the
; command-line converter as an optional part. /S installs silently. One
; Setup or uninstaller runs at a time.
;
; makensis -DVERSION=0.1.0 -DPROGRAM=dunmere.exe -DCONVERTER=dunmere-convert.exe
;          -DICON=dunmere.ico -DOUTFILE=dunmere-0.1.0-setup.exe dunmere.nsi
Unicode true
; The programs are x86-64 only, and so is the installer.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "StrFunc.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmere"
${UnStrStr}

; The folder that holds the installation folder, when Setup made it (no
; earlier program had made %LOCALAPPDATA%\Programs): the uninstaller takes
; it away again once it is empty.
Var MadeParent

Name "Dunmere ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Dunmere"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Dunmere"
VIAddVersionKey "FileDescription" "Dunmere setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Dunmere"
VIAddVersionKey "LegalCopyright" "Dunmere"

; Says why Setup (or the uninstaller) cannot go on, in a box or, when
; silent, on standard error (for the script that runs it), and ends it with
; status 2. The message reaches WriteFile as a register's value, never
; inside the call's own text, where a quote in it would end the call early.
!macro FAIL_WITH MESSAGE
  StrCpy $R7 "${MESSAGE}"
  MessageBox MB_OK|MB_ICONSTOP $R7 /SD IDOK
  ${If} ${Silent}
    StrCpy $R7 "$R7$\r$\n"
    ; Counted as WriteFile gets it: in the ANSI code page, as m passes it.
    System::Call 'kernel32::lstrlenA(m R7) i .R8'
    System::Call 'kernel32::GetStdHandle(i -12) p .R9'
    System::Call 'kernel32::WriteFile(p R9, m R7, i R8, *i 0, p 0)'
  ${EndIf}
  SetErrorLevel 2
  Quit
!macroend

; Setup and the uninstaller run one at a time in a session: a second one,
; started while one runs (two clicks on Setup), says so and ends with
; status 2, having changed nothing.
!macro ONE_AT_A_TIME AGAIN
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "Local\DunmereSetup") p .R0 ?e'
  Pop $R1
  ${If} $R1 == 183  ; ERROR_ALREADY_EXISTS
    !insertmacro FAIL_WITH "Setup or the uninstaller of Dunmere is already running: let it finish, then ${AGAIN}."
  ${EndIf}
!macroend

; Fails the run unless FILE in the installation folder is free within 5 s
; (${UN}WaitFree): a program that has just ended lets go of its file a
; moment later.
!macro REQUIRE_FREE UN FILE AGAIN
  StrCpy $1 25
  Push "$INSTDIR\${FILE}"
  Call ${UN}WaitFree
  Pop $0
  ${If} $0 == 0
    !insertmacro FAIL_WITH "$INSTDIR\${FILE} is in use, so that it cannot be changed: close the program that uses it, then ${AGAIN}."
  ${EndIf}
!macroend

; Setup and the uninstaller change nothing until every file that they will
; replace or remove is free: a file that a running program holds (its own
; program file, or one opened without sharing) can be neither, and a run
; that stopped half-way would leave two versions mixed, or a shortcut to a
; program that is gone. A running Dunmere is closed first (when the run has
; a window, once the user agrees), through its application window (class
; TApplication, titled after the program file, dunmere.exe), as "Close" on
; its taskbar entry closes it. A file still in use ends the run with status
; 2, having changed nothing.
;   WHO: who closes Dunmere, in the question; AGAIN: what the user does next
!macro FILES_FREE_BEFORE_CHANGE UN WHO AGAIN
; Waits up to $1 × 0.2 s for the file named on the stack to be free: absent,
; or open to writing. Leaves 1 on the stack when it is, else 0.
Function ${UN}WaitFree
  Exch $0
  ${Do}
    ${IfNot} ${FileExists} $0
      StrCpy $0 1
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $2 $0 a
    ${IfNot} ${Errors}
      FileClose $2
      StrCpy $0 1
      ${Break}
    ${EndIf}
    ${If} $1 <= 0
      StrCpy $0 0
      ${Break}
    ${EndIf}
    Sleep 200
    IntOp $1 $1 - 1
  ${Loop}
  Exch $0
FunctionEnd

Function ${UN}CloseRunningDunmere
  StrCpy $1 0
  Push "$INSTDIR\dunmere.exe"
  Call ${UN}WaitFree
  Pop $0
  ${If} $0 == 1
    Return
  ${EndIf}
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "Dunmere is running. ${WHO} closes it to go on." /SD IDOK IDOK close
  ; The user said no: the run ends, and changes nothing.
  SetErrorLevel 2
  Quit
  close:
  FindWindow $0 "TApplication" "dunmere"
  ${DoWhile} $0 <> 0
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    FindWindow $0 "TApplication" "dunmere" "" $0
  ${Loop}
  ; It ends at once; the system lets go of its file a moment later.
  StrCpy $1 100
  Push "$INSTDIR\dunmere.exe"
  Call ${UN}WaitFree
  Pop $0
  ${If} $0 == 0
    !insertmacro FAIL_WITH "Dunmere is still running, or its program file is in use: close it, then ${AGAIN}."
  ${EndIf}
FunctionEnd

; Every file that the run will replace or remove: the programs, after
; Dunmere is closed, and the uninstaller. Run in place (_?=), the
; uninstaller is that file itself, and leaves it to its caller; otherwise
; it runs as a copy that the one in the folder has just started, and that
; one is ending.
Function ${UN}FilesFree
  Call ${UN}CloseRunningDunmere
  !insertmacro REQUIRE_FREE "${UN}" dunmere-convert.exe "${AGAIN}"
  ${If} $EXEDIR != $INSTDIR
    !insertmacro REQUIRE_FREE "${UN}" uninstall.exe "${AGAIN}"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro FILES_FREE_BEFORE_CHANGE "" "Setup" "run Setup again"
!insertmacro FILES_FREE_BEFORE_CHANGE "un." "The uninstaller" "uninstall again"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\dunmere.exe"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  !insertmacro ONE_AT_A_TIME "run Setup again"
FunctionEnd

Function un.onInit
  !insertmacro ONE_AT_A_TIME "uninstall again"
FunctionEnd

Section "Dunmere" SectionProgram
  SectionIn RO
  ${GetParent} "$INSTDIR" $0
  ${IfNot} ${FileExists} "$0\*.*"
    StrCpy $MadeParent $0
  ${EndIf}
  SetOutPath "$INSTDIR"
  Call FilesFree
  ; A file that cannot be replaced ends Setup with a failure, never with
  ; the old file left in place.
  SetOverwrite try
  ClearErrors
  File "/oname=dunmere.exe" "${PROGRAM}"
  ${If} ${Errors}
    !insertmacro FAIL_WITH "$INSTDIR\dunmere.exe cannot be replaced: it is in use."
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Dunmere.lnk" "$INSTDIR\dunmere.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Dunmere"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Dunmere"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\dunmere.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; In place (_?=): the uninstaller that Apps & Features or a script starts
  ; is the one that does the work, so that its exit status is the outcome
  ; (run otherwise, it starts a copy of itself and ends at once with 0) and
  ; no copy is left in %TEMP%.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  ${If} $MadeParent != ""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "MadeFolder" "$MadeParent"
  ${EndIf}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Command-line converter" SectionConverter
  SetOutPath "$INSTDIR"
  SetOverwrite try
  ClearErrors
  File "/oname=dunmere-convert.exe" "${CONVERTER}"
  ${If} ${Errors}
    !insertmacro FAIL_WITH "$INSTDIR\dunmere-convert.exe cannot be replaced: it is in use."
  ${EndIf}
SectionEnd

Section "-Size"
  ${IfNot} ${SectionIsSelected} ${SectionConverter}
    ; The converter of an earlier install goes when this one leaves it
    ; out: no older program stays beside the new one.
    Delete "$INSTDIR\dunmere-convert.exe"
  ${EndIf}
  ; The size Apps & Features shows: the folder as installed, the
  ; uninstaller included, in KB.
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "The converter window."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionConverter} "dunmere-convert.exe: the converters for the command prompt and scripts."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  Call un.FilesFree
  ; The programs go first: while one of them is left, the shortcut and the
  ; entry in Apps & Features stay, and the uninstall fails.
  Delete "$INSTDIR\dunmere.exe"
  Delete "$INSTDIR\dunmere-convert.exe"
  ${If} ${FileExists} "$INSTDIR\dunmere.exe"
  ${OrIf} ${FileExists} "$INSTDIR\dunmere-convert.exe"
    !insertmacro FAIL_WITH "Dunmere's programs are in use: close them, then uninstall again."
  ${EndIf}
  Delete "$SMPROGRAMS\Dunmere.lnk"
  ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "MadeFolder"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $R0 != ""
    RMDir "$R0"
  ${EndIf}
  ; Run in place, the uninstaller cannot remove its own file while it runs:
  ; a hidden command prompt removes it, then the folders if they are empty,
  ; once it has ended (a round a second, five rounds, for a busy machine). A
  ; folder whose name holds % is left as it is, since the command prompt
  ; would read part of it as a variable.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    ${UnStrStr} $R2 "$INSTDIR$R0" "%"
    ${If} $R2 == ""
      StrCpy $R1 'ping -n 2 127.0.0.1 >nul & del /f /q "$INSTDIR\uninstall.exe" 2>nul & rd "$INSTDIR" 2>nul'
      ${If} $R0 != ""
        StrCpy $R1 '$R1 & rd "$R0" 2>nul'
      ${EndIf}
      ; Started from outside the folder, which it could not remove otherwise.
      SetOutPath "$TEMP"
      ExecShell "open" "$SYSDIR\cmd.exe" '/d /q /c $R1 & $R1 & $R1 & $R1 & $R1' SW_HIDE
    ${EndIf}
  ${EndIf}
SectionEnd
