; The per-user installer: no administrator rights, the program in
; %LOCALAPPDATA%\Programs\Ostrel, two Start-menu entries and an uninstaller
; listed among the installed apps.  packaging/windows/build passes VERSION,
; STAGE (the portable folder to install) and OUTFILE, and writes the lists of
; files to install and remove (files.nsh, unfiles.nsh beside OUTFILE).
; A 64-bit installer for a 64-bit program, which also runs where only 64-bit
; Windows programs can (Wine without its 32-bit half).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrel"

Name "Ostrel"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Ostrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Ostrel"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Ostrel installer"
VIAddVersionKey "LegalCopyright" "Licensed under the GNU General Public License, version 3"

!define MUI_ICON "${STAGE}\icon.ico"
!define MUI_UNICON "${STAGE}\icon.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ostrel.exe"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\licences\Ostrel.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!define MUI_COMPONENTSPAGE_TEXT_TOP "Ostrel's own files are removed. Your settings, skins and recordings stay unless you tick the box."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Ostrel" SecProgram
  SectionIn RO
  SetShellVarContext current
  !include "${STAGE}.files.nsh"
  ; The empty file "installed" tells the program it is installed, so it keeps
  ; the user's files in %APPDATA%\Ostrel and Videos\Ostrel and not beside
  ; itself: the folder is the user's to write, as an unpacked zip's is.
  FileOpen $0 "$INSTDIR\installed" w
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Ostrel.lnk" "$INSTDIR\ostrel.exe" "" "$INSTDIR\icon.ico"
  CreateShortcut "$SMPROGRAMS\Ostrel (try without an adapter).lnk" "$INSTDIR\ostrel.exe" "--demo" \
                 "$INSTDIR\icon.ico"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Ostrel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Ostrel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\icon.ico"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "un.Ostrel" UnSecProgram
  SectionIn RO
  SetShellVarContext current
  Delete "$SMPROGRAMS\Ostrel.lnk"
  Delete "$SMPROGRAMS\Ostrel (try without an adapter).lnk"
  ; Only the files this installer put there: anything else the user left in
  ; the folder keeps it, and the folder with it.
  !include "${STAGE}.unfiles.nsh"
  Delete "$INSTDIR\installed"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Remove my settings, skins and recordings" UnSecUserFiles
  SetShellVarContext current
  RMDir /r "$APPDATA\Ostrel"
  RMDir /r "$VIDEOS\Ostrel"
SectionEnd
