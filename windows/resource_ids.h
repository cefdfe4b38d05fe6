/* Identifiers of the program's resources, shared by resources.rc and the shell (plain macros:
   the resource compiler reads this file too). */
#ifndef TRIVELO_RESOURCE_IDS_H
#define TRIVELO_RESOURCE_IDS_H

/* The application icon: Explorer shows it, and the main window's class uses it. */
#define TRIVELO_ICON_ID 1

#endif
