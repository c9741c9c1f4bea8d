; The Windows installer: Dunmere for the current user, with a Start-menu
; shortcut, an entry in Apps & Features and an uninstaller; the
; command-line converter as an optional part. /S installs silently.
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
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dunmere"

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

; Says why Setup cannot go on, in a box or, when silent, on standard error
; (for the script that runs it), and ends it with status 2.
!macro FAIL_WITH MESSAGE
  MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
  ${If} ${Silent}
    StrLen $R8 "${MESSAGE}$\r$\n"
    System::Call 'kernel32::GetStdHandle(i -12) p .R9'
    System::Call 'kernel32::WriteFile(p R9, m "${MESSAGE}$\r$\n", i R8, *i 0, p 0)'
  ${EndIf}
  SetErrorLevel 2
  Quit
!macroend

; A running Dunmere keeps its program file in use, so that it can be neither
; replaced nor removed: it is closed first (when Setup runs with a window,
; once the user agrees), through its application window (class
; TApplication, titled after the program file, dunmere.exe), as "Close" on
; its taskbar entry closes it. Setup ends with status 2 when it still runs.
!macro CLOSE_RUNNING_DUNMERE UN
Function ${UN}CloseRunningDunmere
  ${IfNot} ${FileExists} "$INSTDIR\dunmere.exe"
    Return
  ${EndIf}
  ClearErrors
  FileOpen $0 "$INSTDIR\dunmere.exe" a
  ${IfNot} ${Errors}
    FileClose $0
    Return
  ${EndIf}
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "Dunmere is running. Setup closes it to go on." /SD IDOK IDOK close
  ; The user said no: Setup ends, and changes nothing.
  SetErrorLevel 2
  Quit
  close:
  FindWindow $0 "TApplication" "dunmere"
  ${DoWhile} $0 <> 0
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    FindWindow $0 "TApplication" "dunmere" "" $0
  ${Loop}
  ; It ends at once; the system lets go of its file a moment later.
  StrCpy $1 0
  ${Do}
    ClearErrors
    FileOpen $0 "$INSTDIR\dunmere.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      Return
    ${EndIf}
    Sleep 200
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 100
  !insertmacro FAIL_WITH "Dunmere is still running, or its program file is in use: close it, then run Setup again."
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_DUNMERE ""
!insertmacro CLOSE_RUNNING_DUNMERE "un."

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

Section "Dunmere" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  Call CloseRunningDunmere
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
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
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
  ; The size Apps & Features shows, of what was installed.
  SectionGetSize ${SectionProgram} $0
  SectionGetFlags ${SectionConverter} $1
  IntOp $1 $1 & ${SF_SELECTED}
  ${If} $1 <> 0
    SectionGetSize ${SectionConverter} $1
    IntOp $0 $0 + $1
  ${EndIf}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} "The converter window."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionConverter} "dunmere-convert.exe: the converters for the command prompt and scripts."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  Call un.CloseRunningDunmere
  ; The programs go first: while one of them is left, the shortcut and the
  ; entry in Apps & Features stay, and the uninstall fails.
  Delete "$INSTDIR\dunmere.exe"
  Delete "$INSTDIR\dunmere-convert.exe"
  ${If} ${FileExists} "$INSTDIR\dunmere.exe"
  ${OrIf} ${FileExists} "$INSTDIR\dunmere-convert.exe"
    !insertmacro FAIL_WITH "Dunmere's programs are in use: close them, then uninstall again."
  ${EndIf}
  Delete "$SMPROGRAMS\Dunmere.lnk"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
