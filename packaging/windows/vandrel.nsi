; The Vandrel installer for Windows x64: installs for the current user, with no administrator
; rights, into %LOCALAPPDATA%\Programs\Vandrel (changeable on the directory page); adds the
; Start-menu shortcut, the "vandrel" link scheme and the entry of the Apps list, all under
; HKCU. The player's data folder, %LOCALAPPDATA%\Vandrel, is the player's: neither the
; installer nor the uninstaller ever touches it.
;
; Built by the Windows build (packaging/windows/CMakeLists.txt):
;   makensis -DVERSION=X.Y.Z -DFILES=<folder of the programs and pictures> -DICON=<vandrel.ico>
;            -DOUTFILE=<Vandrel-X.Y.Z-setup.exe> vandrel.nsi

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel"
!define SCHEME_KEY "Software\Classes\vandrel"
!define GAME "vandrel-game.exe"
; What the scheme runs: the link is the game's only argument.
!define OPEN_COMMAND '"$INSTDIR\${GAME}" "%1"'

Name "Vandrel"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vandrel"
; Installing again goes where the last install went, unless /D= or the directory page says otherwise.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vandrel ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Vandrel"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Vandrel installer"
VIAddVersionKey "CompanyName" "Vandrel"
VIAddVersionKey "LegalCopyright" "© Vandrel"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${GAME}"
!define MUI_FINISHPAGE_RUN_TEXT "Start Vandrel"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The files of a release, installed and removed by the same list.
!macro forEachFile action
  !insertmacro ${action} "${GAME}"
  !insertmacro ${action} "vandrel-mapcode.exe"
  !insertmacro ${action} "galaxy-icon.png"
  !insertmacro ${action} "victory-homecoming.png"
!macroend
!macro installFile name
  File "${FILES}\${name}"
!macroend
!macro removeFile name
  Delete "$INSTDIR\${name}"
!macroend

; A running game holds its program file open: the player is asked to close it first. In silent
; mode, or when the player cancels, the installer stops before changing anything, with exit
; status 2.
!macro closeRunningGame un
Function ${un}closeRunningGame
  retry:
    ; The game's window: GLFW's window class and the game's title.
    FindWindow $0 "GLFW30" "Vandrel"
    ${If} $0 <> 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vandrel is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro closeRunningGame ""
!insertmacro closeRunningGame "un."

Var createdFolder

Function .onInit
  Call closeRunningGame
FunctionEnd

Section "Vandrel"
  Call closeRunningGame
  StrCpy $createdFolder 0
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    StrCpy $createdFolder 1
  ${EndIf}
  ; A folder that cannot be written stops the install before any file or key is written.
  ClearErrors
  CreateDirectory "$INSTDIR"
  FileOpen $0 "$INSTDIR\vandrel-install.tmp" w
  ${If} ${Errors}
    ${If} $createdFolder = 1
      RMDir "$INSTDIR"
    ${EndIf}
    MessageBox MB_OK|MB_ICONSTOP "Vandrel cannot be installed in $INSTDIR: the folder cannot be written. Choose another folder." /SD IDOK
    SetErrorLevel 2
    Abort "The folder $INSTDIR cannot be written."
  ${EndIf}
  FileClose $0
  Delete "$INSTDIR\vandrel-install.tmp"

  SetOutPath "$INSTDIR"
  ; A file that cannot be written now (a full disk) ends the install; .onInstFailed then
  ; takes back what this install wrote.
  AllowSkipFiles off
  !insertmacro forEachFile installFile
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The shortcut, the link scheme and the Apps entry come last, once every file is in place.
  CreateShortcut "$SMPROGRAMS\Vandrel.lnk" "$INSTDIR\${GAME}" "" "$INSTDIR\${GAME}" 0

  WriteRegStr HKCU "${SCHEME_KEY}" "" "URL:Vandrel"
  WriteRegStr HKCU "${SCHEME_KEY}" "URL Protocol" ""
  WriteRegStr HKCU "${SCHEME_KEY}\DefaultIcon" "" '"$INSTDIR\${GAME}",0'
  WriteRegStr HKCU "${SCHEME_KEY}\shell\open\command" "" '${OPEN_COMMAND}'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vandrel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vandrel"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\${GAME}",0'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function .onInstFailed
  ; Only a folder this install made is emptied again; an earlier install's folder keeps its files.
  ${If} $createdFolder = 1
    !insertmacro forEachFile removeFile
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.closeRunningGame
  !insertmacro forEachFile removeFile
  Delete "$INSTDIR\uninstall.exe"
  ; Not recursive: anything else the player put in the folder stays, and so does the folder.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Vandrel.lnk"

  ; The link scheme and the Apps entry go only while they still name this install, so that
  ; removing an older copy elsewhere leaves the newer one working.
  ReadRegStr $0 HKCU "${SCHEME_KEY}\shell\open\command" ""
  ${If} $0 == '${OPEN_COMMAND}'
    DeleteRegKey HKCU "${SCHEME_KEY}"
  ${EndIf}
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
