// What a screen reader sees of koma.exe, through Microsoft Active
// Accessibility, as Narrator and NVDA take it: a Windows program started
// beside koma.exe (by windows-accessibility.sh, under Wine).
//
//   accessibility_client.exe KOMA_EXE
//
// It starts KOMA_EXE, waits for its window, takes each visible window's
// object with AccessibleObjectFromWindow, prints the whole tree (role, name,
// states, value), then goes through the steps: each does something (a key
// sent to the program's window, a default action) and waits until every row
// it expects holds. The events (focus, state, name and value changes) are
// heard through SetWinEventHook, out of the program's process, as a screen
// reader hears them. Prints "ok: ..." or
// "FAILED: ..." for each row and exits 1 when one failed.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <oleacc.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

constexpr DWORD appearsWithin = 20000; // milliseconds from the start to a window
constexpr DWORD holdsWithin = 10000;   // milliseconds for each row of a step to hold

// One accessible object a step expects.
struct Expect {
    LONG role;                         // ROLE_SYSTEM_...
    std::wstring name;                 // its name, exactly
    LONG states = 0;                   // STATE_SYSTEM_... it must have
    LONG notStates = 0;                // and must not have
    std::optional<std::wstring> value; // its whole value (a text's text)
    // The events it raised during the step (EVENT_OBJECT_NAMECHANGE when a
    // screen reader is to speak its new name, ...), each under the name it
    // had when the event was heard.
    std::vector<DWORD> raised = {};
    bool gone = false; // no object of this role and name may remain
};

class Session;

struct Step {
    std::string title;
    std::function<void(Session&)> action; // none for the first
    std::vector<Expect> expect;
};

constexpr LONG unavailable = STATE_SYSTEM_UNAVAILABLE;
constexpr LONG invisible = STATE_SYSTEM_INVISIBLE;
constexpr LONG focusable = STATE_SYSTEM_FOCUSABLE;
constexpr LONG focused = STATE_SYSTEM_FOCUSED;
constexpr LONG readOnly = STATE_SYSTEM_READONLY;

std::string utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

std::wstring taken(BSTR text) {
    std::wstring value = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return value;
}

std::string roleName(LONG role) {
    wchar_t text[128] = {};
    GetRoleTextW(static_cast<DWORD>(role), text, 128);
    return utf8(text) + " (" + std::to_string(role) + ")";
}

std::string stateNames(LONG states) {
    static const std::pair<LONG, const char*> known[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_READONLY, "read only"},      {STATE_SYSTEM_INVISIBLE, "invisible"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_PRESSED, "pressed"},
        {STATE_SYSTEM_OFFSCREEN, "offscreen"},
    };
    std::string names;
    for (const auto& [state, name] : known)
        if (states & state)
            names += (names.empty() ? "" : ", ") + std::string(name);
    return "[" + names + "]";
}

// An object as a screen reader holds it: an IAccessible and the child it
// means (CHILDID_SELF for the object itself).
struct Node {
    IAccessible* object = nullptr;
    LONG child = CHILDID_SELF;

    VARIANT id() const {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = child;
        return v;
    }
    std::optional<std::wstring> name() const {
        BSTR text = nullptr;
        if (object->get_accName(id(), &text) != S_OK)
            return std::nullopt;
        return taken(text);
    }
    std::optional<std::wstring> value() const {
        BSTR text = nullptr;
        if (object->get_accValue(id(), &text) != S_OK)
            return std::nullopt;
        return taken(text);
    }
    LONG role() const {
        VARIANT answer;
        VariantInit(&answer);
        if (FAILED(object->get_accRole(id(), &answer)) || answer.vt != VT_I4)
            return -1;
        return answer.lVal;
    }
    LONG states() const {
        VARIANT answer;
        VariantInit(&answer);
        if (FAILED(object->get_accState(id(), &answer)) || answer.vt != VT_I4)
            return -1;
        return answer.lVal;
    }
    std::wstring defaultAction() const {
        BSTR text = nullptr;
        if (object->get_accDefaultAction(id(), &text) != S_OK)
            return {};
        return taken(text);
    }
};

std::string describe(const Node& node) {
    std::string line = roleName(node.role()) + " '" + utf8(node.name().value_or(L"")) + "' " +
                       stateNames(node.states());
    if (const auto value = node.value())
        line += " value='" + utf8(*value) + "'";
    const std::wstring action = node.defaultAction();
    if (!action.empty())
        line += " action='" + utf8(action) + "'";
    return line;
}

// Every object from `root` down, parents first, with its depth; the objects
// are held until the tree is let go (Tree's destructor).
class Tree {
public:
    Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    ~Tree() {
        for (IAccessible* object : held_)
            object->Release();
    }

    void add(IAccessible* root, int depth = 0) {
        held_.push_back(root);
        walk(Node{root, CHILDID_SELF}, depth);
    }
    const std::vector<std::pair<int, Node>>& nodes() const { return nodes_; }

private:
    void walk(const Node& node, int depth) {
        nodes_.emplace_back(depth, node);
        if (node.child != CHILDID_SELF)
            return;
        LONG count = 0;
        if (FAILED(node.object->get_accChildCount(&count)) || count <= 0)
            return;
        std::vector<VARIANT> children(static_cast<std::size_t>(count));
        LONG obtained = 0;
        if (FAILED(AccessibleChildren(node.object, 0, count, children.data(), &obtained)))
            return;
        for (LONG i = 0; i < obtained; ++i) {
            VARIANT& child = children[static_cast<std::size_t>(i)];
            if (child.vt == VT_DISPATCH && child.pdispVal) {
                IAccessible* object = nullptr;
                const HRESULT asked = child.pdispVal->QueryInterface(
                    __uuidof(IAccessible), reinterpret_cast<void**>(&object));
                child.pdispVal->Release();
                if (SUCCEEDED(asked) && object) {
                    held_.push_back(object);
                    walk(Node{object, CHILDID_SELF}, depth + 1);
                }
            } else if (child.vt == VT_I4) {
                walk(Node{node.object, child.lVal}, depth + 1);
            }
        }
    }

    std::vector<IAccessible*> held_;
    std::vector<std::pair<int, Node>> nodes_;
};

// An event heard: of what object, as it was then.
struct Heard {
    DWORD event;
    LONG role;
    std::wstring name;
};

// The events heard in the current step.
std::vector<Heard> heardInStep;

// The events of the controls a screen reader follows.
constexpr DWORD followed[] = {EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_NAMECHANGE,
                              EVENT_OBJECT_VALUECHANGE};

std::string eventName(DWORD event) {
    switch (event) {
    case EVENT_OBJECT_FOCUS:
        return "focus";
    case EVENT_OBJECT_STATECHANGE:
        return "state change";
    case EVENT_OBJECT_NAMECHANGE:
        return "name change";
    case EVENT_OBJECT_VALUECHANGE:
        return "value change";
    default:
        return std::to_string(event);
    }
}

void CALLBACK heard(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                    DWORD) {
    if (object != OBJID_CLIENT ||
        std::find(std::begin(followed), std::end(followed), event) == std::end(followed))
        return;
    IAccessible* accessible = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (AccessibleObjectFromEvent(window, static_cast<DWORD>(object), static_cast<DWORD>(child),
                                  &accessible, &id) != S_OK ||
        !accessible)
        return;
    const Node node{accessible, id.vt == VT_I4 ? id.lVal : CHILDID_SELF};
    heardInStep.push_back({event, node.role(), node.name().value_or(L"")});
    accessible->Release();
}

// Lets the messages in (the events' callbacks among them) for `milliseconds`.
void pump(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

class Session {
public:
    explicit Session(const std::wstring& program) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring command = L"\"" + program + L"\"";
        if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process_)) {
            std::printf("FAILED: %s does not start (%lu)\n", utf8(program).c_str(), GetLastError());
            std::exit(1);
        }
        hook_ = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr, heard,
                                process_.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (hook_)
            UnhookWinEvent(hook_);
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 10000);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    bool running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // The program's visible top-level windows.
    std::vector<HWND> windows() const {
        std::pair<DWORD, std::vector<HWND>> found{process_.dwProcessId, {}};
        EnumWindows(
            [](HWND window, LPARAM into) -> BOOL {
                auto& [process, windows] =
                    *reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(into);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == process && IsWindowVisible(window))
                    windows.push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found.second;
    }

    // Everything the program's visible windows show.
    void take(Tree& tree) const {
        for (HWND window : windows()) {
            IAccessible* root = nullptr;
            if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                           __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&root)) == S_OK &&
                root)
                tree.add(root);
        }
    }

    void dump() const {
        Tree tree;
        take(tree);
        for (const auto& [depth, node] : tree.nodes())
            std::printf("%s%s\n", std::string(static_cast<std::size_t>(depth) * 2, ' ').c_str(),
                        describe(node).c_str());
    }

    // Sends the key (with Shift when `shift`) to the only visible window.
    void key(WORD key, bool shift = false) {
        const std::vector<HWND> shown = windows();
        if (shown.size() != 1)
            throw std::runtime_error("say which window: the program shows " +
                                     std::to_string(shown.size()));
        SetForegroundWindow(shown.front());
        pump(100);
        std::vector<INPUT> inputs;
        const auto press = [&inputs](WORD virtualKey, bool up) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = virtualKey;
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
            const bool extended = virtualKey == VK_RIGHT || virtualKey == VK_LEFT;
            input.ki.dwFlags =
                (up ? KEYEVENTF_KEYUP : 0u) | (extended ? KEYEVENTF_EXTENDEDKEY : 0u);
            inputs.push_back(input);
        };
        if (shift)
            press(VK_SHIFT, false);
        press(key, false);
        press(key, true);
        if (shift)
            press(VK_SHIFT, true);
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }

    // Runs the object's default action, which must be a press.
    void press(LONG role, const std::wstring& name) {
        Tree tree;
        take(tree);
        for (const auto& [depth, node] : tree.nodes()) {
            if (node.role() != role || node.name() != name)
                continue;
            const std::wstring action = node.defaultAction();
            if (action != L"押す")
                throw std::runtime_error(utf8(name) + "'s default action is '" + utf8(action) +
                                         "', not a press");
            if (node.object->accDoDefaultAction(node.id()) != S_OK)
                throw std::runtime_error(utf8(name) + "'s default action fails");
            return;
        }
        throw std::runtime_error("nothing to press: no " + utf8(name));
    }

    // Empty when the row holds, else what was seen instead.
    std::string holds(const Expect& row) const {
        Tree tree;
        take(tree);
        std::vector<Node> found;
        std::vector<std::string> sameRole;
        for (const auto& [depth, node] : tree.nodes()) {
            if (node.role() != row.role)
                continue;
            const std::wstring name = node.name().value_or(L"");
            sameRole.push_back(utf8(name));
            if (name == row.name)
                found.push_back(node);
        }
        if (row.gone)
            return found.empty() ? "" : "still there: " + describe(found.front());
        if (found.empty()) {
            std::string seen;
            for (const std::string& name : sameRole)
                seen += " '" + name + "'";
            return "not there; names of that role seen:" + seen;
        }
        const Node& node = found.front();
        const LONG states = node.states();
        if ((states & row.states) != row.states || (states & row.notStates) != 0)
            return "states " + stateNames(states);
        if (row.value && node.value() != row.value)
            return "value '" + utf8(node.value().value_or(L"(none)")) + "'";
        for (const DWORD event : row.raised) {
            const bool raised =
                std::any_of(heardInStep.begin(), heardInStep.end(), [&](const Heard& seen) {
                    return seen.event == event && seen.role == row.role && seen.name == row.name;
                });
            if (raised)
                continue;
            std::string seen;
            for (const Heard& other : heardInStep)
                seen += " " + eventName(other.event) + " '" + utf8(other.name) + "'";
            return "no " + eventName(event) + " raised for it; heard:" + seen;
        }
        return "";
    }

    int check(const Step& step) const {
        int failures = 0;
        for (const Expect& row : step.expect) {
            const std::string what = step.title + ": " + roleName(row.role) + " '" +
                                     utf8(row.name) + "'" + (row.gone ? " gone" : "");
            std::string seen;
            const ULONGLONG end = GetTickCount64() + holdsWithin;
            while (!(seen = holds(row)).empty() && GetTickCount64() < end)
                pump(50);
            if (seen.empty()) {
                std::printf("ok: %s\n", what.c_str());
            } else {
                std::printf("FAILED: %s: %s\n", what.c_str(), seen.c_str());
                ++failures;
            }
        }
        return failures;
    }

    bool hooked() const { return hook_ != nullptr; }

private:
    PROCESS_INFORMATION process_{};
    HWINEVENTHOOK hook_ = nullptr;
};

std::function<void(Session&)> key(WORD virtualKey, bool shift = false) {
    return [virtualKey, shift](Session& session) { session.key(virtualKey, shift); };
}

std::function<void(Session&)> press(LONG role, std::wstring name) {
    return [role, name](Session& session) { session.press(role, name); };
}

// The steps of the Linux accessibility test, on the sample catalogue's six
// comics. A button that shows is available unless its row says it is not.
std::vector<Step> komaSteps() {
    const LONG button = ROLE_SYSTEM_PUSHBUTTON;
    const LONG graphic = ROLE_SYSTEM_GRAPHIC;
    const LONG label = ROLE_SYSTEM_STATICTEXT;
    const LONG text = ROLE_SYSTEM_TEXT;
    const auto available = [button](const wchar_t* name) {
        return Expect{.role = button, .name = name, .notStates = unavailable | invisible};
    };
    const auto gone = [](LONG role, const wchar_t* name) {
        return Expect{.role = role, .name = name, .gone = true};
    };
    // The sample catalogue gives each comic a spoken title.
    const wchar_t* const titles[] = {L"星降る町の郵便屋", L"ねこ探偵ミケ",   L"海辺のロボット",
                                     L"忍者学園の放課後", L"魔法使いの台所", L"宇宙食堂へようこそ"};
    std::vector<Expect> thumbnails;
    for (const wchar_t* title : titles)
        thumbnails.push_back({.role = button,
                              .name = title,
                              .states = focusable,
                              .notStates = unavailable | invisible});
    thumbnails.push_back({.role = button,
                          .name = L"終了",
                          .states = focusable,
                          .notStates = unavailable | invisible});
    thumbnails.push_back(gone(graphic, L"オープニング"));
    return {
        {"the opening",
         nullptr,
         {
             {.role = graphic, .name = L"オープニング", .notStates = invisible},
             // Beneath the opening picture nothing is shown yet.
             gone(label, L"30/30"),
             gone(button, L"通販"),
         }},
        {"Enter skips the opening", key(VK_RETURN), thumbnails},
        {"Tab focuses the first thumbnail",
         key(VK_TAB),
         {{.role = button, .name = titles[0], .states = focused, .raised = {EVENT_OBJECT_FOCUS}}}},
        {"Enter opens comic 1",
         key(VK_RETURN),
         {
             {.role = label, .name = L"1/6", .states = readOnly, .value = L"1/6"},
             {.role = graphic, .name = L"ページ 1 / 4"},
             available(L"通販"),
             available(L"メニュー"),
             available(L"終了"),
             // At page 1 of comic 1 the left arrows show their disabled looks.
             {.role = button, .name = L"前のページ", .states = unavailable},
             {.role = button, .name = L"前の作品", .states = unavailable},
             available(L"次のページ"),
             available(L"次の作品"),
             {.role = text, .name = L"作品データ", .states = readOnly},
             {.role = text, .name = L"あらすじ", .states = readOnly},
             gone(text, L"通販の案内"),
         }},
        {"Right turns to page 2",
         key(VK_RIGHT),
         {
             {.role = graphic, .name = L"ページ 2 / 4", .raised = {EVENT_OBJECT_NAMECHANGE}},
             gone(graphic, L"ページ 1 / 4"),
             // Its disabled look went: it is available, and says so.
             {.role = button,
              .name = L"前のページ",
              .notStates = unavailable,
              .raised = {EVENT_OBJECT_STATECHANGE}},
         }},
        {"Shift+Right goes to comic 2",
         key(VK_RIGHT, true),
         {
             {.role = label,
              .name = L"2/6",
              .value = L"2/6",
              .raised = {EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_VALUECHANGE}},
             gone(label, L"1/6"),
             {.role = graphic, .name = L"ページ 1 / 4"},
             available(L"前の作品"),
         }},
        {"B opens the buy panel",
         key('B'),
         {{.role = text, .name = L"通販の案内", .states = readOnly}}},
        {"a screen reader's press on the next-comic arrow",
         press(button, L"次の作品"),
         {
             {.role = label, .name = L"3/6", .raised = {EVENT_OBJECT_NAMECHANGE}},
             gone(text, L"通販の案内"),
         }},
    };
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::printf("usage: accessibility_client.exe KOMA_EXE\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    int failures = 0;
    {
        Session session(argv[1]);
        if (!session.hooked())
            std::printf("FAILED: SetWinEventHook for the name changes (%lu)\n", GetLastError());
        const ULONGLONG started = GetTickCount64();
        while (session.windows().empty() && session.running() &&
               GetTickCount64() - started < appearsWithin)
            pump(50);
        if (session.windows().empty()) {
            std::printf("FAILED: no window of the program within %lu ms\n", appearsWithin);
            return 1;
        }
        std::printf("ok: a window %llu ms after the start\n", GetTickCount64() - started);
        std::printf("--- what it exposes:\n");
        session.dump();
        std::printf("---\n");
        for (const Step& step : komaSteps()) {
            heardInStep.clear();
            try {
                if (step.action)
                    step.action(session);
            } catch (const std::exception& error) {
                std::printf("FAILED: %s: %s\n", step.title.c_str(), error.what());
                ++failures;
                continue;
            }
            failures += session.check(step);
        }
        std::printf("--- what it exposes at the end:\n");
        session.dump();
        if (!session.running()) {
            std::printf("FAILED: the program ended by itself\n");
            ++failures;
        }
    }
    CoUninitialize();
    return failures ? 1 : 0;
}
