// Window class, control and menu identifiers of Quorvet's window, shared with
// the programs that drive it from outside in tests.
#pragma once

#define QUORVET_FORM1_CLASS "QuorvetForm1"

// The program's icon (quorvet.rc), its window's icon too.
#define IDI_QUORVET 100

#define IDC_QUORVET_TEXT1 1001
#define IDC_QUORVET_COMBO1 1002
#define IDC_QUORVET_CHECK1 1003

#define IDM_QUORVET_NEW 2001
#define IDM_QUORVET_SAVE 2002
#define IDM_QUORVET_OPEN 2003
#define IDM_QUORVET_EXIT 2004
#define IDM_QUORVET_ABOUT 2005
