// Identifiers of the program's resources.
#pragma once

// The program's icon, its console window's icon too.
#define IDI_CORVANE 100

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

// The skins' pictures, stored as the bytes of their files: skin n (0 to 5)
// has its caption bar, border picture and caption-button strips at
// IDR_SKIN_PICTURES + 10 n + the kind below.
#define IDR_SKIN_PICTURES 200
#define SKIN_BAR 0
#define SKIN_FRAME 1
#define SKIN_MIN 2
#define SKIN_MAX 3
#define SKIN_RST 4
#define SKIN_CLS 5
#define IDR_SKIN_BUTTONS 260
#define IDB_SKIN_IMAGES 261
