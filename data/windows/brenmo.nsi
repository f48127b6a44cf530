; The Windows installer: installs Brenmo for the current user, without administrator rights, under
; %LOCALAPPDATA%\Programs\Brenmo, with a Start menu entry and an uninstaller that the system's list
; of installed apps shows. Uninstalling removes the program and leaves the user's data folder
; (%APPDATA%\Brenmo) alone.
;
; scripts/windows.sh runs it with makensis, defining
;   VERSION   the program's version (1.0.0)
;   STAGE     the folder to install, as the install rules of the Windows build lay it out
;   FILES     a script that installs each file of STAGE (File), one that deletes them (Delete)
;             and one that removes their folders (RMDir): FILES.install.nsh, FILES.uninstall.nsh
;             and FILES.folders.nsh
;   ICON      the program's icon
;   OUTFILE   the installer to write

Unicode true
; A 64-bit program gets a 64-bit installer; it needs nothing 32-bit on the machine.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT "Brenmo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brenmo"

Name "${PRODUCT}"
; No line naming the installer's maker under the pages.
BrandingText " "
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Brenmo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Brenmo ${VERSION} setup"
VIAddVersionKey /LANG=0 "CompanyName" "The Brenmo developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) 2026 The Brenmo developers. MIT License."

!include "MUI2.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\brenmo.exe"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages speak the user's language where it is one of these, English otherwise.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString BrenmoRunning ${LANG_ENGLISH} "Brenmo is running. Close it, then click Retry."
LangString BrenmoRunning ${LANG_RUSSIAN} "Brenmo запущена. Закройте её и нажмите «Повтор»."
LangString BrenmoLeft ${LANG_ENGLISH} "Some of Brenmo's files could not be removed. Close Brenmo and uninstall it again."
LangString BrenmoLeft ${LANG_RUSSIAN} "Не все файлы Brenmo удалось удалить. Закройте Brenmo и удалите её ещё раз."

; A file that cannot be replaced must not be skipped: a half-replaced program does not run.
AllowSkipFiles off

; Waits until no Brenmo runs from $INSTDIR: Windows lets no one open a running program's file
; for writing. The user is asked to close it; a silent run, and a user who cancels, end here
; with exit code 2, before anything has changed.
!macro BRENMO_CLOSED PREFIX
Function ${PREFIX}brenmoClosed
retry:
    IfFileExists "$INSTDIR\brenmo.exe" 0 closed
    ClearErrors
    FileOpen $0 "$INSTDIR\brenmo.exe" a
    IfErrors running
    FileClose $0
    Goto closed
running:
    IfSilent stop
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(BrenmoRunning)" /SD IDCANCEL IDRETRY retry
stop:
    SetErrorLevel 2
    Quit
closed:
FunctionEnd
!macroend
!insertmacro BRENMO_CLOSED ""
!insertmacro BRENMO_CLOSED "un."

Function .onInit
    ; The Start menu and the list of installed apps of this user, not of all users.
    SetShellVarContext current
    Call brenmoClosed
FunctionEnd

Function un.onInit
    SetShellVarContext current
    Call un.brenmoClosed
FunctionEnd

Section "Brenmo"
    ; Once more: the program may have been started while the pages were shown.
    Call brenmoClosed
    SetOutPath "$INSTDIR"
    !include "${FILES}.install.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    SetOutPath "$INSTDIR"
    CreateShortCut "$SMPROGRAMS\Brenmo.lnk" "$INSTDIR\brenmo.exe" "" "$INSTDIR\brenmo.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brenmo.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Brenmo developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize 0 $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there: a folder chosen by the user may hold other files, and the
; data folder in %APPDATA% is the user's.
; A file that could not be deleted keeps the uninstaller and its entry in the list of installed
; apps, so that the user can run it again, and the run fails.
Section "Uninstall"
    Call un.brenmoClosed
    ClearErrors
    !include "${FILES}.uninstall.nsh"
    IfErrors 0 removed
    MessageBox MB_OK|MB_ICONSTOP "$(BrenmoLeft)" /SD IDOK
    SetErrorLevel 2
    Abort
removed:
    !include "${FILES}.folders.nsh"
    Delete "$SMPROGRAMS\Brenmo.lnk"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
