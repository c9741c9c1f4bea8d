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
  File "/oname=dunmere.exe" "${PROGRAM}"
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

Section "Command-line converter (dunmere-convert)" SectionConverter
  SetOutPath "$INSTDIR"
  File "/oname=dunmere-convert.exe" "${CONVERTER}"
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
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionConverter} "dunmere-convert.exe, for the command prompt and scripts."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  Delete "$SMPROGRAMS\Dunmere.lnk"
  Delete "$INSTDIR\dunmere.exe"
  Delete "$INSTDIR\dunmere-convert.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
