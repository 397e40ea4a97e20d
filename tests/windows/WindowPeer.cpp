// Another program driving the editor as peers on Windows do, with nothing of
// the editor's code: it finds the editor's window through the shared block
// and sends it window messages.
//
//   windowpeer handle          prints the window the block names
//   windowpeer copydata TEXT   sends TEXT (UTF-16, NUL-terminated) as copied data
//   windowpeer copydata-odd TEXT   the same less its last byte: not UTF-16
//   windowpeer restore         asks for a restore, as a second start does
//   windowpeer endsession      the system's messages at log-off
//   windowpeer hotkey          the Ctrl+0 hot key, into the editor's thread
//
// Exit status: 0 done, 1 no editor, 2 refused or failed, 64 usage.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const wchar_t kBlockName[] = L"{ABCF49888-AF80-4FDE-8757-51D5AEB9889F}";

HWND editorWindow()
{
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, kBlockName);
    if (!mapping)
        return nullptr;
    DWORD handle = 0;
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof handle)) {
        std::memcpy(&handle, view, sizeof handle);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    const HWND window = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(handle));
    return handle != 0 && IsWindow(window) ? window : nullptr;
}

bool send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* answer)
{
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 10000, answer) != 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc > 1 ? argv[1] : "";
    const HWND window = editorWindow();
    if (command == "handle") {
        std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)));
        return window ? 0 : 1;
    }
    if (!window) {
        std::fputs("windowpeer: no editor named in the shared block\n", stderr);
        return 1;
    }
    DWORD_PTR answer = 0;
    if ((command == "copydata" || command == "copydata-odd") && argc == 3) {
        const int length = MultiByteToWideChar(CP_UTF8, 0, argv[2], -1, nullptr, 0);
        std::wstring text(size_t(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, argv[2], -1, text.data(), length);
        COPYDATASTRUCT data = {};
        data.cbData = DWORD(length * sizeof(wchar_t)); // with the NUL
        if (command == "copydata-odd")
            --data.cbData;
        data.lpData = text.data();
        return send(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), &answer) && answer == TRUE ? 0 : 2;
    }
    if (command == "restore")
        return send(window, WM_SYSCOMMAND, SC_RESTORE, 0, &answer) ? 0 : 2;
    if (command == "endsession") {
        if (!send(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, &answer) || answer != TRUE)
            return 2;
        return send(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, &answer) ? 0 : 2;
    }
    if (command == "hotkey") {
        const ATOM atom = GlobalFindAtomW(L"UserDefineHotKey");
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        if (atom < 0xC000 || !thread)
            return 2;
        return PostThreadMessageW(thread, WM_HOTKEY, atom - 0xC000, MAKELPARAM(MOD_CONTROL, '0')) ? 0 : 2;
    }
    std::fputs("usage: windowpeer handle | copydata TEXT | copydata-odd TEXT | restore | endsession | hotkey\n",
               stderr);
    return 64;
}
