#ifndef INTUITION_INTUITIONBASE_H
#define INTUITION_INTUITIONBASE_H

#include <exec/libraries.h>

/* intuition.library's base; its public fields are not read by the programs here. */
struct IntuitionBase {
    struct Library LibNode;
};

#endif
