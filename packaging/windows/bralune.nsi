; The Windows installer: French, for every user of the machine, with a Start
; menu entry and an uninstaller. "setup.exe /S" installs without a question,
; as a network administrator deploys software to a room.
;
;   makensis -DVERSION=1.0.0 -DFOLDER=<portable folder> -DOUTFILE=<setup.exe>
;            -DUNINSTALL_LIST=<file of Delete and RMDir lines> bralune.nsi
; A 64-bit installer for a 64-bit program: it registers in the 64-bit view of
; the registry and writes to the real "Program Files".
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Bralune"

Name "Bralune ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Bralune"
InstallDirRegKey HKLM "Software\Bralune" "InstallDir"
RequestExecutionLevel admin
BrandingText "Bralune ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "Bralune"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de Bralune"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "CompanyName" "Équipe Bralune"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Équipe Bralune"

!define MUI_ICON "${__FILEDIR__}\bralune.ico"
!define MUI_UNICON "${__FILEDIR__}\bralune.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\bralune.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Function .onInit
  SetShellVarContext all
FunctionEnd

Section "Bralune"
  SetOutPath "$INSTDIR"
  File /r "${FOLDER}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Bralune.lnk" "$INSTDIR\bralune.exe" "" "$INSTDIR\bralune.exe" 0 \
                 SW_SHOWNORMAL "" "Simulateur de génétique des populations"

  WriteRegStr HKLM "Software\Bralune" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Bralune"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Équipe Bralune"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bralune.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; Scenario files (.bralune) open with Bralune, by a double click or a drop
  ; on its icon.
  WriteRegStr HKLM "Software\Classes\.bralune" "" "Bralune.Scenario"
  WriteRegStr HKLM "Software\Classes\.bralune" "Content Type" "application/x-bralune-scenario"
  WriteRegStr HKLM "Software\Classes\Bralune.Scenario" "" "Scénario Bralune"
  WriteRegStr HKLM "Software\Classes\Bralune.Scenario\DefaultIcon" "" "$INSTDIR\bralune.exe,0"
  WriteRegStr HKLM "Software\Classes\Bralune.Scenario\shell\open\command" "" '"$INSTDIR\bralune.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

; Removes only the files the installer wrote, never the whole folder: a folder
; chosen by hand may hold other things.
Section "Uninstall"
  Delete "$SMPROGRAMS\Bralune.lnk"
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Bralune"
  ; The association, only while it is still ours.
  ReadRegStr $0 HKLM "Software\Classes\.bralune" ""
  StrCmp $0 "Bralune.Scenario" 0 +2
    DeleteRegKey HKLM "Software\Classes\.bralune"
  DeleteRegKey HKLM "Software\Classes\Bralune.Scenario"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
