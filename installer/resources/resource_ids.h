// Numbers of Rigwell's resources other than its texts.
#pragma once

#define IDI_RIGWELL 100
// The picture of frmBegin's install button, drawn for 96 dots per inch, and for 120, 144 and 192.
#define IDB_INSTALL 101
#define IDB_INSTALL_120 102
#define IDB_INSTALL_144 103
#define IDB_INSTALL_192 104
