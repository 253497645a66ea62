; SPDX-FileCopyrightText: 2026 drobi developers
; SPDX-License-Identifier: GPL-3.0-or-later
;
; The Windows installer, drobi-VERSION-setup.exe: drobi.exe for all users in Program Files (or
; where an earlier version of it is installed), a Start-menu shortcut and an entry in the list of
; installed programs; /S installs without a question, and the uninstaller (also with /S) takes all
; of it away again. What it cannot do it refuses, with a message (none with /S) and an exit code
; other than 0: a Windows older than 10 1703, on which drobi.exe does not start; a newer drobi
; already installed; drobi installed from its .msi; drobi running from the folder it would write.
; scripts/windows-installers makes it with Debian's makensis:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DEXE=drobi.exe -DICON=drobi.ico -DOUTFILE=setup.exe resources/drobi.nsi
;
; (ICON: drobi.exe's icon, with the desktop icon's sizes beside the window's own, as
; scripts/windows-icon writes it.)
;
; Exit codes: 0 done, 1 cancelled by the user, 2 refused (with /S: the Windows version, the .msi, a
; newer version), 3 drobi.exe in use.

Unicode true
; A 64-bit installer: it sees the 64-bit Program Files and registry, as drobi.exe does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
; The wizard drawn at the screen's scale rather than stretched blurry by Windows.
ManifestDPIAware true
; The installer's own program imports COMCTL32, which is no KnownDLL: without a manifest that asks
; for common controls 6, Windows looks for it in the installer's folder first (Downloads, where a
; page may have left a COMCTL32.dll). Common controls 6 are a side-by-side assembly that Windows
; loads from its own WinSxS folder, whatever lies beside the installer.
XPStyle on

!include FileFunc.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include WordFunc.nsh

!define PRODUCT "Обыкновенные дроби"
!define PUBLISHER "drobi developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\drobi"
; resources/drobi.wxs's UpgradeCode: the .msi's products, of whatever version.
!define MSI_UPGRADE_CODE "{6B0F3C52-8E1D-4C0A-9E55-3A1F0B7C2D41}"
; drobi.exe imports user32's per-monitor DPI functions, which Windows 10 has from 1703 on.
!define NEEDED_BUILD 15063
!define NEEDED_WINDOWS "Windows 10 версии 1703 или новее"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\drobi"
; An upgrade goes where the earlier version is, whatever folder /D= gave it.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" InstallLocation
Icon "${ICON}"
UninstallIcon "${ICON}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 ProductName "drobi"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileDescription "Installer of drobi, exercises on common fractions"
VIAddVersionKey /LANG=0 CompanyName "${PUBLISHER}"
; REUSE-IgnoreStart: the program's own copyright notice, not this file's
VIAddVersionKey /LANG=0 LegalCopyright "Copyright (C) 2026 drobi developers, GPL-3.0-or-later"
; REUSE-IgnoreEnd

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; Ends the installer with a message (none with /S) and the exit code.
!macro Refuse CODE MESSAGE
    MessageBox MB_OK|MB_ICONSTOP "${MESSAGE}" /SD IDOK
    SetErrorLevel ${CODE}
    Quit
!macroend

Function .onInit
    ${IfNot} ${AtLeastWin10}
    ${OrIfNot} ${AtLeastBuild} ${NEEDED_BUILD}
        !insertmacro Refuse 2 "«${PRODUCT}» ${VERSION} работают только в ${NEEDED_WINDOWS}."
    ${EndIf}
    ; One program, one entry: drobi from its .msi is removed through the .msi first.
    System::Call 'msi::MsiEnumRelatedProductsW(w "${MSI_UPGRADE_CODE}", i 0, i 0, w .r1) i .r0'
    ${If} $0 == 0
        !insertmacro Refuse 2 "«${PRODUCT}» уже установлены из пакета Windows Installer (.msi). Удалите их в списке установленных программ или обновите новым пакетом .msi."
    ${EndIf}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" DisplayVersion
    ${If} $0 != ""
        ${VersionCompare} $0 "${VERSION}" $1
        ${If} $1 == 1
            !insertmacro Refuse 2 "Уже установлена более новая версия «Обыкновенных дробей»: $0. Версия ${VERSION} не будет установлена поверх неё."
        ${EndIf}
    ${EndIf}
FunctionEnd

; Sets the error flag where FILE exists and cannot be opened for writing: Windows keeps a running
; program's file so.
!macro CheckNotInUse FILE
    ClearErrors
    ${If} ${FileExists} "${FILE}"
        FileOpen $0 "${FILE}" a
        ${IfNot} ${Errors}
            FileClose $0
        ${EndIf}
    ${EndIf}
!macroend

; Waits for drobi to be closed, or ends the installer with exit code 3.
!macro WaitUntilClosed FILE
    ${Do}
        !insertmacro CheckNotInUse "${FILE}"
        ${IfNot} ${Errors}
            ${Break}
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "«${PRODUCT}» запущены из $INSTDIR. Закройте программу и нажмите «Повтор»." /SD IDCANCEL IDRETRY +3
        SetErrorLevel 3
        Quit
    ${Loop}
!macroend

Section
    ; The shortcut goes to the Start menu of all users, as the program is installed for them.
    SetShellVarContext all
    !insertmacro WaitUntilClosed "$INSTDIR\drobi.exe"
    SetOutPath "$INSTDIR"
    ; A file that cannot be written ends the installer with 3 rather than going on without it.
    SetOverwrite try
    ClearErrors
    File "/oname=drobi.exe" "${EXE}"
    ${If} ${Errors}
        !insertmacro Refuse 3 "Не удалось записать $INSTDIR\drobi.exe."
    ${EndIf}
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\drobi.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\drobi.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
    ; Run from its own folder (_?=, which takes the rest of the line, spaces and all), the
    ; uninstaller does its work in the process that was started, whose exit code then says how
    ; it went; without it, it returns 0 at once and goes on in a copy of itself.
    WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
    ; The size the list of installed programs shows, in KiB.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

; The uninstaller's copy that removes the uninstaller run from its folder: it waits up to 10
; seconds for that one to end, and is itself deleted when Windows next starts, as the copy is that
; the uninstaller otherwise runs in.
Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${un.GetOptions} $0 "/CLEANUP" $1
    ${If} ${Errors}
        Return
    ${EndIf}
    ${For} $1 1 100
        Delete "$INSTDIR\uninstall.exe"
        ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
            ${Break}
        ${EndIf}
        Sleep 100
    ${Next}
    RMDir "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
    Quit
FunctionEnd

Section Uninstall
    SetShellVarContext all
    !insertmacro WaitUntilClosed "$INSTDIR\drobi.exe"
    ; Each file by name: whatever else someone put into the folder stays, and so does the folder.
    Delete "$INSTDIR\drobi.exe"
    ${If} ${FileExists} "$INSTDIR\drobi.exe"
        !insertmacro Refuse 3 "Не удалось удалить $INSTDIR\drobi.exe."
    ${EndIf}
    Delete "$INSTDIR\uninstall.exe"
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        ; This very file, run from its folder (_?=), which a running program's file cannot be
        ; deleted from: a copy of it in the temporary folder deletes it and the folder once this
        ; one has ended (see un.onInit).
        GetTempFileName $0
        CopyFiles /SILENT "$INSTDIR\uninstall.exe" $0
        Exec '"$0" /S /CLEANUP _?=$INSTDIR'
    ${EndIf}
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
