; SPDX-FileCopyrightText: 2026 drobi developers
; SPDX-License-Identifier: GPL-3.0-or-later
;
; The Windows installer, drobi-VERSION-setup.exe: drobi.exe for all users in Program Files, a
; Start-menu shortcut and an entry in the list of installed programs; /S installs without a
; question, and the uninstaller (also with /S) takes all of it away again. scripts/windows makes
; it with Debian's makensis:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=1.0.0 -DEXE=drobi.exe -DOUTFILE=setup.exe resources/drobi.nsi

Unicode true
; A 64-bit installer: it sees the 64-bit Program Files and registry, as drobi.exe does.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include FileFunc.nsh

!define PRODUCT "Обыкновенные дроби"
!define PUBLISHER "drobi developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\drobi"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\drobi"
Icon "${__FILEDIR__}\drobi.ico"
UninstallIcon "${__FILEDIR__}\drobi.ico"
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

Section
    ; The shortcut goes to the Start menu of all users, as the program is installed for them.
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File "/oname=drobi.exe" "${EXE}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\drobi.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\drobi.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
    ; The size the list of installed programs shows, in KiB.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

Section Uninstall
    SetShellVarContext all
    ; Each file by name: whatever else someone put into the folder stays, and so does the folder.
    Delete "$INSTDIR\drobi.exe"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
