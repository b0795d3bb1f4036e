// Control and menu identifiers of the console window, shared with the
// programs that drive it from outside in tests.
#pragma once

#define CORVANE_FORM1_CLASS "CorvaneConsoleWindow"

#define IDC_TEXT1 1001
#define IDC_COMMAND1 1002
#define IDC_TEXT2 1003
#define IDC_TEXT3 1004
#define IDC_LABEL1 1005
#define IDC_COMMAND5 1006
#define IDC_COMMAND2 1007
#define IDC_COMMAND4 1008
#define IDC_COMMAND3 1009
#define IDC_COMBO1 1010
#define IDC_COMMAND6 1011
#define IDC_IMAGE1 1021  // IDC_IMAGE1 + n - 1 for the digit key n

#define IDM_ABT 2001
#define IDM_TIPOD 2002
#define IDM_OTHERHELP 2003
