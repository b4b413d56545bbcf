; The Windows installer of the game, made by `make windows` with Debian's makensis
; (cmake/WindowsPackage.cmake):
;   makensis -DVERSION=1.01 -DVERSION_NUMBERS=1.1.0.0 -DVENDOR=TEXT -DHOMEPAGE=URL -DBUGTRACKER=URL
;     -DVERSION_VENDOR=TEXT -DVERSION_COPYRIGHT=TEXT -DGAME=FOLDER -DICON=FILE.ico -DOUTFILE=SETUP.exe
;     gridbloom.nsi
; where FOLDER is the laid-out game (gridbloom.exe, README.txt, LICENSE.txt and the four data
; folders) and the texts are the build's settings (cmake/Identity.cmake): VENDOR, HOMEPAGE and
; BUGTRACKER as strings written when the installer runs ($$ for a $), the VERSION_ ones as the
; version resource's texts, written as they are. It installs for the
; current user alone, so it needs no administrator: the game under
; %LOCALAPPDATA%\Programs\Gridbloom, a Start-menu entry, an uninstaller the system's list of
; programs knows, with the publisher, version, size and addresses. Uninstalling removes exactly
; that; the player's settings, hiscores and log (%APPDATA%\Gridbloom, %LOCALAPPDATA%\Gridbloom)
; stay. /S installs and uninstalls silently.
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
!include "FileFunc.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\gridbloom.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The installer's own version, which Explorer's properties show.
VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Gridbloom"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Gridbloom Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${VERSION_VENDOR}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${VERSION_COPYRIGHT}"

Section "Gridbloom"
  SetOutPath "$INSTDIR"
  File "${GAME}/gridbloom.exe"
  File "${GAME}/README.txt"
  File "${GAME}/LICENSE.txt"
  File /r "${GAME}/config"
  File /r "${GAME}/data"
  File /r "${GAME}/sound"
  File /r "${GAME}/images"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\gridbloom.exe" "" "$INSTDIR\gridbloom.exe" 0
  WriteRegStr HKCU "Software\Gridbloom" "InstallFolder" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Gridbloom"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${VENDOR}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "HelpLink" "${BUGTRACKER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gridbloom.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of programs shows it: what is in the folder now, the uninstaller included.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put in place goes: the game never writes into its own folder.
Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\gridbloom.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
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
