/*
 * The base of utility.library holds nothing beyond the standard library node.
 */
#ifndef UTILITY_UTILITY_H
#define UTILITY_UTILITY_H

#include <exec/libraries.h>

/* utility.library's base. */
struct UtilityBase {
    struct Library ub_LibNode;
};

#endif
