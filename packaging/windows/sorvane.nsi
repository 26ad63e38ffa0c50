; The Windows installer: puts the files of the portable folder into
; Program Files\Sorvane, adds a Start menu shortcut and an entry in the
; list of installed programs, and writes an uninstaller that takes away
; exactly what was installed. A 64-bit installer, in Chinese.
;
; Made by `scripts/package.sh windows`, which passes with -D:
;   VERSION         the program's version (0.1.0)
;   INSTALL_LIST    a file of SetOutPath/File lines, one File a packaged file
;   UNINSTALL_LIST  a file of Delete/RMDir lines for the same files and folders
;   SIZE_KB         the installed files' size in KiB
;   ICON            the program icon (.ico) for the installer and uninstaller
;   WIZARD_BITMAP   the picture on the left of the first and last pages
;                   (164 x 314, BMP)
;   OUTFILE         the installer to write

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true
ManifestSupportedOS Win10

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Sorvane"

Name "Sorvane"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Sorvane"
; An earlier installation is updated where it is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Sorvane ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!include MUI2.nsh
!include WinVer.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD_BITMAP}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "此程序将在这台电脑上安装 Sorvane ${VERSION}，一个图片合成工具。$\r$\n$\r$\n$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\sorvane.exe"
!define MUI_FINISHPAGE_RUN_TEXT "运行 Sorvane"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Sorvane"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "Sorvane 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "Sorvane"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Sorvane 开发者"

Function .onInit
  ; Qt 6 runs on Windows 10 and later only.
  ${IfNot} ${AtLeastWin10}
    MessageBox MB_OK|MB_ICONSTOP "Sorvane 需要 Windows 10 或更高版本。" /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Sorvane"
  SectionIn RO
  !include "${INSTALL_LIST}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Sorvane.lnk" "$INSTDIR\sorvane.exe" "" \
                 "$INSTDIR\sorvane.exe" 0 SW_SHOWNORMAL "" "Sorvane 图片合成工具"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Sorvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Sorvane 开发者"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\sorvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  ; The installed files one by one, then their folders where that left
  ; them empty: whatever else the user put there stays.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Sorvane.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
