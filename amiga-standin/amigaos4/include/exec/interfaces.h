#ifndef EXEC_INTERFACES_H
#define EXEC_INTERFACES_H

#include <exec/nodes.h>
#include <exec/libraries.h>

#include <type_traits>

/* An AmigaOS 4 library interface.  Every XxxIFace structure starts with this data. */
struct InterfaceData {
    struct Node Link; /* ln_Name: the interface name, e.g. "main" */
    struct Library *LibBase;
    ULONG RefCount;
    ULONG Version;
    ULONG Flags;
    ULONG CheckSum;
    ULONG PositiveSize;
    ULONG NegativeSize;
    APTR IExecPrivate;
    APTR EnvironmentPointer;
    ULONG Reserved3;
    ULONG Reserved4;
};

struct Interface {
    struct InterfaceData Data;
};

/* How a call reaches a library on this host: the interface member is entered with the interface as
 * its first argument (here: this); the stand-in checks it (NULL, dropped, or its library closed
 * stops the program with the call's name) and enters the library's function. */
extern "C" void standin_interface_call(const struct Interface *iface, const char *call, const char *iface_name);
#define STANDIN_INTERFACE_CALL(function, iface_name) \
    standin_interface_call(reinterpret_cast<const struct Interface *>(this), #function, (iface_name))

/* The variadic members pass their values as one linear array of 32-bit words (ULONG on this host):
 * a value must be an integer or an enumeration, so a pointer needs a cast to ULONG (Tag). */
template <typename T>
inline ULONG standin_tag_word(T value)
{
    static_assert(std::is_integral<T>::value || std::is_enum<T>::value,
                  "a tag list or method message holds Tag-sized integers: cast a pointer to ULONG");
    return (ULONG)value;
}

#endif
