// locale.library, asl.library, utility.library and application.library.
#include <proto/application.h>
#include <proto/asl.h>
#include <proto/exec.h>
#include <proto/locale.h>
#include <proto/utility.h>
#include <standin/standin.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "internal.h"

namespace standin {
namespace detail {

// Steps past control tags and returns the next user tag, leaving *list just after it. TAG_IGNORE
// skips one item, TAG_MORE jumps to the list in ti_Data, and TAG_SKIP with data 2 at item 0
// resumes at item 3. A null pointer at either level ends the walk.
struct TagItem *next_tag(struct TagItem **list)
{
    if (!list)
        return nullptr;
    for (;;) {
        struct TagItem *t = *list;
        if (!t)
            return nullptr;
        switch (t->ti_Tag) {
        case TAG_DONE: return nullptr;
        case TAG_IGNORE: *list = t + 1; break;
        case TAG_MORE: *list = reinterpret_cast<struct TagItem *>(t->ti_Data); break;
        case TAG_SKIP: *list = t + 1 + t->ti_Data; break;
        default: *list = t + 1; return t;
        }
    }
}

// First match in list order, following TAG_MORE links; a null list finds nothing.
const struct TagItem *find_tag(Tag tag, const struct TagItem *list)
{
    struct TagItem *cursor = const_cast<struct TagItem *>(list);
    while (struct TagItem *t = next_tag(&cursor))
        if (t->ti_Tag == tag)
            return t;
    return nullptr;
}

ULONG tag_data(Tag tag, ULONG fallback, const struct TagItem *list)
{
    const struct TagItem *t = find_tag(tag, list);
    return t ? t->ti_Data : fallback;
}

namespace {

// The default locale.
struct LocaleSetting {
    // Until set_locale is called the default locale exists, with english.language and code set 4;
    // reset_misc restores these values.
    bool present = true;
    std::string language = "english.language";
    ULONG code_set = 4;
} locale_setting;

// The Locale's name fields point into these strings, so the record must outlive the Locale; the
// map is keyed by the Locale's address, which OpenLocale hands out.
struct LocaleRec {
    struct Locale loc;
    std::string name, language;
};
std::unordered_map<const void *, std::unique_ptr<LocaleRec>> &locales()
{
    static std::unordered_map<const void *, std::unique_ptr<LocaleRec>> map;
    return map;
}

// fr_Drawer and fr_File point into drawer and file, so each assignment to those strings must be
// followed by re-pointing the fields.
struct AslRec {
    struct FileRequester fr;
    std::string title, drawer, file;
    bool has_title = false;
};
std::unordered_map<const void *, std::unique_ptr<AslRec>> &requesters()
{
    static std::unordered_map<const void *, std::unique_ptr<AslRec>> map;
    return map;
}

// Blocks from AllocateTagItems not yet freed; reset_misc frees whatever is left.
std::unordered_set<void *> &tag_lists()
{
    static std::unordered_set<void *> set;
    return set;
}

// Registered identifiers; the 1-based position of an entry is the number FindApplicationA returns.
std::vector<std::string> &applications()
{
    static std::vector<std::string> list;
    return list;
}

// Only tags present change a field; absent ones keep earlier values. A null ti_Data clears the
// string, and for the title also clears has_title.
void apply_asl_tags(AslRec &rec, const struct TagItem *tags)
{
    if (const struct TagItem *t = find_tag(ASLFR_TitleText, tags)) {
        rec.has_title = t->ti_Data != 0;
        rec.title = t->ti_Data ? reinterpret_cast<const char *>(t->ti_Data) : "";
    }
    if (const struct TagItem *t = find_tag(ASLFR_InitialDrawer, tags))
        rec.drawer = t->ti_Data ? reinterpret_cast<const char *>(t->ti_Data) : "";
    if (const struct TagItem *t = find_tag(ASLFR_InitialFile, tags))
        rec.file = t->ti_Data ? reinterpret_cast<const char *>(t->ti_Data) : "";
    // Re-pointed after any assignment, which may move the buffer; an empty string still yields a
    // pointer to its terminator, so neither field is ever null.
    rec.fr.fr_Drawer = &rec.drawer[0];
    rec.fr.fr_File = &rec.file[0];
}

} // namespace

// Also runs reset_intuition; clearing the maps ends the life of every Locale and requester handed
// out.
void reset_misc()
{
    locale_setting = LocaleSetting();
    locales().clear();
    requesters().clear();
    for (void *p : tag_lists())
        std::free(p);
    tag_lists().clear();
    applications().clear();
    reset_intuition();
}

} // namespace detail

using namespace detail;

void set_locale(const std::optional<std::string> &language_name, ULONG code_set)
{
    // A missing language name makes later OpenLocale calls fail; locales already open keep their
    // old values.
    locale_setting.present = language_name.has_value();
    locale_setting.language = language_name ? *language_name : std::string();
    locale_setting.code_set = code_set;
}

void add_application(const std::string &identifier) { applications().push_back(identifier); }

} // namespace standin

using namespace standin;
using namespace standin::detail;

/* ---- locale.library ----------------------------------------------------------------------------------- */

struct Locale *OpenLocale(CONST_STRPTR name)
{
    // Only the default locale exists; named locale preference files are not kept.
    if (name || !locale_setting.present)
        return nullptr;
    auto rec = std::make_unique<LocaleRec>();
    std::memset(&rec->loc, 0, sizeof(rec->loc));
    rec->name = "ENV:Sys/locale.prefs";
    rec->language = locale_setting.language;
    rec->loc.loc_LocaleName = &rec->name[0];
    rec->loc.loc_LanguageName = &rec->language[0];
    // Only the first preferred language is set; the rest stay null from the memset.
    rec->loc.loc_PrefLanguages[0] = &rec->language[0];
    rec->loc.loc_CodeSet = locale_setting.code_set;
    struct Locale *loc = &rec->loc;
    locales()[loc] = std::move(rec);
    return loc;
}

void CloseLocale(struct Locale *locale)
{
    if (!locale)
        return;
    // A null locale is ignored; one not open, or closed twice, dies.
    if (!locales().erase(locale))
        die("CloseLocale() of a locale that is not open (closed already?)");
}

/* ---- asl.library -------------------------------------------------------------------------------------- */

APTR AllocAslRequest(ULONG reqType, struct TagItem *tagList)
{
    // Only file requesters exist; the "asl" injection makes allocation fail.
    if (reqType != ASL_FileRequest || failing("asl"))
        return nullptr;
    auto rec = std::make_unique<AslRec>();
    std::memset(&rec->fr, 0, sizeof(rec->fr));
    apply_asl_tags(*rec, tagList);
    struct FileRequester *fr = &rec->fr;
    requesters()[fr] = std::move(rec);
    return fr;
}

BOOL AslRequest(APTR requester, struct TagItem *tagList)
{
    auto it = requesters().find(requester);
    if (it == requesters().end())
        die("AslRequest() with a requester that AllocAslRequest() did not give (freed already?)");
    AslRec &rec = *it->second;
    apply_asl_tags(rec, tagList);
    // Logged after this call's tags are applied, so the transcript shows the values the user would
    // see.
    transcript_event("asl", {{"title", rec.title}, {"drawer", rec.drawer}});
    // The user's answer is the next script line when that is an asl line; anything else means the
    // requester was cancelled and leaves the line for the program's event loop.
    std::optional<Action> next = script_peek();
    if (!next || (next->kind != Action::Asl && next->kind != Action::AslCancel))
        return FALSE;
    // Both asl outcomes consume the line; a cancel returns FALSE and leaves drawer and file as
    // they were.
    script_next();
    if (next->kind == Action::AslCancel)
        return FALSE;
    // The script line's text becomes the drawer and its file the file name.
    rec.drawer = next->text;
    rec.file = next->file;
    rec.fr.fr_Drawer = &rec.drawer[0];
    rec.fr.fr_File = &rec.file[0];
    return TRUE;
}

void FreeAslRequest(APTR requester)
{
    if (!requester)
        return;
    // Null is ignored; an unknown or already freed requester dies.
    if (!requesters().erase(requester))
        die("FreeAslRequest() of a requester that is not allocated (freed already?)");
}

/* ---- utility.library ---------------------------------------------------------------------------------- */


struct TagItem *AllocateTagItems(ULONG numTags)
{
    // Zero tags gives null without allocating; calloc zeroes every item, so each reads as TAG_DONE
    // and a fresh list is empty. A failed calloc returns null and is not recorded.
    if (numTags == 0)
        return nullptr;
    void *p = std::calloc(numTags, sizeof(struct TagItem));
    if (p)
        tag_lists().insert(p);
    return static_cast<struct TagItem *>(p);
}

void FreeTagItems(struct TagItem *tagList)
{
    if (!tagList)
        return;
    // Only the exact pointer AllocateTagItems returned is accepted.
    if (!tag_lists().erase(tagList))
        die("FreeTagItems() of a list that AllocateTagItems() did not give (freed twice?)");
    std::free(tagList);
}

struct TagItem *NextTagItem(struct TagItem **tagListPtr)
{
    return next_tag(tagListPtr);
}

struct TagItem *FindTagItem(Tag tagValue, const struct TagItem *tagList)
{
    return const_cast<struct TagItem *>(find_tag(tagValue, tagList));
}

ULONG GetTagData(Tag tagValue, ULONG defaultVal, const struct TagItem *tagList)
{
    return tag_data(tagValue, defaultVal, tagList);
}

ULONG CallHookPkt(struct Hook *hook, APTR object, APTR paramPacket)
{
    // A null hook, or one without an entry, yields 0 without calling anything.
    return hook && hook->h_Entry ? hook->h_Entry(hook, object, paramPacket) : 0;
}

/* ---- application.library ------------------------------------------------------------------------------ */

ULONG FindApplicationA(struct TagItem *tags)
{
    // Returns the 1-based position of the first identifier that matches exactly, or 0 when the tag
    // is absent, null or unknown: after add_application("a") and add_application("b"), searching
    // for "b" gives 2.
    const struct TagItem *t = find_tag(FINDAPP_AppIdentifier, tags);
    if (!t || !t->ti_Data)
        return 0;
    const char *id = reinterpret_cast<const char *>(t->ti_Data);
    for (std::size_t i = 0; i < applications().size(); ++i)
        if (applications()[i] == id)
            return static_cast<ULONG>(i + 1);
    return 0;
}
