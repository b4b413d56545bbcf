; The Windows installer of the game, built by `make windows` with Debian's makensis:
;   makensis -DVERSION=1.01 -DGAME=FOLDER -DICON=FILE.ico -DOUTFILE=SETUP.exe gridbloom.nsi
; where FOLDER is the laid-out game (gridbloom.exe and its four data folders). It installs for the
; current user alone, so it needs no administrator: the game under
; %LOCALAPPDATA%\Programs\Gridbloom, a Start-menu entry, an uninstaller the system's list of
; programs knows. Uninstalling removes exactly that; the player's settings, hiscores and log
; (%APPDATA%\Gridbloom, %LOCALAPPDATA%\Gridbloom) stay. /S installs and uninstalls silently.
; The game is a 64-bit program; so is its installer (which also runs where no 32-bit layer is).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Gridbloom"
!define SHORTCUT "$SMPROGRAMS\Gridbloom.lnk"

Name "Gridbloom"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Gridbloom"
InstallDirRegKey HKCU "Software\Gridbloom" "InstallFolder"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\gridbloom.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Gridbloom"
  SetOutPath "$INSTDIR"
  File "${GAME}/gridbloom.exe"
  File /r "${GAME}/config"
  File /r "${GAME}/data"
  File /r "${GAME}/sound"
  File /r "${GAME}/images"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\gridbloom.exe" "" "$INSTDIR\gridbloom.exe" 0
  WriteRegStr HKCU "Software\Gridbloom" "InstallFolder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Gridbloom"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gridbloom.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put in place goes: the game never writes into its own folder.
Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\gridbloom.exe"
  RMDir /r "$INSTDIR\config"
  RMDir /r "$INSTDIR\data"
  RMDir /r "$INSTDIR\sound"
  RMDir /r "$INSTDIR\images"
  Delete "$INSTDIR\uninstall.exe"
  ; Left in place when the player keeps something of his own there.
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Gridbloom"
SectionEnd
