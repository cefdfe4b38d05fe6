#ifndef DOS_DOS_H_AMIGAOS4
#define DOS_DOS_H_AMIGAOS4

/* What AmigaOS 4 adds to the DOS definitions both systems share. */
#include_next <dos/dos.h>

/* AmigaOS 4 ExamineObject() result, released with FreeDosObject(DOS_EXAMINEDATA, ...) */
struct ExamineData {
    struct MinNode EXDnode;
    uint32 EXDinfo;
    uint32 FSPrivate;
    uint32 Reserved0;
    APTR Reserved1;
    APTR Reserved2;
    uint32 StructSize;
    uint32 Type; /* ST_... value; test it with the EXD_IS_ macros */
    int64 FileSize; /* -1 for drawers */
    struct DateStamp Date;
    uint32 RefCount;
    uint64 ObjectID;
    STRPTR Name;
    uint32 NameSize;
    STRPTR Comment;
    uint32 CommentSize;
    STRPTR Link;
    uint32 LinkSize;
    uint32 Protection;
    uint32 OwnerUID;
    uint32 OwnerGID;
    uint32 Reserved3;
    uint32 Reserved4;
    uint32 Reserved5;
};

#endif
