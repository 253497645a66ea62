/* SPDX-FileCopyrightText: 2026 drobi developers
 * SPDX-License-Identifier: GPL-3.0-or-later */
/* The styles of the top-level windows on the screen, as Windows keeps them for each window: for
 * each visible one, a line "window STYLE EXSTYLE TITLE", the styles (GetWindowLongW's GWL_STYLE
 * and GWL_EXSTYLE) in hexadecimal. Fields are separated by tabs; the title is UTF-8.
 *
 *   window_style.exe
 */

#include <windows.h>

static void put(const WCHAR *text)
{
    char bytes[4096];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    DWORD written;
    if (length > 1)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, length - 1, &written, NULL);
}

static BOOL CALLBACK window(HWND handle, LPARAM unused)
{
    (void)unused;
    if (!IsWindowVisible(handle))
        return TRUE;
    WCHAR title[1024], line[64];
    GetWindowTextW(handle, title, 1024);
    wsprintfW(line, L"window\t%08lx\t%08lx\t", (unsigned long)GetWindowLongW(handle, GWL_STYLE),
              (unsigned long)GetWindowLongW(handle, GWL_EXSTYLE));
    put(line);
    put(title);
    put(L"\n");
    return TRUE;
}

int main(void)
{
    EnumWindows(window, 0);
    return 0;
}
