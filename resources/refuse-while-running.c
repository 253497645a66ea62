/* SPDX-FileCopyrightText: 2026 drobi developers
 * SPDX-License-Identifier: GPL-3.0-or-later */
/* The .msi's custom action RefuseWhileRunning (resources/drobi.wxs), run before anything is
 * changed: while drobi runs from the drobi.exe the package would write or remove, it says so
 * (with "Retry" and "Cancel" where the package shows its messages) and ends the installation,
 * with exit code 1603 (1602 on "Cancel"). Windows Installer would otherwise replace or delete the
 * running drobi.exe only at the next restart, leaving the old program and an entry that names
 * the new one until then.
 *
 * scripts/windows-installers builds it without the C runtime, so that it imports kernel32 and
 * msi only, which Windows loads from System32 wherever the .msi lies:
 *
 *   x86_64-w64-mingw32-gcc -shared -nostdlib -Os -s -Wl,--no-insert-timestamp -Wl,--disable-auto-image-base \
 *       -Wl,-e,DllEntry -o refuse-while-running.dll resources/refuse-while-running.c -lkernel32 -lmsi -lgcc
 */

#include <windows.h>
#include <msi.h>
#include <msiquery.h>
#include <tlhelp32.h>

BOOL WINAPI DllEntry(HINSTANCE module, DWORD reason, LPVOID reserved)
{
    (void)module, (void)reason, (void)reserved;
    return TRUE;
}

/* Whether a process runs from EXE, a full path. Those of other users are seen where the
 * installation runs with an administrator's rights, as a per-machine one does. */
static BOOL runsFrom(const WCHAR *exe, const WCHAR *name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL found = FALSE;
    PROCESSENTRY32W entry;
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (CompareStringOrdinal(entry.szExeFile, -1, name, -1, TRUE) != CSTR_EQUAL)
            continue;
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process)
            continue;
        WCHAR image[MAX_PATH * 2];
        DWORD length = ARRAYSIZE(image);
        found = QueryFullProcessImageNameW(process, 0, image, &length)
                && CompareStringOrdinal(image, -1, exe, -1, TRUE) == CSTR_EQUAL;
        CloseHandle(process);
    }
    CloseHandle(snapshot);
    return found;
}

__declspec(dllexport) UINT __stdcall RefuseWhileRunning(MSIHANDLE install)
{
    /* The file's full path where it is to be installed, or where it is installed when it is
     * to be removed. */
    WCHAR exe[MAX_PATH * 2];
    DWORD length = ARRAYSIZE(exe);
    MSIHANDLE file = MsiCreateRecord(0);
    MsiRecordSetStringW(file, 0, L"[#drobi.exe]");
    UINT formatted = MsiFormatRecordW(install, file, exe, &length);
    MsiCloseHandle(file);
    WCHAR *name = exe;
    for (WCHAR *c = exe; formatted == ERROR_SUCCESS && *c; ++c) {
        if (*c == L'\\')
            name = c + 1;
    }
    /* No file to write or remove there: nothing to refuse. */
    if (name == exe)
        return ERROR_SUCCESS;

    while (runsFrom(exe, name)) {
        /* The message, the package's property DrobiRunningMessage, names the folder as [1]. */
        WCHAR text[1024];
        DWORD textLength = ARRAYSIZE(text);
        if (MsiGetPropertyW(install, L"DrobiRunningMessage", text, &textLength) != ERROR_SUCCESS)
            return ERROR_INSTALL_FAILURE;
        WCHAR saved = name[-1];
        name[-1] = 0;
        MSIHANDLE message = MsiCreateRecord(1);
        MsiRecordSetStringW(message, 0, text);
        MsiRecordSetStringW(message, 1, exe);
        name[-1] = saved;
        /* Where no message is shown (/qn), the answer is 0: refused. */
        int answer = MsiProcessMessage(install, INSTALLMESSAGE_ERROR | MB_RETRYCANCEL | MB_ICONEXCLAMATION, message);
        MsiCloseHandle(message);
        if (answer != IDRETRY)
            return answer == IDCANCEL ? ERROR_INSTALL_USEREXIT : ERROR_INSTALL_FAILURE;
    }
    return ERROR_SUCCESS;
}
