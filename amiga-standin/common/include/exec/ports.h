/*
 * A port keeps waiting messages in mp_MsgList; each message names, in mn_ReplyPort, the port its
 * reply goes to.
 */
#ifndef EXEC_PORTS_H
#define EXEC_PORTS_H

#include <exec/lists.h>

struct MsgPort {
    struct Node mp_Node;
    UBYTE mp_Flags;
    UBYTE mp_SigBit;
    void *mp_SigTask;
    struct List mp_MsgList;
};

struct Message {
    struct Node mn_Node;
    struct MsgPort *mn_ReplyPort;
    UWORD mn_Length;
};

#endif
