/* SPDX-FileCopyrightText: 2026 drobi developers
 * SPDX-License-Identifier: GPL-3.0-or-later */
/* The texts of the dialogs on the screen, as Windows gives them to anyone who asks a window:
 * for each visible dialog (an installer's wizard, a message box), a line "dialog TITLE", then a
 * line "control CLASS ID TEXT" for each visible control in it, those of its pages too. Fields are separated by tabs; a tab, a
 * line break or a backslash in a text is written \t, \n or \\. Texts are UTF-8.
 *
 *   dialog_text.exe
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

static void putEscaped(const WCHAR *text)
{
    WCHAR escaped[2048];
    int at = 0;
    for (; *text && at < (int)(sizeof escaped / sizeof *escaped) - 3; ++text) {
        WCHAR c = *text;
        if (c == L'\t' || c == L'\n' || c == L'\\') {
            escaped[at++] = L'\\';
            c = c == L'\t' ? L't' : c == L'\n' ? L'n' : L'\\';
        }
        if (c != L'\r')
            escaped[at++] = c;
    }
    escaped[at] = 0;
    put(escaped);
}

static BOOL CALLBACK control(HWND window, LPARAM unused)
{
    (void)unused;
    if (!IsWindowVisible(window))
        return TRUE;
    WCHAR name[256], text[1024], id[16];
    GetClassNameW(window, name, 256);
    GetWindowTextW(window, text, 1024);
    wsprintfW(id, L"%d", GetDlgCtrlID(window));
    put(L"control\t");
    putEscaped(name);
    put(L"\t");
    put(id);
    put(L"\t");
    putEscaped(text);
    put(L"\n");
    return TRUE;
}

static BOOL CALLBACK dialog(HWND window, LPARAM unused)
{
    (void)unused;
    WCHAR name[256], title[1024];
    GetClassNameW(window, name, 256);
    if (!IsWindowVisible(window) || lstrcmpW(name, L"#32770") != 0)
        return TRUE;
    GetWindowTextW(window, title, 1024);
    put(L"dialog\t");
    putEscaped(title);
    put(L"\n");
    EnumChildWindows(window, control, 0);
    return TRUE;
}

int main(void)
{
    EnumWindows(dialog, 0);
    return 0;
}
