// intuition.library: the BOOPSI core (rootclass, class registry, objects and methods) and the public
// screen "Workbench".
#include <proto/intuition.h>
#include <proto/exec.h>
#include <standin/standin.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "internal.h"

using namespace standin;
using namespace standin::detail;

namespace {

// Each class lives in its own heap record together with the string that cl_ID points into, and the
// records are held by unique_ptr, so a Class address handed out stays valid when the registry
// vector grows.
struct ClassRec {
    Class cl;
    std::string id;
    standin::Dispatcher dispatcher;
};

// Every class made so far, rootclass included; nothing here ever removes a record.
std::vector<std::unique_ptr<ClassRec>> &classes()
{
    static std::vector<std::unique_ptr<ClassRec>> list;
    return list;
}

// Addresses of objects that have been created and not yet disposed; check_object looks pointers up
// here before any method is sent.
std::unordered_set<const void *> &objects()
{
    static std::unordered_set<const void *> set;
    return set;
}

// Instance data is kept aligned for any type, as is the object itself.
constexpr std::size_t kAlign = alignof(std::max_align_t);
// With kAlign 16, round_up(20) is 32 and round_up(32) stays 32.
constexpr std::size_t round_up(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
// Room for the struct _Object header placed in front of the pointer handed out as the Object;
// _OBJECT and OCLASS reach back into it.
constexpr std::size_t kHeader = round_up(sizeof(struct _Object));

// Shared hook entry for every class: the real dispatcher sits in h_SubEntry. The cast treats the
// hook as the Class itself, which holds only while cl_Dispatcher sits at the start of Class.
ULONG trampoline(struct Hook *hook, APTR object, APTR message)
{
    Class *cl = reinterpret_cast<Class *>(hook);
    auto d = reinterpret_cast<standin::Dispatcher>(hook->h_SubEntry);
    return d(cl, static_cast<Object *>(object), static_cast<Msg>(message));
}

// Every method goes through the class's hook, so it ends in that class's own Dispatcher via
// trampoline.
ULONG dispatch(Class *cl, Object *o, Msg msg) { return cl->cl_Dispatcher.h_Entry(&cl->cl_Dispatcher, o, msg); }

// Handles only OM_NEW and OM_DISPOSE; any other method, OM_SET and OM_GET included, returns 0.
ULONG root_dispatcher(Class *, Object *o, Msg msg)
{
    switch (msg->MethodID) {
    case OM_NEW: {
        // The object handed to OM_NEW is the class the new object belongs to.
        Class *true_class = reinterpret_cast<Class *>(o);
        // Because a subclass's cl_InstOffset already covers all its superclasses, this one block
        // holds the data of the whole chain; with kAlign 16, offset 32 and size 8 give kHeader +
        // 48 bytes, zeroed by calloc.
        const std::size_t size = kHeader + round_up(true_class->cl_InstOffset + true_class->cl_InstSize);
        unsigned char *block = static_cast<unsigned char *>(std::calloc(1, size));
        // A failed allocation returns 0, which NewObjectA hands back as a null object.
        if (!block)
            return 0;
        Object *obj = reinterpret_cast<Object *>(block + kHeader);
        _OBJECT(obj)->o_Class = true_class;
        true_class->cl_ObjectCount++;
        objects().insert(obj);
        return reinterpret_cast<ULONG>(obj);
    }
    case OM_DISPOSE: {
        OCLASS(o)->cl_ObjectCount--;
        objects().erase(o);
        // The block starts kHeader bytes before the object pointer, so that is the address calloc
        // gave.
        std::free(reinterpret_cast<unsigned char *>(o) - kHeader);
        return 0;
    }
    default:
        return 0;
    }
}

Class *make_class(const char *id, Class *super, ULONG inst_size, standin::Dispatcher d)
{
    auto rec = std::make_unique<ClassRec>();
    // Zeroing first leaves the object and subclass counts, the flags and cl_ID at zero unless set
    // below.
    std::memset(&rec->cl, 0, sizeof(rec->cl));
    rec->dispatcher = d;
    rec->cl.cl_Dispatcher.h_Entry = trampoline;
    rec->cl.cl_Dispatcher.h_SubEntry = reinterpret_cast<HOOKFUNC>(d);
    rec->cl.cl_Super = super;
    // Without an id the class stays private: cl_ID remains null, so find_class never returns it.
    if (id) {
        rec->id = id;
        rec->cl.cl_ID = rec->id.c_str();
        rec->cl.cl_Flags = CLF_INLIST;
    }
    // Subclass data starts after the superclass's, rounded up: a superclass at offset 0 with 20
    // bytes puts the subclass at 32 when kAlign is 16. Both fields are UWORD, so a sum above
    // 0xFFFF dies.
    const std::size_t offset = super ? round_up(super->cl_InstOffset + super->cl_InstSize) : 0;
    if (offset + inst_size > 0xFFFF)
        die(std::string("instance data of class ") + (id ? id : "(private)") + " is too large");
    rec->cl.cl_InstOffset = static_cast<UWORD>(offset);
    rec->cl.cl_InstSize = static_cast<UWORD>(inst_size);
    if (super)
        super->cl_SubclassCount++;
    classes().push_back(std::move(rec));
    return &classes().back()->cl;
}

Class *root_class()
{
    // Made once on first use; every public lookup calls this first so rootclass is always
    // registered before a search.
    static Class *root = make_class(ROOTCLASS, nullptr, 0, root_dispatcher);
    return root;
}

// Dies rather than dispatching on a pointer that was never created or has been disposed.
void check_object(const void *o, const char *call)
{
    if (!objects().count(o))
        die(std::string(call) + "() on an object that does not exist (disposed already?)");
}

// A fixed 1024 by 768 screen; every successful LockPubScreen returns this same object.
struct Screen workbench = {nullptr, nullptr, 0, 0, 1024, 768, 0, 0, 0,
                           reinterpret_cast<UBYTE *>(const_cast<char *>("Workbench Screen")),
                           reinterpret_cast<UBYTE *>(const_cast<char *>("Workbench Screen"))};
// Net count of public screen locks; reset_intuition sets it back to zero.
int screen_locks = 0;

} // namespace

namespace standin {

Class *find_class(const char *id)
{
    root_class();
    if (!id)
        return nullptr;
    // Linear search by exact, case-sensitive ID, skipping private classes.
    for (auto &rec : classes())
        if (rec->cl.cl_ID && rec->id == id)
            return &rec->cl;
    return nullptr;
}

Class *register_class(const char *id, Class *super, const char *super_id, ULONG inst_size, Dispatcher dispatcher)
{
    // A superclass pointer wins over super_id; with neither, the class is put under rootclass.
    if (!super)
        super = find_class(super_id ? super_id : ROOTCLASS);
    // Returns null when the superclass is unknown, the dispatcher is missing, or a public class of
    // that ID exists; a null id always makes a new private class.
    if (!super || !dispatcher || (id && find_class(id)))
        return nullptr;
    return make_class(id, super, inst_size, dispatcher);
}

int live_objects() { return static_cast<int>(objects().size()); }

int pubscreen_locks() { return screen_locks; }

namespace detail {
void reset_intuition() { screen_locks = 0; }
} // namespace detail

} // namespace standin


Object *NewObjectA(Class *classPtr, ClassID classID, const struct TagItem *tagList)
{
    Class *cl = classPtr ? classPtr : find_class(classID);
    if (!cl)
        return nullptr;
    // OM_NEW is sent with the class itself in the object slot; the call travels down the
    // superclasses to root_dispatcher, which allocates. No GadgetInfo is given.
    struct opSet msg = {OM_NEW, const_cast<struct TagItem *>(tagList), nullptr};
    return reinterpret_cast<Object *>(dispatch(cl, reinterpret_cast<Object *>(cl), reinterpret_cast<Msg>(&msg)));
}

void DisposeObject(APTR object)
{
    if (!object)
        return;
    check_object(object, "DisposeObject");
    // The OM_DISPOSE message is only its method ID, so a lone ULONG serves as the Msg.
    ULONG method = OM_DISPOSE;
    Object *o = static_cast<Object *>(object);
    dispatch(OCLASS(o), o, reinterpret_cast<Msg>(&method));
}

ULONG SetAttrsA(APTR object, const struct TagItem *tagList)
{
    if (!object)
        return 0;
    check_object(object, "SetAttrs");
    struct opSet msg = {OM_SET, const_cast<struct TagItem *>(tagList), nullptr};
    Object *o = static_cast<Object *>(object);
    return dispatch(OCLASS(o), o, reinterpret_cast<Msg>(&msg));
}

ULONG SetGadgetAttrsA(struct Gadget *gadget, struct Window *window, struct Requester *requester,
                      const struct TagItem *tagList)
{
    if (!gadget)
        return 0;
    check_object(gadget, "SetGadgetAttrs");
    // A gadget changed inside a window learns about the window, so it can redraw itself at once.
    struct GadgetInfo info;
    std::memset(&info, 0, sizeof(info));
    info.gi_Window = window;
    info.gi_Requester = requester;
    info.gi_Screen = window ? window->WScreen : nullptr;
    // The GadgetInfo is passed only when a window is given; without one the message carries null.
    struct opSet msg = {OM_SET, const_cast<struct TagItem *>(tagList), window ? &info : nullptr};
    Object *o = reinterpret_cast<Object *>(gadget);
    return dispatch(OCLASS(o), o, reinterpret_cast<Msg>(&msg));
}

ULONG GetAttr(ULONG attrID, APTR object, ULONG *storagePtr)
{
    if (!object)
        return 0;
    check_object(object, "GetAttr");
    // The dispatcher's return is the result; rootclass alone answers 0 and leaves storagePtr
    // untouched.
    struct opGet msg = {OM_GET, attrID, storagePtr};
    Object *o = static_cast<Object *>(object);
    return dispatch(OCLASS(o), o, reinterpret_cast<Msg>(&msg));
}

ULONG DoMethodA(Object *object, Msg msg)
{
    if (!object)
        return 0;
    check_object(object, "DoMethod");
    return dispatch(OCLASS(object), object, msg);
}

// Behaves exactly as DoMethodA.
ULONG IDoMethodA(Object *object, Msg msg)
{
    if (!object)
        return 0;
    check_object(object, "IDoMethod");
    return dispatch(OCLASS(object), object, msg);
}

ULONG DoSuperMethodA(Class *cl, Object *object, Msg msg)
{
    // Returns 0 for null arguments or for rootclass, which has no superclass.
    if (!cl || !object || !cl->cl_Super)
        return 0;
    return dispatch(cl->cl_Super, object, msg);
}

ULONG CoerceMethodA(Class *cl, Object *object, Msg msg)
{
    // Sends the method to the given class whatever class the object belongs to.
    if (!cl || !object)
        return 0;
    return dispatch(cl, object, msg);
}

struct Screen *LockPubScreen(CONST_STRPTR name)
{
    // The "screen" injection makes every lock fail.
    if (failing("screen"))
        return nullptr;
    // Only a null name or the exact, case-sensitive name "Workbench" finds the screen.
    if (name && std::strcmp(name, "Workbench") != 0)
        return nullptr;
    screen_locks++;
    return &workbench;
}

void UnlockPubScreen(CONST_STRPTR name, struct Screen *screen)
{
    // Nothing to unlock when both are null; a name with a null screen still releases one lock.
    if (!screen && !name)
        return;
    if (screen && screen != &workbench)
        die("UnlockPubScreen() of a screen that is not a public screen");
    // The count never goes below zero; an unmatched unlock dies.
    if (screen_locks == 0)
        die("UnlockPubScreen() without a matching LockPubScreen()");
    screen_locks--;
}
