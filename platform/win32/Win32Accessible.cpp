/*
 * Answers screen readers that ask about the program's controls, and tells them what changed. A
 * request to a window reaches Answer, which starts COM, loads the DLL functions and hands over the
 * control's object; from there the reader moves to parents, children and neighbours through the
 * IAccessible calls. One registry, shared by these functions, ties a control to its object and to
 * a negative id; the id goes out with an event and comes back as a child number, from which
 * resolve finds the control. Registry and objects hold plain pointers, so Forget has to run before
 * a control is destroyed.
 */
#include "Win32Accessible.h"

#include "Accessibility.h"
#include "CodePage.h"
#include "Exception.h"
#include "Form.h"
#include "WideCharacters.h"
#include "Win32Window.h"
#include "Win32WindowSystem.h"
#include "WindowEvents.h"

#include <algorithm>
#include <map>
#include <ole2.h>
#include <oleacc.h>
#include <string_view>
#include <vector>

namespace {

class AccessibleObject;

// The objects made and the ids given, for the controls alive.
struct Published {
    // Null until objectOf makes it: a control that was merely named in an event has an id and no
    // object.
    AccessibleObject* object = nullptr; // one reference is the registry's
    // Zero means that publish has not given one yet.
    LONG id = 0;                        // negative: the control's in events
};

// The two maps describe the same controls: publish adds to both and Forget takes from both, so a
// change to one has to be made to the other.
struct Registry {
    std::map<const TControl*, Published> controls;
    std::map<LONG, TControl*> ids;
    // Counts down from zero, so the first control gets -1 and the second -2. A number is not given
    // again after Forget, so an old id finds nothing rather than another control.
    LONG lastId = 0;
    // Set by Answer and not cleared again; Listens reports it.
    bool asked = false;
    bool comStarted = false;
};

Registry& registry() {
    static Registry published;
    return published;
}

// Gives the control its id the first time it is seen and finds the same entry afterwards. The
// reference stays valid while other controls are added, since a std::map does not move its
// entries, but it ends with Forget.
Published& publish(TControl& control) {
    Registry& all = registry();
    // Indexing makes a missing entry with id 0, which the next test takes as new.
    Published& entry = all.controls[&control];
    if (entry.id == 0) {
        entry.id = --all.lastId;
        all.ids[entry.id] = &control;
    }
    return entry;
}

TControl* controlWithId(LONG id) {
    // Looked up with find, since indexing would leave an entry with a null control behind for an
    // unknown id.
    const auto found = registry().ids.find(id);
    return found == registry().ids.end() ? nullptr : found->second;
}

// The HWND of the form's window, or null while it has none.
HWND formHandle(const TControl& control) {
    const TForm* form = dynamic_cast<const TForm*>(&control);
    if (!form)
        form = control.ParentForm();
    if (!form)
        return nullptr;
    // The pointer form of the cast gives null for another kind of window, which callers treat like
    // a form without a handle.
    const auto* window = dynamic_cast<const Win32Window*>(&form->Window());
    return window ? window->Handle() : nullptr;
}

bool isForm(const TControl& control) {
    return dynamic_cast<const TForm*>(&control) != nullptr;
}

// Role::None, and a value outside the enumeration, end up as a plain client area.
LONG roleOf(const TControl& control) {
    switch (Accessibility::RoleOf(control)) {
    case Accessibility::Role::Window:
        // The client area of the form's window; the window itself, with its
        // title bar, is the system's object above it.
        return ROLE_SYSTEM_CLIENT;
    case Accessibility::Role::Button:
        return ROLE_SYSTEM_PUSHBUTTON;
    case Accessibility::Role::Graphic:
        return ROLE_SYSTEM_GRAPHIC;
    case Accessibility::Role::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case Accessibility::Role::Text:
        return ROLE_SYSTEM_TEXT;
    case Accessibility::Role::None:
        break;
    }
    return ROLE_SYSTEM_CLIENT;
}

// The states are bits that can stand together: a disabled, read-only control carries both. None
// set gives 0, an ordinary state.
LONG statesOf(const TControl& control) {
    const Accessibility::State state = Accessibility::StateOf(control);
    LONG states = 0;
    if (state.Invisible)
        states |= STATE_SYSTEM_INVISIBLE;
    if (state.Disabled)
        states |= STATE_SYSTEM_UNAVAILABLE;
    if (state.Focusable)
        states |= STATE_SYSTEM_FOCUSABLE;
    if (state.Focused)
        states |= STATE_SYSTEM_FOCUSED;
    if (state.ReadOnly)
        states |= STATE_SYSTEM_READONLY;
    return states;
}

// The control's place relative to its form's client area.
TRect inForm(const TControl& control) {
    // BoundsRect counts from the parent's corner, so the corners of the parents in between are
    // added. Both edges move alike and the size stays: a control at Left 10, Right 60 in a panel
    // at Left 30 comes to 40 and 90.
    TRect place = control.BoundsRect();
    // Stops before the form itself, whose own Left and Top say where the window is, not where its
    // client area starts.
    for (const TControl* parent = control.Parent(); parent && !isForm(*parent);
         parent = parent->Parent()) {
        place.Left += parent->Left();
        place.Right += parent->Left();
        place.Top += parent->Top();
        place.Bottom += parent->Top();
    }
    return place;
}

// Active Accessibility's and OLE Automation's functions, from their DLLs as
// a screen reader first asks: a reader without one loads neither.
struct Libraries {
    // Taking the type from the header's declaration keeps signature and calling convention right
    // without linking to the import library, as decltype does not use the function.
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;
};

// A library that did not load and a function it lacks end in the same exception, so a caller that
// returns has a usable pointer.
template <typename Function>
void load(HMODULE library, const char* name, Function& function) {
    const FARPROC found = library ? GetProcAddress(library, name) : nullptr;
    if (!found)
        throw Exception("スクリーンリーダーに答える関数 "_sjis + name + " がありません"_sjis);
    // By way of the type that matches every function's.
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

const Libraries& libraries() {
    static std::optional<Libraries> loaded;
    // Kept only once all three functions are found: an exception on the way leaves it empty, and
    // the next request tries again. The libraries are not freed here, as the pointers lead into
    // them.
    if (!loaded) {
        Libraries found;
        const HMODULE accessibility = LoadLibraryW(L"oleacc.dll");
        load(accessibility, "LresultFromObject", found.lresultFromObject);
        load(accessibility, "CreateStdAccessibleObject", found.createStdAccessibleObject);
        load(LoadLibraryW(L"oleaut32.dll"), "SysAllocStringLen", found.sysAllocStringLen);
        loaded = found;
    }
    return *loaded;
}

// As VariantInit leaves it.
void emptied(VARIANT* variant) {
    // Nothing old is freed: an output VARIANT arrives from the caller uninitialised, and clearing
    // it as if it held a value could release a stray pointer.
    variant->vt = VT_EMPTY;
}

BSTR toBSTR(std::wstring_view text) {
    // The length is passed along, so the text need not end in a null character. The string belongs
    // to whoever receives the answer, who frees it.
    return libraries().sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

BSTR toBSTR(const std::string& text) {
    return toBSTR(WideFromCp932(text));
}

// Overloaded by the type of the answer, so that about can clear a string and a VARIANT with the
// same call.
void reset(BSTR* answer) {
    *answer = nullptr;
}

void reset(VARIANT* answer) {
    emptied(answer);
}

// A text as an answer: none when empty, unless an empty one is an answer.
template <typename Text>
HRESULT text(const Text& given, BSTR* out, bool emptyToo = false) {
    // Leaves the output as it is, so the caller must have cleared it first; about does so.
    if (std::empty(given) && !emptyToo)
        return S_FALSE;
    *out = toBSTR(given);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT number(LONG given, VARIANT* out) {
    out->vt = VT_I4;
    out->lVal = given;
    return S_OK;
}

constexpr std::wstring_view pressName = L"押す";

// COM's interfaces have no virtual destructor: an object is destroyed by its
// own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// A screen reader's call ends here: what it raises goes to the error barrier,
// and the screen reader is told that the call failed.
template <typename Call>
HRESULT guarded(const Call& call) noexcept {
    // Set to failure beforehand: when the call raises something, the assignment is not reached and
    // this value is what goes back. Being noexcept, nothing can pass from here into COM.
    HRESULT result = E_FAIL;
    WindowEvents::Enter([&result, &call] { result = call(); });
    return result;
}

// One control as an IAccessible. It holds its control until the control
// goes (Forget); from then on every call answers that the object is gone.
class AccessibleObject final : public IAccessible {
public:
    // Does not own the control. The reference the count starts with is the registry's, given back
    // in Forget.
    explicit AccessibleObject(TControl& control) : control_(&control) {}
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // The object can outlive its control, because a screen reader may still hold references; the
    // methods therefore test control_ before they use it.
    void Forget() { control_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        // The three interfaces lie in one line of inheritance, so a single pointer serves them and
        // COM's rule that an object has one IUnknown identity holds.
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch)) ||
            IsEqualIID(iid, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
            // The reference is for the caller, who gives it back with Release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local variable because the member no longer exists after the
        // delete.
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: screen readers call IAccessible's methods themselves.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return nothing(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        // The topic is optional here: a null pointer is passed over, while a null file pointer is
        // refused in nothing.
        if (topic)
            *topic = 0;
        return nothing(child, file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return nothing(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
        if (!selected)
            return E_POINTER;
        // An empty VARIANT with S_FALSE says that nothing is selected.
        emptied(selected);
        return control_ ? S_FALSE : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override {
        return control_ ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* reached) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* hit) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Private, so that code outside the class cannot delete an object to which a screen reader
    // still holds a reference, nor put one on the stack.
    ~AccessibleObject() = default;

    // The control `child` names: this one (CHILDID_SELF), a child by its
    // number, or, for a form, one of its controls by its event id. Null for
    // none, or when this object's control is gone.
    TControl* resolve(const VARIANT& child) const;
    // The answer about `child`: this control's from `own`, a child's from
    // `call` on the child's own object, about itself.
    template <typename Call, typename Own>
    HRESULT ask(const VARIANT& child, Call call, Own own);
    // The answer about `child` in `out`: this control's from `own`, a
    // child's from its own object's `method`.
    template <typename Out, typename Own>
    HRESULT about(const VARIANT& child, Out* out,
                  HRESULT (STDMETHODCALLTYPE AccessibleObject::*method)(VARIANT, Out*), Own own);
    HRESULT nothing(const VARIANT& child, BSTR* answer);
    static void giveObject(TControl* control, VARIANT* answer);

    ULONG references_ = 1;
    TControl* control_;
};
#pragma GCC diagnostic pop

// Makes the object on first need and keeps it, so a control is represented by the same object
// until Forget. The reference returned here is not counted; whatever goes to a screen reader has
// to come from newReference.
AccessibleObject& objectOf(TControl& control) {
    Published& entry = publish(control);
    if (!entry.object)
        entry.object = new AccessibleObject(control);
    return *entry.object;
}

// Adds a count for the receiver. Without it the reader's Release would use up the registry's own
// reference and destroy the object while the registry still points to it.
IDispatch* newReference(TControl& control) {
    AccessibleObject& object = objectOf(control);
    object.AddRef();
    return &object;
}

TControl* AccessibleObject::resolve(const VARIANT& child) const {
    if (!control_ || child.vt != VT_I4)
        return nullptr;
    if (child.lVal == CHILDID_SELF)
        return control_;
    // Children are numbered from 1: with three of them, 1 gives children[0], 3 gives children[2]
    // and 4 gives null. The list is fetched anew at each call, so a number means the place at that
    // moment.
    if (child.lVal > 0) {
        const std::vector<TControl*> children = Accessibility::Children(*control_);
        return child.lVal <= static_cast<LONG>(children.size())
                   ? children[static_cast<std::size_t>(child.lVal - 1)]
                   : nullptr;
    }
    // A negative number is an id from publish. The registry spans the program's forms, so the id
    // counts only when this object is the form, the control belongs to it and is exposed.
    TControl* control = controlWithId(child.lVal);
    if (!isForm(*control_) || !control || control->ParentForm() != control_ ||
        !Accessibility::Exposed(*control))
        return nullptr;
    return control;
}

template <typename Call, typename Own>
HRESULT AccessibleObject::ask(const VARIANT& child, Call call, Own own) {
    // Tested before resolve, which gives null both for a lost control and for a bad number; the
    // reader has to be able to tell these apart.
    if (!control_)
        return CO_E_OBJNOTCONNECTED;
    TControl* control = resolve(child);
    if (!control)
        return E_INVALIDARG;
    // From here on own may use control_ without a test, since it was found above.
    if (control == control_)
        return own();
    // The child's object is asked about CHILDID_SELF, which it resolves to its own control, so the
    // passing on ends after one step.
    VARIANT self;
    emptied(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return call(objectOf(*control), self);
}

template <typename Out, typename Own>
HRESULT AccessibleObject::about(const VARIANT& child, Out* out,
                                HRESULT (STDMETHODCALLTYPE AccessibleObject::*method)(VARIANT,
                                                                                      Out*),
                                Own own) {
    return guarded([&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        // Cleared before anything can fail, so that an error or S_FALSE leaves a defined value and
        // not the caller's stray memory. A child's own method clears it once more, which changes
        // nothing.
        reset(out);
        return ask(
            child,
            [method, out](AccessibleObject& object, VARIANT self) {
                return (object.*method)(self, out);
            },
            [this, &own, out] { return own(*control_, out); });
    });
}

// For properties the controls do not have: S_FALSE for a child that exists, an error for one that
// does not.
HRESULT AccessibleObject::nothing(const VARIANT& child, BSTR* answer) {
    return guarded([&]() -> HRESULT {
        if (!answer)
            return E_POINTER;
        *answer = nullptr;
        if (!control_)
            return CO_E_OBJNOTCONNECTED;
        return resolve(child) ? S_FALSE : E_INVALIDARG;
    });
}

void AccessibleObject::giveObject(TControl* control, VARIANT* answer) {
    // With no control the answer stays empty, and the caller chooses the result code that goes
    // with it.
    emptied(answer);
    if (!control)
        return;
    answer->vt = VT_DISPATCH;
    answer->pdispVal = newReference(*control);
}

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
    return guarded([&]() -> HRESULT {
        if (!parent)
            return E_POINTER;
        *parent = nullptr;
        if (!control_)
            return CO_E_OBJNOTCONNECTED;
        if (isForm(*control_)) {
            // The system's object of the window, with its frame and title bar.
            const HWND handle = formHandle(*control_);
            if (!handle)
                return S_FALSE;
            // The function hands over a reference with the object, so none is added here, unlike
            // for a control's object below.
            return libraries().createStdAccessibleObject(handle, OBJID_WINDOW, __uuidof(IDispatch),
                                                         reinterpret_cast<void**>(parent));
        }
        TControl* above = Accessibility::Parent(*control_);
        if (!above)
            return S_FALSE;
        *parent = newReference(*above);
        return S_OK;
    });
}

HRESULT AccessibleObject::get_accChildCount(LONG* count) {
    return guarded([&]() -> HRESULT {
        if (!count)
            return E_POINTER;
        *count = 0;
        if (!control_)
            return CO_E_OBJNOTCONNECTED;
        *count = static_cast<LONG>(Accessibility::Children(*control_).size());
        return S_OK;
    });
}

HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    return guarded([&]() -> HRESULT {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!control_)
            return CO_E_OBJNOTCONNECTED;
        TControl* control = resolve(child);
        // CHILDID_SELF is refused, as an object is not its own child.
        if (!control || control == control_)
            return E_INVALIDARG;
        *object = newReference(*control);
        return S_OK;
    });
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
    return about(child, name, &AccessibleObject::get_accName, [](TControl& control, BSTR* out) {
        return text(Accessibility::Name(control), out);
    });
}

// The window's sentence on what just changed, on the object that carries it.
HRESULT AccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
    return about(child, description, &AccessibleObject::get_accDescription,
                 [](TControl& control, BSTR* out) {
                     return text(Accessibility::Description(control), out);
                 });
}

// A text's value is its text, as the system's own text boxes give theirs.
HRESULT AccessibleObject::get_accValue(VARIANT child, BSTR* value) {
    return about(child, value, &AccessibleObject::get_accValue, [](TControl& control, BSTR* out) {
        // Passing true makes an empty text box answer with an empty string and S_OK; a control
        // without text gives S_FALSE, so a reader can tell the two apart.
        return Accessibility::HasText(control) ? text(control.AccessibleText(), out, true)
                                               : S_FALSE;
    });
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    return about(child, role, &AccessibleObject::get_accRole,
                 [](TControl& control, VARIANT* out) { return number(roleOf(control), out); });
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    return about(child, state, &AccessibleObject::get_accState,
                 [](TControl& control, VARIANT* out) { return number(statesOf(control), out); });
}

// A form answers with the control that has its keyboard focus; a control
// with itself while it has it.
HRESULT AccessibleObject::get_accFocus(VARIANT* focused) {
    return guarded([&]() -> HRESULT {
        if (!focused)
            return E_POINTER;
        emptied(focused);
        if (!control_)
            return CO_E_OBJNOTCONNECTED;
        if (isForm(*control_)) {
            giveObject(Accessibility::FocusChild(*control_), focused);
        } else if (Accessibility::StateOf(*control_).Focused) {
            focused->vt = VT_I4;
            focused->lVal = CHILDID_SELF;
        }
        // Both branches leave the VARIANT empty when there is no focus to report, and that decides
        // the result.
        return focused->vt == VT_EMPTY ? S_FALSE : S_OK;
    });
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    return about(child, action, &AccessibleObject::get_accDefaultAction,
                 [](TControl& control, BSTR* out) {
                     return Accessibility::Pressable(control) ? text(pressName, out) : S_FALSE;
                 });
}

HRESULT AccessibleObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                      VARIANT child) {
    return guarded([&]() -> HRESULT {
        if (!left || !top || !width || !height)
            return E_POINTER;
        *left = *top = *width = *height = 0;
        const auto asChild = [left, top, width, height](AccessibleObject& object, VARIANT self) {
            return object.accLocation(left, top, width, height, self);
        };
        // Both rectangles count from the client area's corner, so after scaling one ClientToScreen
        // places either. Width and height are taken after scaling too, from the mapped edges.
        return ask(child, asChild, [&]() -> HRESULT {
            const HWND handle = formHandle(*control_);
            if (!handle)
                return S_FALSE;
            // The screen is in device pixels: the form's at the display's
            // scale times the zoom.
            const TRect place = Win32WindowSystem::Instance().Scale().ToDevice(
                isForm(*control_) ? control_->ClientRect() : inForm(*control_));
            POINT corner{place.Left, place.Top};
            ClientToScreen(handle, &corner);
            *left = corner.x;
            *top = corner.y;
            *width = place.Width();
            *height = place.Height();
            return S_OK;
        });
    });
}

// Among the children of this object, or of the parent from a child; the
// children as objects of their own.
HRESULT AccessibleObject::accNavigate(LONG direction, VARIANT start, VARIANT* reached) {
    return guarded([&]() -> HRESULT {
        if (!reached)
            return E_POINTER;
        emptied(reached);
        if (!control_)
            return CO_E_OBJNOTCONNECTED;
        // Either this object itself or one of its children, by number or id; the direction then
        // decides which of them makes sense.
        TControl* from = resolve(start);
        if (!from)
            return E_INVALIDARG;
        TControl* found = nullptr;
        if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
            if (from != control_)
                return S_FALSE; // a child of this object has none of its own here
            const std::vector<TControl*> children = Accessibility::Children(*control_);
            if (!children.empty())
                found = direction == NAVDIR_FIRSTCHILD ? children.front() : children.back();
        } else if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS) {
            TControl* parent = Accessibility::Parent(*from);
            if (!parent)
                return S_FALSE;
            const std::vector<TControl*> siblings = Accessibility::Children(*parent);
            // Searched by pointer, as the parent's list gives no index. Among A, B and C, next
            // from B is C and previous is A; next from C and previous from A find nothing and end
            // in S_FALSE.
            const auto at = std::find(siblings.begin(), siblings.end(), from);
            if (at != siblings.end()) {
                if (direction == NAVDIR_NEXT && at + 1 != siblings.end())
                    found = *(at + 1);
                if (direction == NAVDIR_PREVIOUS && at != siblings.begin())
                    found = *(at - 1);
            }
        } else {
            return E_NOTIMPL;
        }
        giveObject(found, reached);
        return found ? S_OK : S_FALSE;
    });
}

HRESULT AccessibleObject::accHitTest(LONG x, LONG y, VARIANT* hit) {
    return guarded([&]() -> HRESULT {
        if (!hit)
            return E_POINTER;
        emptied(hit);
        if (!control_)
            return CO_E_OBJNOTCONNECTED;
        const HWND handle = formHandle(*control_);
        if (!handle)
            return S_FALSE;
        POINT device{x, y};
        ScreenToClient(handle, &device);
        // The reverse of accLocation: from screen to client area, then from device pixels to the
        // units in which the controls' places are kept.
        const TPoint point =
            Win32WindowSystem::Instance().Scale().FromDevice(TPoint{device.x, device.y});
        // Right and Bottom lie outside: a place from Left 10 to Right 20 takes 10 to 19, so of two
        // controls side by side one at most contains the point.
        const auto contains = [&point](const TRect& place) {
            return point.X >= place.Left && point.X < place.Right && point.Y >= place.Top &&
                   point.Y < place.Bottom;
        };
        const TRect own = isForm(*control_) ? control_->ClientRect() : inForm(*control_);
        if (!contains(own))
            return S_FALSE;
        // The last child there is the one on top.
        const std::vector<TControl*> children = Accessibility::Children(*control_);
        // Searched from the back for that reason. A child's own children are not looked into; the
        // reader asks the returned object again to go deeper.
        const auto top =
            std::find_if(children.rbegin(), children.rend(),
                         [&contains](TControl* child) { return contains(inForm(*child)); });
        if (top != children.rend()) {
            giveObject(*top, hit);
        } else {
            hit->vt = VT_I4;
            hit->lVal = CHILDID_SELF;
        }
        return S_OK;
    });
}

// Pressed from the event loop, not from inside the screen reader's call: the
// press may ask a question in a modal box.
HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
    return guarded([&]() -> HRESULT {
        const auto asChild = [](AccessibleObject& object, VARIANT self) {
            return object.accDoDefaultAction(self);
        };
        return ask(child, asChild, [this]() -> HRESULT {
            if (!Accessibility::Pressable(*control_))
                return DISP_E_MEMBERNOTFOUND;
            // The id is carried, not the pointer: the control may be gone before the posted call
            // runs, and its id then finds nothing. S_OK thus says that the press was queued, not
            // that it happened.
            const LONG id = publish(*control_).id;
            Win32WindowSystem::Instance().Post([id] {
                if (TControl* pressed = controlWithId(id))
                    WindowEvents::ScreenReaderPress(*pressed);
            });
            return S_OK;
        });
    });
}

DWORD eventOf(TControl& control, AccessibleChange change) {
    switch (change) {
    case AccessibleChange::Name:
        return EVENT_OBJECT_NAMECHANGE;
    case AccessibleChange::Text:
        return EVENT_OBJECT_VALUECHANGE;
    case AccessibleChange::Visibility:
        // Showing is read as the event is raised, so the change has to be made before Tell is
        // called.
        return control.Showing() ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE;
    case AccessibleChange::Availability:
        return EVENT_OBJECT_STATECHANGE;
    case AccessibleChange::Focus:
        return EVENT_OBJECT_FOCUS;
    case AccessibleChange::Description:
        return EVENT_OBJECT_DESCRIPTIONCHANGE;
    case AccessibleChange::Children:
        return EVENT_OBJECT_REORDER;
    }
    return EVENT_OBJECT_STATECHANGE;
}

} // namespace

namespace Win32Accessible {

std::optional<LRESULT> Answer(TControl& control, WPARAM wParam, LPARAM lParam) {
    // The object id is a negative 32-bit number, but on 64-bit Windows lParam may hold it without
    // its sign extended. Cutting it to 32 bits first makes the comparison hold either way. Without
    // an answer the caller is left to handle the message.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT ||
        !Accessibility::Exposed(control))
        return std::nullopt;
    Registry& all = registry();
    if (!all.comStarted) {
        // The window's thread is the objects' apartment; COM is started only
        // once a screen reader asks, and stays for the program's life.
        const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // S_FALSE, for a thread whose COM was already started the same way, is no failure and
        // passes.
        if (FAILED(started))
            throw Exception("スクリーンリーダーに答える COM を開始できません"_sjis);
        // Set after success, so that a failed start is tried again at the next request.
        all.comStarted = true;
    }
    all.asked = true;
    const LRESULT answer =
        libraries().lresultFromObject(__uuidof(IAccessible), wParam, &objectOf(control));
    // The one number carries either an HRESULT error, which is negative, or the value the window
    // must return for the message.
    if (FAILED(static_cast<HRESULT>(answer)))
        throw Exception("スクリーンリーダーにウィンドウを渡せません"_sjis);
    return answer;
}

bool Listens() {
    return registry().asked;
}

LONG EventId(TControl& control) {
    // Events are raised on the window's client object, which is the form's, so the form is that
    // object itself. Another control goes by its negative id, which the reader passes back to the
    // form's object for resolve.
    return isForm(control) ? CHILDID_SELF : publish(control).id;
}

void Tell(TControl& control, AccessibleChange change) {
    // A form without a window has nothing to attach an event to, so the change goes untold.
    const HWND handle = formHandle(control);
    if (handle)
        NotifyWinEvent(eventOf(control, change), handle, OBJID_CLIENT, EventId(control));
}

void Forget(TControl& control) {
    Registry& all = registry();
    const auto found = all.controls.find(&control);
    // A control that was neither asked about nor named in an event has no entry, and a second call
    // for the same control ends here too.
    if (found == all.controls.end())
        return;
    // Copied, because erasing destroys the entry that found points to. Both maps are cleared
    // before COM is called, so a lookup during those calls no longer finds the control.
    const Published entry = found->second;
    all.controls.erase(found);
    all.ids.erase(entry.id);
    if (entry.object) {
        // First of the three steps, so that a call arriving during the disconnect already finds
        // the control gone.
        entry.object->Forget();
        // Screen readers that hold it are told it is gone at their next call.
        CoDisconnectObject(entry.object, 0);
        // Gives back the registry's reference, and comes last because it destroys the object when
        // no screen reader holds another.
        entry.object->Release();
    }
}

} // namespace Win32Accessible
