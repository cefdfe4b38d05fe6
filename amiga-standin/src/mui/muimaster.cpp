// muimaster.library and the MUI classes the installer uses (Application, Window, Group, Image, Text,
// String, Gauge), on the stand-in's BOOPSI core.
//
// What the user would have seen goes to the transcript: the application and the window when they
// appear, each screen once a group change of an open window is finished (MUIM_Group_ExitChange),
// gauge changes on a shown gauge, the application's sleep, the path field written by the program,
// and every requester. User input comes from the script: the application takes the next action each
// time the program waits for the application's signal, and turns it into what MUI would do (a button
// press sets MUIA_Pressed, a close sets MUIA_Window_CloseRequest, typing replaces the string's
// contents), so the program's notifications deliver the return identifiers.
//
// Mistakes that crash or misbehave on the real system stop the program with a message: an object
// added to a group of an open window outside InitChange/ExitChange, an object disposed while still
// a member of a group, an object added twice, a format string that reads an argument that was not
// given.

#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>

#include <standin/standin.h>

#include "../internal.h"
#include "mui_standin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace standin {
namespace mui {
namespace {

using standin::detail::die;

// One kind per class this file registers; kClasses ties each to its class ID string, and the
// dispatcher finds an object's kind by that ID.
enum class Kind { Application, Window, Group, Image, Text, String, Gauge };

struct ClassInfo {
    const char *name;
    Kind kind;
};
// Used by register_classes to make every class, by kind_of_class to recognise one by its ID, and
// by kind_name to turn a kind back into the ID.
const ClassInfo kClasses[] = {
    {MUIC_Application, Kind::Application}, {MUIC_Window, Kind::Window}, {MUIC_Group, Kind::Group},
    {MUIC_Image, Kind::Image},             {MUIC_Text, Kind::Text},     {MUIC_String, Kind::String},
    {MUIC_Gauge, Kind::Gauge},
};

// Set by MUI_MakeObjectA on the Text objects it makes, so that view_of can tell buttons and labels
// from plain text.
enum class Role { Plain, Label, Button };

// One MUIM_Notify: when attribute takes value (or any value for MUIV_EveryTime), message, the
// method words copied at registration, is sent to target.
struct Notification {
    ULONG attribute;
    ULONG value;
    Object *target;
    std::vector<ULONG> message;
};

// The state behind every MUI object; the instance data of each class holds only a pointer to it,
// set in do_new and cleared in do_dispose.
struct MuiObject {
    Kind kind;
    Object *self = nullptr;
    // Every attribute given at creation or set later, last value winning; do_get falls back to it,
    // and view_of and report_screen read tags such as MUIA_FrameTitle from it.
    std::map<ULONG, ULONG> given;
    std::vector<Notification> notifications;
    // Non-null while the object is a member of a group, window or application; adding it again or
    // disposing it while set stops the program.
    MuiObject *parent = nullptr;
    std::vector<Object *> children; // group children, a window's root, an application's windows

    // Text.mui and String.mui keep their own copy of the contents.
    std::string contents;
    // Counts the terminator, so at most max_len - 1 characters are kept: 80 keeps 79, and 0 keeps
    // any length.
    ULONG max_len = 80;
    Role role = Role::Plain;
    // Gauge.mui
    LONG current = 0;
    // Stored from MUIA_Gauge_Max and answered by OM_GET; current is not clamped to it.
    LONG max = 100;
    // Group.mui
    int change_depth = 0;
    // Window.mui
    bool open = false;
    // Application.mui
    int sleep = 0;
    // Allocated for an application in do_new; -1 means none, and wait_hook then ignores every
    // wait.
    BYTE signal = -1;
    // Filled by MUIM_Application_ReturnID, usually from a notification, and handed out one per
    // MUIM_Application_Input in first-in order.
    std::deque<ULONG> return_ids;
    // Script actions taken in wait_hook; MUIM_Application_Input performs them only while no return
    // identifier is waiting.
    std::deque<Action> pending;
};

// The most recently created application; only its signal is watched, and do_dispose clears it only
// when that application goes.
MuiObject *g_application = nullptr;
// Called in wait_hook just before the next script action is taken.
std::function<void()> g_observer;
// Group changes made while shown and groups disposed on their own; read with change_log, emptied
// with clear_change_log.
std::vector<std::string> g_change_log;
// Counts the waits answered with a close after the script ran out, since the application was made;
// past 100 the program is stopped.
int g_waits_without_script = 0;
// MUIM_Application_Input calls that returned 0 since the last wait for the signal; wait_hook
// resets it.
int g_inputs_without_wait = 0;
// Non-zero while dispose_children runs, so groups disposed along with their parent are kept out of
// the change log.
int g_nested_dispose = 0; // disposals of children by their parent

const char *kind_name(Kind kind)
{
    for (const ClassInfo &c : kClasses)
        if (c.kind == kind)
            return c.name;
    return "?";
}

// Matches the class ID by string, so a null class, a class without an ID or any other BOOPSI class
// answers false.
bool kind_of_class(const Class *cl, Kind *kind)
{
    if (!cl || !cl->cl_ID)
        return false;
    for (const ClassInfo &c : kClasses)
        if (std::strcmp(cl->cl_ID, c.name) == 0) {
            *kind = c.kind;
            return true;
        }
    return false;
}

// Null for a null object and for an object already disposed (do_dispose clears the pointer); an
// object of a foreign class stops the program.
MuiObject *data(Object *o)
{
    if (!o)
        return nullptr;
    Class *cl = OCLASS(o);
    Kind kind;
    if (!kind_of_class(cl, &kind))
        die("MUI: an object that is not a MUI object was given where a MUI object is expected");
    return *static_cast<MuiObject **>(INST_DATA(cl, o));
}

const char *str(ULONG v) { return reinterpret_cast<const char *>(v); }

// A null pointer gives an empty string.
std::string text_of(ULONG v) { return v ? std::string(str(v)) : std::string(); }

// A label as the user sees it: the first underscore marks the following letter as the keyboard
// shortcut (underlined) and is not shown itself.
std::string visible(const std::string &label)
{
    // Only the first underscore counts: "_Next" shows "Next", "Pro_ceed" shows "Proceed", and
    // "Go_" is left as it is because nothing follows.
    std::string::size_type u = label.find('_');
    if (u == std::string::npos || u + 1 >= label.size())
        return label;
    return label.substr(0, u) + label.substr(u + 1);
}

// The formatting of exec's RawDoFmt as MUI uses it for requester bodies and gauge texts: each
// conversion takes the next argument of the array.
std::string format(const char *fmt, const ULONG *args, const char *what)
{
    std::string out;
    if (!fmt)
        return out;
    // Index into args; every conversion, %c and %s included, takes one whole array element whether
    // or not it has an 'l'.
    std::size_t next = 0;
    for (const char *p = fmt; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // start keeps the '%' so that an unknown conversion can be copied out as written.
        const char *start = p++;
        if (*p == '%') {
            out += '%';
            continue;
        }
        bool left = false, zero = false;
        // '-' asks for left justification and '0' for zero padding; both may come in any order and
        // any number.
        for (; *p == '-' || *p == '0'; ++p)
            (*p == '-' ? left : zero) = true;
        int width = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            width = width * 10 + (*p - '0');
        // -1 means no precision; it only cuts strings.
        int precision = -1;
        if (*p == '.') {
            precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p)
                precision = precision * 10 + (*p - '0');
        }
        bool is_long = false;
        if (*p == 'l') {
            is_long = true;
            ++p;
        }
        char conversion = *p;
        // strchr also finds the terminator, so conversion == 0 is tested as well: "50%" ends with
        // the "%" appended, and "%q" is shown as "%q".
        if (!std::strchr("dDuUxXcsb", conversion) || conversion == 0) {
            // Not a conversion: shown as written.
            out.append(start, p - start + (conversion ? 1 : 0));
            if (!conversion)
                break;
            continue;
        }
        if (!args)
            die(std::string("MUI: the format of ") + what + " reads an argument that was not given: \"" + fmt + "\"");
        ULONG arg = args[next++];
        std::string piece;
        char buffer[64];
        switch (conversion) {
        case 'd':
        case 'D':
            // Without 'l' only the low 16 bits count, signed: 0xFFFF prints -1 and 70000 prints
            // 4464; "%ld" prints 70000.
            std::snprintf(buffer, sizeof buffer, "%ld", is_long ? static_cast<long>(arg) : static_cast<long>(static_cast<WORD>(arg)));
            piece = buffer;
            break;
        case 'u':
        case 'U':
            std::snprintf(buffer, sizeof buffer, "%lu", is_long ? arg : static_cast<ULONG>(static_cast<UWORD>(arg)));
            piece = buffer;
            break;
        case 'x':
        case 'X':
            std::snprintf(buffer, sizeof buffer, conversion == 'x' ? "%lx" : "%lX", is_long ? arg : static_cast<ULONG>(static_cast<UWORD>(arg)));
            piece = buffer;
            break;
        case 'c':
            // Only the low byte of the argument is used.
            piece = std::string(1, static_cast<char>(arg));
            break;
        case 's':
        // %b is read like %s: the argument is taken as a pointer to a C string, and a null pointer
        // prints nothing.
        case 'b':
            piece = text_of(arg);
            if (precision >= 0 && piece.size() > static_cast<std::size_t>(precision))
                piece.resize(precision);
            break;
        }
        // Padding reaches the width; zeros only without '-': "%05ld" of 42 gives "00042" and
        // "%-5s" of "ab" gives "ab   ".
        if (static_cast<int>(piece.size()) < width) {
            std::string pad(width - piece.size(), zero && !left ? '0' : ' ');
            piece = left ? piece + pad : pad + piece;
        }
        out += piece;
    }
    return out;
}

// Starts at m itself and follows the parents; null when no window holds the object.
MuiObject *window_of(MuiObject *m)
{
    for (MuiObject *p = m; p; p = p->parent)
        if (p->kind == Kind::Window)
            return p;
    return nullptr;
}

// An object is on screen only while its window is open; gauge events and the InitChange rule
// depend on this.
bool shown(MuiObject *m)
{
    MuiObject *w = window_of(m);
    return w && w->open;
}

// InfoText is formatted with current as its only argument: "%ld %%" with current 40 gives "40 %";
// without an InfoText the text is empty.
std::string gauge_text(const MuiObject *g)
{
    auto it = g->given.find(MUIA_Gauge_InfoText);
    if (it == g->given.end() || !it->second)
        return std::string();
    ULONG args[1] = {static_cast<ULONG>(g->current)};
    return format(str(it->second), args, "MUIA_Gauge_InfoText");
}

// Depth first, parent before children, so "first" in view_of means first in this order.
void collect(MuiObject *m, std::vector<MuiObject *> &out)
{
    out.push_back(m);
    for (Object *c : m->children)
        collect(data(c), out);
}

// The parts of one screen as the transcript names them; any of them may be missing.
struct ScreenView {
    std::vector<MuiObject *> objects;
    MuiObject *frame = nullptr, *text = nullptr, *label = nullptr, *left = nullptr, *right = nullptr;
    MuiObject *gauge = nullptr, *path = nullptr, *browse = nullptr;
};

// Picks the first framed group, first plain text, first label, first and last button, first
// RelVerify image (the browse button), first string and first gauge below the window's root.
ScreenView view_of(MuiObject *window)
{
    ScreenView v;
    if (!window->children.empty())
        collect(data(window->children.front()), v.objects);
    for (MuiObject *m : v.objects) {
        switch (m->kind) {
        case Kind::Group:
            if (!v.frame && m->given.count(MUIA_FrameTitle))
                v.frame = m;
            break;
        case Kind::Text:
            if (m->role == Role::Button) {
                // The first button found is left and the last is right, so a single button is
                // both.
                if (!v.left)
                    v.left = m;
                v.right = m;
            } else if (m->role == Role::Label) {
                if (!v.label)
                    v.label = m;
            } else if (!v.text) {
                v.text = m;
            }
            break;
        case Kind::Image: {
            auto it = m->given.find(MUIA_InputMode);
            if (!v.browse && it != m->given.end() && static_cast<LONG>(it->second) == MUIV_InputMode_RelVerify)
                v.browse = m;
            break;
        }
        case Kind::String:
            if (!v.path)
                v.path = m;
            break;
        case Kind::Gauge:
            if (!v.gauge)
                v.gauge = m;
            break;
        default:
            break;
        }
    }
    return v;
}

// One "screen" event for what an open window shows now; nothing while only the logo is there.
void report_screen(MuiObject *window)
{
    ScreenView v = view_of(window);
    if (!v.left && !v.gauge && !v.text)
        return;
    std::string frame = v.frame ? text_of(v.frame->given[MUIA_FrameTitle]) : std::string();
    std::string label = v.label ? visible(v.label->contents) : std::string();
    std::string left = v.left ? visible(v.left->contents) : std::string();
    std::string right = v.right ? visible(v.right->contents) : std::string();
    std::string gtext = v.gauge ? gauge_text(v.gauge) : std::string();
    transcript_event("screen", {
        Field("number", v.path ? 1 : 2),
        v.frame ? Field("frame", frame) : Field("frame", nullptr),
        v.text ? Field("text", v.text->contents) : Field("text", nullptr),
        v.label ? Field("label", label) : Field("label", nullptr),
        v.left ? Field("left", left) : Field("left", nullptr),
        v.right ? Field("right", right) : Field("right", nullptr),
        Field("left_enabled", v.left != nullptr),
        v.gauge ? Field("gauge", static_cast<long>(v.gauge->current)) : Field("gauge", nullptr),
        v.gauge ? Field("gauge_text", gtext) : Field("gauge_text", nullptr),
        v.path ? Field("path", v.path->contents) : Field("path", nullptr),
    });
}

// Matching notifications are copied out first, so a method they run can add notifications without
// disturbing the loop; a null target is skipped.
void trigger(MuiObject *m, ULONG attribute, ULONG value)
{
    std::vector<Notification> matching;
    for (const Notification &n : m->notifications)
        if (n.attribute == attribute && (n.value == value || n.value == MUIV_EveryTime))
            matching.push_back(n);
    for (Notification &n : matching) {
        if (!n.target)
            continue;
        // Substitution works on a copy, so the stored notification keeps MUIV_EveryTime for the
        // next trigger.
        std::vector<ULONG> message = n.message;
        for (ULONG &w : message)
            if (w == MUIV_EveryTime && &w != &message.front())
                w = value; // the trigger value stands in for MUIV_TriggerValue
        DoMethodA(n.target, reinterpret_cast<Msg>(message.data()));
    }
}

// Only String objects are cut: with max_len 4, "abcdef" becomes "abc"; Text objects keep all of
// it.
void set_contents(MuiObject *m, ULONG value)
{
    std::string text = text_of(value);
    if (m->kind == Kind::String && m->max_len > 0 && text.size() > m->max_len - 1)
        text.resize(m->max_len - 1);
    m->contents = text;
}

// One attribute given at creation (initial) or set later.
void apply(MuiObject *m, ULONG attribute, ULONG value, bool initial)
{
    m->given[attribute] = value;
    switch (attribute) {
    case MUIA_Text_Contents:
        if (m->kind == Kind::Text)
            set_contents(m, value);
        break;
    case MUIA_String_MaxLen:
        if (m->kind == Kind::String)
            m->max_len = value;
        break;
    case MUIA_String_Contents:
        if (m->kind == Kind::String) {
            set_contents(m, value);
            // Contents given at creation and text typed through perform make no "path" event; only
            // a later set by the program does.
            if (!initial)
                transcript_event("path", {Field("text", m->contents)});
        }
        break;
    case MUIA_Gauge_Max:
        if (m->kind == Kind::Gauge)
            m->max = static_cast<LONG>(value);
        break;
    case MUIA_Gauge_Current:
        if (m->kind == Kind::Gauge) {
            LONG v = static_cast<LONG>(value);
            // A gauge event needs a new value and an open window: setting 40 twice logs once.
            bool changed = v != m->current;
            m->current = v;
            if (!initial && changed && shown(m))
                transcript_event("gauge", {Field("value", static_cast<long>(v)), Field("text", gauge_text(m))});
        }
        break;
    case MUIA_Application_Sleep:
        if (m->kind == Kind::Application && !initial) {
            int before = m->sleep;
            // Sleep nests as a counter that never goes below 0; "busy" is logged only on the way
            // between 0 and non-zero, so TRUE, TRUE, FALSE logs "on" once and the second FALSE
            // logs "off".
            m->sleep = value ? m->sleep + 1 : std::max(0, m->sleep - 1);
            if ((before == 0) != (m->sleep == 0))
                transcript_event("busy", {Field("on", m->sleep > 0)});
        }
        break;
    case MUIA_Window_Open:
        if (m->kind == Kind::Window && !initial) {
            // Opening an open window does nothing, so "window" and the first screen appear once
            // for each opening.
            if (value && !m->open) {
                // A window opens only as a member of an application.
                if (!m->parent || m->parent->kind != Kind::Application)
                    break;
                m->open = true;
                transcript_event("window", {Field("title", text_of(m->given[MUIA_Window_Title]))});
                report_screen(m);
            } else if (!value) {
                m->open = false;
            }
        }
        break;
    default:
        break;
    }
    if (!initial)
        trigger(m, attribute, value);
}

// The list is swapped out and each parent is cleared before disposal, so the child's do_dispose
// passes its membership check.
void dispose_children(MuiObject *m)
{
    std::vector<Object *> children;
    children.swap(m->children);
    ++g_nested_dispose;
    for (Object *c : children) {
        data(c)->parent = nullptr;
        DisposeObject(c);
    }
    --g_nested_dispose;
}

// Objects handed to a new object (group children, a window's root, an application's windows).
bool owned_tag(Kind kind, Tag tag)
{
    return (tag == MUIA_Group_Child && kind == Kind::Group) || (tag == MUIA_Window_RootObject && kind == Kind::Window) ||
           (tag == MUIA_Application_Window && kind == Kind::Application);
}

MuiObject *application_of_window(MuiObject *w) { return w && w->parent && w->parent->kind == Kind::Application ? w->parent : nullptr; }

// TRUE then FALSE, as a click and release; notifications on either value run, typically the FALSE
// one returning an identifier.
void press(MuiObject *m)
{
    apply(m, MUIA_Pressed, TRUE, false);
    apply(m, MUIA_Pressed, FALSE, false);
}

// What one user action does to the application's open window.
void perform(MuiObject *app, const Action &action)
{
    MuiObject *window = nullptr;
    for (Object *w : app->children)
        if (data(w)->open) {
            window = data(w);
            break;
        }
    if (!window)
        return;
    ScreenView v = view_of(window);
    switch (action.kind) {
    case Action::Close:
        // A close is passed on even while the application sleeps.
        apply(window, MUIA_Window_CloseRequest, TRUE, false);
        break;
    case Action::PressLeft:
    case Action::PressRight:
    case Action::PressBrowse: {
        if (app->sleep > 0)
            break; // a sleeping application's window takes no input
        // A missing target, such as a screen without a browse image, drops the press.
        MuiObject *target = action.kind == Action::PressLeft ? v.left : action.kind == Action::PressRight ? v.right : v.browse;
        if (target)
            press(target);
        break;
    }
    case Action::Type:
        // Typed text is cut to the field's limit and the MUIA_String_Contents notifications run
        // with the new text, but given is not updated and no "path" event is written.
        if (app->sleep == 0 && v.path) {
            set_contents(v.path, reinterpret_cast<ULONG>(action.text.c_str()));
            trigger(v.path, MUIA_String_Contents, reinterpret_cast<ULONG>(v.path->contents.c_str()));
        }
        break;
    default:
        break; // Escape means nothing to a MUI window; asl answers belong to asl requesters.
    }
}

// Called with the signals a wait is for; it acts only when the application's signal is among them,
// queues one action and signals the task itself so that the wait returns at once.
void wait_hook(ULONG signal_set)
{
    MuiObject *app = g_application;
    if (!app || app->signal < 0 || !(signal_set & (1UL << app->signal)))
        return;
    if (g_observer)
        g_observer();
    std::optional<Action> action = script_next();
    if (!action) {
        // The script is used up: the user closes the window.
        if (++g_waits_without_script > 100)
            die("MUI: the script is used up and the program keeps waiting for input after 100 close requests");
        // Once the script has run out, each wait is answered with a synthesised Close action.
        action = Action{Action::Close, std::string(), std::string(), std::string("close")};
    }
    g_inputs_without_wait = 0;
    app->pending.push_back(*action);
    // The action is performed later, by the next MUIM_Application_Input.
    Signal(FindTask(nullptr), 1UL << app->signal);
}

// A first pass collects the owned objects from the tags, following TAG_MORE and TAG_SKIP by hand;
// a null owned tag means a nested creation failed.
ULONG do_new(Class *cl, Object *obj, struct opSet *msg, Kind kind)
{
    std::vector<Object *> owned;
    bool missing_child = false;
    for (const struct TagItem *t = msg->ops_AttrList; t && t->ti_Tag != TAG_DONE; ++t) {
        if (t->ti_Tag == TAG_MORE) {
            t = reinterpret_cast<const struct TagItem *>(t->ti_Data);
            if (!t)
                break;
            // Steps back one so that the loop's ++t lands on the first item of the continued list.
            --t;
            continue;
        }
        if (t->ti_Tag == TAG_SKIP) {
            // Jumps over ti_Data items; the loop's ++t then steps past the TAG_SKIP item itself.
            t += t->ti_Data;
            continue;
        }
        if (owned_tag(kind, t->ti_Tag)) {
            if (t->ti_Data)
                owned.push_back(reinterpret_cast<Object *>(t->ti_Data));
            else
                missing_child = true;
        }
    }
    // Checked before anything is created, so nothing is made when an object is claimed a second
    // time.
    for (Object *o : owned)
        if (data(o)->parent)
            die(std::string("MUI: a new ") + kind_name(kind) + " was given an object that already belongs to another one");

    // A missing child, or the test switch "window" for windows, fails creation before the
    // superclass is asked.
    bool fail = missing_child || (kind == Kind::Window && standin::failing("window"));
    Object *o = fail ? nullptr : reinterpret_cast<Object *>(DoSuperMethodA(cl, obj, reinterpret_cast<Msg>(msg)));
    if (!o) {
        // As MUI does, the objects given to an object that cannot be created are disposed with it, so
        // that a nested creation never leaks.
        for (Object *c : owned)
            DisposeObject(c);
        return 0;
    }
    MuiObject *m = new MuiObject;
    m->kind = kind;
    m->self = o;
    *static_cast<MuiObject **>(INST_DATA(cl, o)) = m;

    // MaxLen first, so that the contents given with it are cut to it.
    ULONG max_len = detail::tag_data(MUIA_String_MaxLen, 0, msg->ops_AttrList);
    if (kind == Kind::String && max_len)
        m->max_len = max_len;
    struct TagItem *list = msg->ops_AttrList;
    // All remaining tags are applied as initial, in order, so creation runs no notifications and
    // writes no "path" or "gauge" events.
    while (struct TagItem *t = detail::next_tag(&list))
        if (!owned_tag(kind, t->ti_Tag))
            apply(m, t->ti_Tag, t->ti_Data, true);
    // Children are attached only after the attributes, in the order the tags gave them.
    for (Object *c : owned) {
        data(c)->parent = m;
        m->children.push_back(c);
    }
    if (kind == Kind::Application) {
        // Each application gets its own signal; finding none stops the program.
        m->signal = AllocSignal(-1);
        if (m->signal < 0)
            die("MUI: no free signal for the application");
        // A newer application replaces the older as the one watched, and both counters start
        // again.
        g_application = m;
        g_waits_without_script = 0;
        g_inputs_without_wait = 0;
        set_wait_hook(wait_hook);
        transcript_event("application", {Field("title", text_of(m->given[MUIA_Application_Title]))});
    }
    return reinterpret_cast<ULONG>(o);
}

// A member must be removed before disposal. Windows are closed first, an application closes its
// windows, children are disposed, and then the state is freed and its pointer cleared so that
// later methods to the object stop the program in dispatch.
ULONG do_dispose(Class *cl, Object *o, Msg msg)
{
    MuiObject *m = data(o);
    if (m->parent)
        die(std::string("MUI: a ") + kind_name(m->kind) + " was disposed while it still belongs to a " + kind_name(m->parent->kind) +
            " (remove it first)");
    // Only groups disposed on their own are logged, not groups disposed along with their parent.
    if (m->kind == Kind::Group && g_nested_dispose == 0)
        g_change_log.push_back(std::string("Dispose ") + kind_name(m->kind));
    if (m->kind == Kind::Window)
        m->open = false;
    if (m->kind == Kind::Application) {
        for (Object *w : m->children)
            data(w)->open = false;
    }
    dispose_children(m);
    if (m->kind == Kind::Application) {
        // Waits stay hooked unless this is the watched application.
        if (g_application == m) {
            g_application = nullptr;
            set_wait_hook(nullptr);
        }
        if (m->signal >= 0)
            FreeSignal(m->signal);
    }
    delete m;
    *static_cast<MuiObject **>(INST_DATA(cl, o)) = nullptr;
    return DoSuperMethodA(cl, o, msg);
}

// Answers TRUE only for a known attribute and writes storage only then. A contents pointer points
// into the object's own string and lasts until the contents change or the object is disposed. Any
// other attribute answers with the last value given or set.
ULONG do_get(MuiObject *m, struct opGet *msg)
{
    ULONG value = 0;
    bool known = true;
    switch (msg->opg_AttrID) {
    case MUIA_Text_Contents:
    case MUIA_String_Contents:
        if (m->kind == Kind::Text || m->kind == Kind::String)
            value = reinterpret_cast<ULONG>(m->contents.c_str());
        else
            known = false;
        break;
    case MUIA_Gauge_Current:
        value = static_cast<ULONG>(m->current);
        known = m->kind == Kind::Gauge;
        break;
    case MUIA_Gauge_Max:
        value = static_cast<ULONG>(m->max);
        known = m->kind == Kind::Gauge;
        break;
    case MUIA_Window_Open:
        value = m->open;
        known = m->kind == Kind::Window;
        break;
    case MUIA_Application_Sleep:
        // The sleep counter reads as a boolean.
        value = m->sleep > 0;
        known = m->kind == Kind::Application;
        break;
    default: {
        auto it = m->given.find(msg->opg_AttrID);
        known = it != m->given.end();
        if (known)
            value = it->second;
    }
    }
    if (known && msg->opg_Storage)
        *msg->opg_Storage = value;
    return known;
}

// Only groups take members, and a group in an open window only between InitChange and ExitChange;
// changes to a shown group are logged.
ULONG do_member(MuiObject *m, ULONG method, Object *child)
{
    if (m->kind != Kind::Group)
        die(std::string("MUI: OM_ADDMEMBER/OM_REMMEMBER sent to a ") + kind_name(m->kind));
    if (!child)
        die("MUI: OM_ADDMEMBER/OM_REMMEMBER without an object");
    MuiObject *c = data(child);
    bool live = shown(m);
    if (live && m->change_depth == 0)
        die("MUI: the children of a group in an open window were changed outside MUIM_Group_InitChange/ExitChange");
    if (method == OM_ADDMEMBER) {
        if (c->parent)
            die(std::string("MUI: OM_ADDMEMBER of a ") + kind_name(c->kind) + " that already belongs to a group");
        c->parent = m;
        m->children.push_back(child);
        if (live)
            g_change_log.push_back(std::string("AddMember ") + kind_name(c->kind));
    } else {
        // Removing needs the object to be a direct child of this group.
        auto it = std::find(m->children.begin(), m->children.end(), child);
        if (it == m->children.end())
            die(std::string("MUI: OM_REMMEMBER of a ") + kind_name(c->kind) + " that is not a child of this group");
        m->children.erase(it);
        c->parent = nullptr;
        if (live)
            g_change_log.push_back(std::string("RemMember ") + kind_name(c->kind));
    }
    return TRUE;
}

// OM_NEW and OM_DISPOSE are handled before the state lookup because OM_NEW has no state yet; every
// other method to a disposed object stops the program.
ULONG dispatch(Class *cl, Object *o, Msg msg)
{
    Kind kind;
    if (!kind_of_class(cl, &kind))
        die("MUI: dispatcher called for a class it does not know");
    switch (msg->MethodID) {
    case OM_NEW:
        return do_new(cl, o, reinterpret_cast<struct opSet *>(msg), kind);
    case OM_DISPOSE:
        return do_dispose(cl, o, msg);
    default:
        break;
    }
    MuiObject *m = data(o);
    if (!m)
        die("MUI: method sent to a disposed object");
    switch (msg->MethodID) {
    case OM_SET:
    case OM_UPDATE: {
        struct TagItem *list = reinterpret_cast<struct opSet *>(msg)->ops_AttrList;
        // Each tag is applied as a later change, in order, with its own notifications.
        while (struct TagItem *t = detail::next_tag(&list))
            apply(m, t->ti_Tag, t->ti_Data, false);
        return 0;
    }
    case OM_GET:
        return do_get(m, reinterpret_cast<struct opGet *>(msg));
    case OM_ADDMEMBER:
    case OM_REMMEMBER:
        return do_member(m, msg->MethodID, reinterpret_cast<struct opMember *>(msg)->opam_Object);
    case MUIM_Notify: {
        // The message words: 0 the method, 1 the attribute, 2 the value, 3 the target, 4 the count
        // of words that follow, then the method to send. {MUIM_Notify, MUIA_Pressed, FALSE, app,
        // 2, MUIM_Application_ReturnID, 3} stores {MUIM_Application_ReturnID, 3}.
        const ULONG *w = reinterpret_cast<const ULONG *>(msg);
        Notification n;
        n.attribute = w[1];
        n.value = w[2];
        n.target = reinterpret_cast<Object *>(w[3]);
        n.message.assign(w + 5, w + 5 + w[4]);
        if (n.message.empty())
            die("MUI: MUIM_Notify without a method");
        m->notifications.push_back(n);
        return TRUE;
    }
    // InitChange nests and is counted even when the group is not shown; it is logged only when
    // shown.
    case MUIM_Group_InitChange:
        if (m->kind != Kind::Group)
            return 0;
        if (shown(m))
            g_change_log.push_back("InitChange");
        ++m->change_depth;
        return TRUE;
    case MUIM_Group_ExitChange:
        if (m->kind != Kind::Group)
            return 0;
        if (m->change_depth == 0)
            die("MUI: MUIM_Group_ExitChange without MUIM_Group_InitChange");
        // Only the outermost ExitChange of a shown group logs and reports the new screen.
        if (--m->change_depth == 0 && shown(m)) {
            g_change_log.push_back("ExitChange");
            report_screen(window_of(m));
        }
        return TRUE;
    case MUIM_Application_ReturnID:
        if (m->kind != Kind::Application)
            return 0;
        m->return_ids.push_back(reinterpret_cast<struct MUIP_Application_ReturnID *>(msg)->retid);
        return TRUE;
    case MUIM_Application_Input: {
        if (m->kind != Kind::Application)
            return 0;
        // The application's signal mask is written for the program to wait on.
        ULONG *signal = reinterpret_cast<struct MUIP_Application_Input *>(msg)->signal;
        if (signal)
            *signal = 1UL << m->signal;
        // Pending actions are performed one by one until one yields a return identifier; the rest
        // wait for later calls.
        while (m->return_ids.empty() && !m->pending.empty()) {
            Action a = m->pending.front();
            m->pending.pop_front();
            perform(m, a);
        }
        if (!m->return_ids.empty()) {
            ULONG id = m->return_ids.front();
            m->return_ids.pop_front();
            return id;
        }
        // A program that keeps calling without waiting gets 0 each time and is stopped after 10000
        // calls.
        if (++g_inputs_without_wait > 10000)
            die("MUI: MUIM_Application_Input is called again and again without waiting for its signals");
        return 0;
    }
    default:
        return 0;
    }
}

// Runs its body once: the application class being found means all of them are there. The instance
// data of each class is a single MuiObject pointer.
void register_classes()
{
    if (find_class(MUIC_Application))
        return;
    for (const ClassInfo &c : kClasses)
        if (!register_class(c.name, nullptr, ROOTCLASS, sizeof(MuiObject *), dispatch))
            die(std::string("MUI: cannot register ") + c.name);
}


} // namespace

// The object of the watched application, or null when there is none.
Object *application() { return g_application ? g_application->self : nullptr; }

std::string class_name(Object *object)
{
    MuiObject *m = data(object);
    return m ? kind_name(m->kind) : std::string();
}

// A copy of the child list; empty for a null object.
std::vector<Object *> children(Object *object)
{
    MuiObject *m = data(object);
    return m ? m->children : std::vector<Object *>();
}

// Answers from the attributes given or set; value may be null when only presence matters.
bool given(Object *object, ULONG attribute, ULONG *value)
{
    MuiObject *m = data(object);
    auto it = m->given.find(attribute);
    if (it == m->given.end())
        return false;
    if (value)
        *value = it->second;
    return true;
}

// "label" and "button" for texts made by MUI_MakeObjectA, "text" for every other object.
std::string text_role(Object *object)
{
    MuiObject *m = data(object);
    return m->role == Role::Label ? "label" : m->role == Role::Button ? "button" : "text";
}

void set_input_observer(std::function<void()> observer) { g_observer = std::move(observer); }

const std::vector<std::string> &change_log() { return g_change_log; }
void clear_change_log() { g_change_log.clear(); }

} // namespace mui
} // namespace standin

using namespace standin::mui;

// Every entry point registers the classes first, so they exist from the first MUI call.
Object *MUI_NewObjectA(CONST_STRPTR classname, struct TagItem *tags)
{
    register_classes();
    return NewObjectA(nullptr, classname, tags);
}

// A null object is ignored.
void MUI_DisposeObject(Object *obj)
{
    register_classes();
    if (obj)
        DisposeObject(obj);
}

// Only MUIO_Label and MUIO_Button make an object; params[0] is the label. A button is a Text with
// RelVerify input mode, and its role is set after creation.
APTR MUI_MakeObjectA(LONG type, ULONG *params)
{
    register_classes();
    const char *label = params ? reinterpret_cast<const char *>(params[0]) : nullptr;
    Object *o = nullptr;
    switch (type) {
    case MUIO_Label:
        o = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, label, TAG_DONE);
        if (o)
            data(o)->role = Role::Label;
        break;
    case MUIO_Button:
        o = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, label, MUIA_InputMode, MUIV_InputMode_RelVerify, TAG_DONE);
        if (o)
            data(o)->role = Role::Button;
        break;
    default:
        break;
    }
    return o;
}

// win and flags are ignored. The test switch "requester" makes it fail with -1; otherwise the
// title falls back to the application's title, the body is formatted with params, and "*Ok" shows
// button "Ok" while gadgets keeps "*Ok".
LONG MUI_RequestA(APTR app, APTR win, ULONG flags, CONST_STRPTR title, CONST_STRPTR gadgets, CONST_STRPTR format,
                  APTR params)
{
    (void)win;
    (void)flags;
    register_classes();
    if (standin::failing("requester"))
        return -1;
    std::string shown_title;
    if (title)
        shown_title = title;
    else if (app)
        shown_title = text_of(data(static_cast<Object *>(app))->given[MUIA_Application_Title]);
    std::string body = standin::mui::format(format, static_cast<const ULONG *>(params), "MUI_RequestA");
    std::string raw = gadgets ? gadgets : "";
    // "*" before a gadget's text marks the default gadget; it is not shown.
    std::string button;
    for (char c : raw)
        if (c != '*')
            button += c;
    standin::transcript_event("requester", {standin::Field("title", shown_title), standin::Field("body", body),
                                            standin::Field("button", button), standin::Field("gadgets", raw)});
    // The rightmost (here the only) gadget answers 0.
    return 0;
}
