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
; The first of the folders on the way to the installation folder that Setup
; made: a Setup that fails takes them away again, as far as they are empty.
Var MadeTop
; An earlier installation in another folder, which Setup takes away once
; the new one is in place, so that one copy and one entry stay.
Var OldCopy
Var OldMadeFolder
; Set once the uninstaller has taken everything else away.
Var Uninstalled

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
    ; Every character as it is, whatever the ANSI code page holds: a
    ; console takes the text in UTF-16, a pipe or a file in UTF-8.
    System::Call 'kernel32::GetStdHandle(i -12) p .R9'
    System::Call 'kernel32::GetConsoleMode(p R9, *i .R8) i .R6'
    ${If} $R6 <> 0
      System::Call 'kernel32::lstrlenW(w R7) i .R8'
      System::Call 'kernel32::WriteConsoleW(p R9, w R7, i R8, *i 0, p 0)'
    ${Else}
      ; The bytes, with the NUL at the end, which is not written.
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R7, i -1, p 0, i 0, p 0, p 0) i .R8'
      System::Alloc $R8
      Pop $R6
      System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R7, i -1, p R6, i R8, p 0, p 0)'
      IntOp $R8 $R8 - 1
      System::Call 'kernel32::WriteFile(p R9, p R6, i R8, *i 0, p 0)'
      System::Free $R6
    ${EndIf}
  ${EndIf}
  SetErrorLevel 2
  Quit
!macroend

; A failure of Setup once it may have made folders: those it made go again,
; as far as they are empty, so that a failed Setup leaves nothing.
!macro SETUP_FAIL_WITH MESSAGE
  Call TakeBackMadeFolders
  !insertmacro FAIL_WITH "${MESSAGE}"
!macroend

Function TakeBackMadeFolders
  ${If} $MadeTop == ""
    Return
  ${EndIf}
  StrCpy $R5 "$INSTDIR"
  ${Do}
    RMDir "$R5"
    ${If} $R5 == $MadeTop
      ${Break}
    ${EndIf}
    ${GetParent} "$R5" $R5
  ${LoopUntil} $R5 == ""
FunctionEnd

; Writes FILE (in the installation folder) from SOURCE; a file that cannot
; be written ends Setup with the system's own reason, and "in use" only for
; a file that another program holds.
!macro WRITE_PROGRAM FILE SOURCE
  ClearErrors
  File "/oname=${FILE}" "${SOURCE}"
  ${If} ${Errors}
    ; Why: the system's answer to opening it for writing.
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\${FILE}", i 0x40000000, i 0, p 0, i 4, i 0x80, p 0) p .R4 ?e'
    Pop $R3
    ${If} $R4 <> -1
      System::Call 'kernel32::CloseHandle(p R4)'
    ${EndIf}
    ${If} $R3 == 32  ; ERROR_SHARING_VIOLATION
      !insertmacro SETUP_FAIL_WITH "$INSTDIR\${FILE} cannot be replaced: it is in use. Close the program that uses it, then run Setup again."
    ${EndIf}
    System::Call 'kernel32::FormatMessageW(i 0x1200, p 0, i R3, i 0, w .R2, i 1024, p 0) i .R4'
    ${If} $R4 = 0
      StrCpy $R2 "error $R3"
    ${EndIf}
    !insertmacro SETUP_FAIL_WITH "$INSTDIR\${FILE} cannot be written: $R2"
  ${EndIf}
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
  ; Nothing changes until every file that Setup replaces or removes is
  ; free: those of this folder, and those of an earlier installation in
  ; another folder (Setup /D=...), which goes once this one is in place.
  Call FilesFree
  ReadRegStr $OldCopy HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ; (== compares without regard to case, as Windows compares paths.)
  ${If} $OldCopy == $INSTDIR
  ${OrIfNot} ${FileExists} "$OldCopy\uninstall.exe"
    StrCpy $OldCopy ""
  ${EndIf}
  ${If} $OldCopy != ""
    ReadRegStr $OldMadeFolder HKCU "${UNINSTALL_KEY}" "MadeFolder"
    Push $INSTDIR
    StrCpy $INSTDIR $OldCopy
    Call FilesFree
    Pop $INSTDIR
  ${EndIf}
  ; The folders that Setup makes, the parent of the installation folder
  ; among them, go again if it fails.
  ${GetParent} "$INSTDIR" $0
  ${IfNot} ${FileExists} "$0\*.*"
    StrCpy $MadeParent $0
  ${EndIf}
  StrCpy $1 "$INSTDIR"
  ${DoUntil} ${FileExists} "$1\*.*"
    StrCpy $MadeTop $1
    ${GetParent} "$1" $1
  ${LoopUntil} $1 == ""
  ClearErrors
  SetOutPath "$INSTDIR"
  ${If} ${Errors}
    !insertmacro SETUP_FAIL_WITH "The folder $INSTDIR cannot be made."
  ${EndIf}
  ; A file that cannot be replaced ends Setup with a failure, never with
  ; the old file left in place.
  SetOverwrite try
  !insertmacro WRITE_PROGRAM dunmere.exe "${PROGRAM}"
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
  ${ElseIf} $OldCopy != ""
    ; The earlier copy's folder is no concern of this copy's uninstaller.
    DeleteRegValue HKCU "${UNINSTALL_KEY}" "MadeFolder"
  ${EndIf}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Command-line converter" SectionConverter
  SetOutPath "$INSTDIR"
  SetOverwrite try
  !insertmacro WRITE_PROGRAM dunmere-convert.exe "${CONVERTER}"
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
  ; The earlier copy goes now that this one is in place (its files were
  ; found free before anything changed), with the folders its Setup made.
  ${If} $OldCopy != ""
    Delete "$OldCopy\dunmere.exe"
    Delete "$OldCopy\dunmere-convert.exe"
    Delete "$OldCopy\uninstall.exe"
    ${If} ${FileExists} "$OldCopy\dunmere.exe"
    ${OrIf} ${FileExists} "$OldCopy\dunmere-convert.exe"
    ${OrIf} ${FileExists} "$OldCopy\uninstall.exe"
      !insertmacro FAIL_WITH "Dunmere is now installed in $INSTDIR, but its earlier copy in $OldCopy could not be removed: remove that copy."
    ${EndIf}
    RMDir "$OldCopy"
    ${If} $OldMadeFolder != ""
      RMDir "$OldMadeFolder"
    ${EndIf}
  ${EndIf}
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
  ; The shortcut and the entry are this copy's only while the entry names
  ; this folder: a copy elsewhere (moved or copied by hand) leaves those of
  ; the installed one alone. (== compares without regard to case.)
  ReadRegStr $R3 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $R0 ""
  ${If} $R3 == $INSTDIR
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "MadeFolder"
    Delete "$SMPROGRAMS\Dunmere.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $R0 != ""
    RMDir "$R0"
  ${EndIf}
  StrCpy $MadeParent $R0
  StrCpy $Uninstalled 1
  ; Silent, the run ends here; with a window, once the user closes its last page.
  ${If} ${Silent}
    Call un.RemoveSelfOnceEnded
  ${EndIf}
SectionEnd

; (Also after a failure or a cancel, which leave everything in place.)
Function un.onGUIEnd
  ${If} $Uninstalled == 1
    Call un.RemoveSelfOnceEnded
  ${EndIf}
FunctionEnd

; Run in place, the uninstaller cannot remove its own file while it runs:
; a hidden command prompt removes it, then the folders if they are empty,
; once it has ended (it tries each second, for a minute, for a busy
; machine). A folder whose name holds % is left as it is, since the
; command prompt would read part of it as a variable.
Function un.RemoveSelfOnceEnded
  ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
    Return
  ${EndIf}
  ${UnStrStr} $R2 "$INSTDIR$MadeParent" "%"
  ${If} $R2 != ""
    Return
  ${EndIf}
  StrCpy $R1 'for /l %i in (1,1,60) do @if exist "$INSTDIR\uninstall.exe" (ping -n 2 127.0.0.1 >nul & del /f /q "$INSTDIR\uninstall.exe" 2>nul )'
  StrCpy $R1 '$R1 & rd "$INSTDIR" 2>nul'
  ${If} $MadeParent != ""
    StrCpy $R1 '$R1 & rd "$MadeParent" 2>nul'
  ${EndIf}
  ; Started from outside the folder, which it could not remove otherwise.
  SetOutPath "$TEMP"
  ExecShell "open" "$SYSDIR\cmd.exe" '/d /q /c $R1' SW_HIDE
FunctionEnd
