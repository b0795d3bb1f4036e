// Identifiers of the program's resources.
#pragma once

#define IDB_DIGIT1 101
#define IDB_DIGIT2 102
#define IDB_DIGIT3 103
#define IDB_DIGIT4 104
#define IDB_DIGIT5 105
#define IDB_DIGIT6 106
#define IDB_DIGIT7 107
#define IDB_DIGIT8 108
#define IDB_DIGIT9 109
#define IDB_SPLASH 120
